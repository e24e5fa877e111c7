/*
 * Checks the four adjustments against their adjustmentRule, then each payment and the running sum
 * against the 实收金额 money rule. The first failure found is returned.
 */
#include "orderdesk/checkout/rules/CheckoutInputChecks.h"

#include "framework/numbers/TypedNumber.h"

namespace vadu::orderdesk {

framework::Check checkoutInputRefusal(const CheckoutAdjustments& adjustments,
                                      const std::vector<PaymentEntry>& payments) {
    using framework::numberRefusal;
    const std::pair<double, CheckoutEditor> adjusted[] = {
        {adjustments.HWFRate, CheckoutEditor::HWFRate},
        {adjustments.HWFMoney, CheckoutEditor::HWFMoney},
        {adjustments.DiscountRate, CheckoutEditor::DiscountRate},
        {adjustments.DiscountMoney, CheckoutEditor::DiscountMoney}};
    // These rules check only finiteness and range; negative adjustments are refused later, by
    // RecalcCheckout.
    for (const auto& [value, editor] : adjusted)
        if (QString r = numberRefusal(value, adjustmentRule(editor)); !r.isEmpty())
            return framework::Refusal::info(r);
    const framework::NumberRule paid = framework::moneyRule(QStringLiteral("实收金额"));
    double sum = 0;
    for (const PaymentEntry& p : payments) {
        sum += p.amount;
        // The running sum is checked as well. Payments that are each within range, but whose total
        // goes past the money limit, are refused at the payment that crosses it.
        for (const double amount : {p.amount, sum})
            if (QString r = numberRefusal(amount, paid); !r.isEmpty())
                return framework::Refusal::info(r);
    }
    return std::nullopt;
}

} // namespace vadu::orderdesk
