#pragma once

#include "framework/lines/LineGatherer.h"
#include "members/ledger/CardLedger.h"

#include <vector>

namespace vadu {
class TBase_frm;
}

namespace vadu::members {

// The payment lines of a recharge: the framework's line gatherer over payment types, whose
// pick list (shown by `owner`) offers every type of Sys_CheckoutType but the card payment (a
// card is not recharged from a card). `prefix` names the children as
// LineGatherer::paymentSetup does.
framework::LineGatherer* makeRechargePaymentLines(TBase_frm* owner, QWidget* parent,
                                                  const QString& prefix = QString());

// Taken lines as the card ledger's payment lines.
std::vector<PaymentLine> paymentLinesOf(const std::vector<framework::GatheredLine>& lines);

} // namespace vadu::members
