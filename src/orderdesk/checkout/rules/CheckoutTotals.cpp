#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include "framework/numbers/TypedNumber.h"
#include "orderdesk/checkout/rules/RoundingRules.h"
#include "stock/rules/PriceColumn.h"

#include <cmath>

namespace vadu::orderdesk {

namespace {

double snapped(double a) {
    return std::round(a * 1e6) / 1e6;
}

} // namespace

double shownMoney(double amount) {
    return stock::roundCents(amount);
}

LineTotals SumOrderLines(const std::vector<CheckoutLine>& lines) {
    LineTotals t;
    for (const CheckoutLine& l : lines) {
        const double listAmount = l.number * l.Itemprice;
        t.ItemMoney += listAmount;
        if (l.isCanGive)
            t.CanGiveMoney += listAmount;
        if (l.isGive) {
            t.GiveMoney += listAmount;
        } else {
            if (l.isDiscount || l.isEditPrice || l.isSpecialPrice) {
                t.DiscountableMoney += listAmount;
                t.DiscountMoney += listAmount - l.MoneyTotal;
            }
            if (l.isHWF)
                t.HWFBase += listAmount;
            if (l.isJiFen)
                t.PointsBase += l.number * l.price * l.Discount;
            if (l.isPriceRule)
                t.PriceRuleMoney += l.number * l.price;
        }
        t.Cost += l.CbPrice * l.number;
    }
    return t;
}

bool CheckoutAdjustments::neutral() const {
    return HWFRate == 0 && HWFMoney == 0 && DiscountRate == 1 && DiscountMoney == 0;
}

double editorValue(const QString& text, double neutral) {
    // Rates and amounts alike: up to six decimals within the money range.
    const framework::TypedNumber n =
        framework::parseTypedNumber(text, {.field = {},
                                           .decimals = 6,
                                           .minimum = -framework::kMoneyLimit,
                                           .maximum = framework::kMoneyLimit});
    return n.isNumber() ? n.value : neutral;
}

namespace {

framework::TypedNumber typedPaymentCell(const QString& text) {
    return framework::parseTypedNumber(text, framework::moneyRule(QStringLiteral("实收金额")));
}

} // namespace

double paymentAmount(const QString& text) {
    const framework::TypedNumber n = typedPaymentCell(text);
    return n.isNumber() ? n.value : 0;
}

QString paymentTextRefusal(const QString& text) {
    // The cell being typed names the field: a text that is no number keeps the grid's own
    // message; decimals and range have the parse's.
    const framework::TypedNumber n = typedPaymentCell(text);
    if (n.state == framework::TypedNumber::State::NotANumber)
        return QStringLiteral("[%1]不是有效的数值,请重新输入!").arg(text);
    return n.refusal;
}

RecalcResult RecalcCheckout(const LineTotals& lines, const CheckoutAdjustments& adj,
                            double deposits, const std::vector<double>& payments) {
    RecalcResult r;
    auto refuse = [&r](const char* text, CheckoutEditor focus) {
        r.refusal = QString::fromUtf8(text);
        r.focus = focus;
        return r;
    };
    if (adj.HWFRate < 0)
        return refuse("服务费率不允许输入小于0的数值,请重新输入!", CheckoutEditor::HWFRate);
    if (adj.HWFMoney < 0)
        return refuse("服务费不允许输入小于0的数值,请重新输入!", CheckoutEditor::HWFMoney);
    if (adj.DiscountRate > 1 || adj.DiscountRate < 0)
        return refuse("总额折扣率只允许输入大于0且小于1的数值,请重新输入!",
                      CheckoutEditor::DiscountRate);
    if (adj.DiscountMoney < 0)
        return refuse("金额折扣不允许输入小于0的数!", CheckoutEditor::DiscountMoney);

    CheckoutAmounts& a = r.amounts;
    const double fee = shownMoney(lines.HWFBase) * adj.HWFRate + adj.HWFMoney;
    a.HWFTotal = shownMoney(fee);
    const double subtotal = shownMoney(lines.ItemMoney) - shownMoney(lines.GiveMoney) -
                            shownMoney(lines.DiscountMoney) + fee;
    a.TotalMoney = shownMoney(subtotal);
    const double subtotalDiscount = subtotal * (1 - adj.DiscountRate) + adj.DiscountMoney;
    a.SubtotalDiscount = shownMoney(subtotalDiscount);
    a.YaJiMoney = shownMoney(deposits);
    if (snapped(subtotal) < 0)
        return refuse("总金额小于0,请查证!", CheckoutEditor::None);
    if (snapped(subtotal) < snapped(subtotalDiscount))
        return refuse("总金额小于总金额的折扣金额,请查证!", CheckoutEditor::None);

    a.beforeRounding = snapped(subtotal - subtotalDiscount);
    a.rounded = shownMoney(applyRoundingRule(a.beforeRounding, adj.roundingRule));
    a.LtGiveMoney = snapped(a.beforeRounding - a.rounded);
    a.RealMoney = shownMoney(a.rounded - a.YaJiMoney);
    a.DiscountTotal =
        shownMoney(lines.DiscountMoney + lines.GiveMoney + subtotalDiscount + a.LtGiveMoney);
    double paid = 0;
    for (double p : payments)
        paid += p;
    a.SSMoney = shownMoney(paid);
    a.ZLMoney = shownMoney(a.SSMoney - a.RealMoney);
    return r;
}

} // namespace vadu::orderdesk
