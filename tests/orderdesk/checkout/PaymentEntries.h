#pragma once

#include "orderdesk/checkout/rules/CommitRules.h"

#include <QMetaType>
#include <vector>

// A list of payment entries as a column of test data, declared once for every checkout test.
Q_DECLARE_METATYPE(std::vector<vadu::orderdesk::PaymentEntry>)
