#pragma once

#include "framework/numbers/TypedNumber.h"
#include "framework/pages/Refusal.h"

#include <QString>
#include <QStringList>

namespace vadu::admin {

// The composition rules of a document number (Sys_bill.bill_r), in the order of the rule
// drop-down: '1' code + serial, '13' code + month + serial, '12' code + date + serial.
QStringList billRuleNames();
// The name of a rule; empty for a value that is not one of the three.
QString billRuleName(const QString& rule);
// The drop-down position of a rule; any other value selects the date rule (position 2).
int billRulePosition(const QString& rule);
// The rule at a drop-down position.
QString billRuleAt(int position);

struct BillRuleInput {
    QString previousCode; // the code as read
    QString code;         // trimmed editor texts
    QString name;
    QString digits;
};

// What 流水位数 takes: a whole number from 1 to 6, required, read by the one parse of typed
// numbers (full-width digits count; letters, exponents and decimals are refused by name).
framework::NumberRule billDigitsRule();

// Required code, name and serial digits (billDigitsRule); a code held by another rule.
framework::Check checkBillRuleSave(const BillRuleInput& input);

} // namespace vadu::admin
