#include "orderdesk/checkout/rules/CheckoutInputChecks.h"

#include "framework/numbers/TypedNumber.h"

namespace vadu::orderdesk {

QString checkoutInputRefusal(const CheckoutAdjustments& adjustments,
                             const std::vector<PaymentEntry>& payments) {
    using framework::moneyRule;
    using framework::numberRefusal;
    const std::pair<double, const char*> adjusted[] = {{adjustments.HWFRate, "服务费率"},
                                                       {adjustments.HWFMoney, "服务费"},
                                                       {adjustments.DiscountRate, "折扣率"},
                                                       {adjustments.DiscountMoney, "金额"}};
    for (const auto& [value, field] : adjusted)
        if (QString r = numberRefusal(value, moneyRule(QString::fromUtf8(field))); !r.isEmpty())
            return r;
    const framework::NumberRule paid = moneyRule(QStringLiteral("实收金额"));
    double sum = 0;
    for (const PaymentEntry& p : payments) {
        sum += p.amount;
        for (const double amount : {p.amount, sum})
            if (QString r = numberRefusal(amount, paid); !r.isEmpty())
                return r;
    }
    return {};
}

} // namespace vadu::orderdesk
