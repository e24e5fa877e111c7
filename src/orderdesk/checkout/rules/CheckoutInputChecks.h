#pragma once

#include "framework/refusal/Refusal.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"
#include "orderdesk/checkout/rules/CommitRules.h"

#include <QString>
#include <vector>

namespace vadu::orderdesk {

// The numbers a checkout is handed, checked before anything is read or written: every
// payment amount, their sum and the four adjustments finite and within the money range.
// The refusal's text names the field; nothing when the checkout may go on.
framework::Check checkoutInputRefusal(const CheckoutAdjustments& adjustments,
                                      const std::vector<PaymentEntry>& payments);

} // namespace vadu::orderdesk
