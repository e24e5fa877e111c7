/*
 * Holds the money rules behind a checkout. SumOrderLines turns the lines into LineTotals.
 * readAdjustments parses the four editor texts into CheckoutAdjustments. RecalcCheckout combines
 * these with deposits and payments into CheckoutAmounts, or returns a refusal.
 * adjustmentEntryRefusal and paymentTextRefusal check single entries as they are typed. Refusals
 * name the field through adjustmentField, which matches the editors' object names.
 */
#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include "framework/CommonTexts.h"
#include "framework/numbers/Money.h"
#include "framework/numbers/TypedNumber.h"
#include "orderdesk/checkout/rules/RoundingRules.h"

#include <cmath>
#include <tuple>

namespace vadu::orderdesk {

double shownMoney(double amount) {
    return framework::roundCents(amount);
}

long long wholeCents(double amount) {
    return framework::wholeCents(amount);
}

LineTotals SumOrderLines(const std::vector<CheckoutLine>& lines) {
    LineTotals t;
    // Each line's amounts are taken to cents before they are added, as its cells show them:
    // three lines of 33.335 are 3 × 33.34, not 100.005 rounded.
    for (const CheckoutLine& l : lines) {
        // Uses the list price Itemprice, not the current price: 2 × 12.50 gives 25.00 whatever the
        // line now charges.
        const double listAmount = shownMoney(l.number * l.Itemprice);
        t.ItemMoney += listAmount;
        if (l.isCanGive)
            t.CanGiveMoney += listAmount;
        // A given line counts only in GiveMoney and CanGiveMoney. It adds nothing to discounts,
        // the service-fee base, points or timed money, but its cost is still counted.
        if (l.isGive) {
            t.GiveMoney += listAmount;
        } else {
            if (l.isDiscount || l.isEditPrice || l.isSpecialPrice) {
                t.DiscountableMoney += listAmount;
                // The discount is the list amount minus the line's MoneyTotal: 25.00 − 20.00 =
                // 5.00. A line charged above its list amount makes this negative.
                t.DiscountMoney += listAmount - shownMoney(l.MoneyTotal);
            }
            if (l.isHWF)
                t.HWFBase += listAmount;
            // The points base uses the current price and the line's Discount. By contrast,
            // PriceRuleMoney below uses price × number without the Discount.
            if (l.isJiFen)
                t.PointsBase += shownMoney(l.number * l.price * l.Discount);
            if (l.isPriceRule)
                t.PriceRuleMoney += shownMoney(l.number * l.price);
        }
        t.Cost += shownMoney(l.CbPrice * l.number);
    }
    return t;
}

// Uses exact comparisons, so a rate of 0.99999 or any other value close to neutral is not treated
// as neutral.
bool CheckoutAdjustments::neutral() const {
    return HWFRate == 0 && HWFMoney == 0 && DiscountRate == 1 && DiscountMoney == 0;
}

QString adjustmentField(CheckoutEditor editor) {
    switch (editor) {
    case CheckoutEditor::HWFRate:
        return QStringLiteral("edtServerRate");
    case CheckoutEditor::HWFMoney:
        return QStringLiteral("edtServerMoney");
    case CheckoutEditor::DiscountRate:
        return QStringLiteral("edtTotalMoneyAgioRate");
    case CheckoutEditor::DiscountMoney:
        return QStringLiteral("edtTotalMoneyAgioMoney");
    case CheckoutEditor::None:
        break;
    }
    return {};
}

// Rates allow four decimals within ±kMoneyLimit and so accept negatives; the sign is checked in
// adjustmentEntryRefusal and RecalcCheckout. The fee amount and the amount discount use moneyRule,
// and None falls through to the amount discount's rule.
framework::NumberRule adjustmentRule(CheckoutEditor editor) {
    const auto rate = [](const char* field) {
        return framework::NumberRule{.field = QString::fromUtf8(field),
                                     .decimals = 4,
                                     .minimum = -framework::kMoneyLimit,
                                     .maximum = framework::kMoneyLimit};
    };
    switch (editor) {
    case CheckoutEditor::HWFRate:
        return rate("服务费率");
    case CheckoutEditor::DiscountRate:
        return rate("折扣率");
    case CheckoutEditor::HWFMoney:
        return framework::moneyRule(QStringLiteral("+服务费"));
    case CheckoutEditor::DiscountMoney:
    case CheckoutEditor::None:
        break;
    }
    return framework::moneyRule(QStringLiteral("+金额"));
}

AdjustmentsRead readAdjustments(const AdjustmentTexts& texts, int roundingRule) {
    AdjustmentsRead read;
    read.adjustments.roundingRule = roundingRule;
    const std::tuple<CheckoutEditor, const QString&, double&, double> editors[] = {
        {CheckoutEditor::HWFRate, texts.HWFRate, read.adjustments.HWFRate, 0},
        {CheckoutEditor::HWFMoney, texts.HWFMoney, read.adjustments.HWFMoney, 0},
        {CheckoutEditor::DiscountRate, texts.DiscountRate, read.adjustments.DiscountRate, 1},
        {CheckoutEditor::DiscountMoney, texts.DiscountMoney, read.adjustments.DiscountMoney, 0}};
    // Stops at the first refused text and leaves the later values at their defaults. Empty text is
    // neither a number nor refused, so it takes the neutral value; for example, an empty discount
    // rate reads as 1.
    for (const auto& [editor, text, value, neutral] : editors) {
        const framework::TypedNumber n = framework::parseTypedNumber(text, adjustmentRule(editor));
        if (n.isRefused()) {
            read.refusal = framework::Refusal::info(n.refusal, adjustmentField(editor));
            return read;
        }
        value = n.isNumber() ? n.value : neutral;
    }
    return read;
}

framework::Check adjustmentEntryRefusal(CheckoutEditor editor, const QString& text) {
    const auto refused = [editor](const QString& message) -> framework::Check {
        return framework::Refusal::info(message, adjustmentField(editor));
    };
    const framework::TypedNumber n = framework::parseTypedNumber(text, adjustmentRule(editor));
    if (n.isRefused())
        return refused(n.refusal);
    // Empty text counts as below zero, so pressing Enter in an empty editor is refused. The
    // discount rate must also not exceed 1, so 1.2 is refused.
    const bool below = n.isEmpty() || n.value < 0;
    switch (editor) {
    case CheckoutEditor::HWFRate:
        return below ? refused(QStringLiteral("服务费率不能小于0!")) : std::nullopt;
    case CheckoutEditor::HWFMoney:
        return below ? refused(QStringLiteral("服务费不能小于0!")) : std::nullopt;
    case CheckoutEditor::DiscountRate:
        return below || n.value > 1 ? refused(discountRangeText()) : std::nullopt;
    case CheckoutEditor::DiscountMoney:
    case CheckoutEditor::None:
        break;
    }
    return below ? refused(QStringLiteral("金额折扣不能小于0!")) : std::nullopt;
}

namespace {

framework::TypedNumber typedPaymentCell(const QString& text) {
    return framework::parseTypedNumber(text, framework::moneyRule(QStringLiteral("实收金额")));
}

} // namespace

// Empty text and refused text both give 0; paymentTextRefusal tells them apart.
double paymentAmount(const QString& text) {
    const framework::TypedNumber n = typedPaymentCell(text);
    return n.isNumber() ? n.value : 0;
}

framework::Check paymentTextRefusal(const QString& text) {
    const framework::TypedNumber n = typedPaymentCell(text);
    if (n.isRefused())
        return framework::Refusal::info(n.refusal);
    return std::nullopt;
}

RecalcResult RecalcCheckout(const LineTotals& lines, const CheckoutAdjustments& adj,
                            double deposits, const std::vector<double>& payments) {
    RecalcResult r;
    auto refuse = [&r](const char* text, CheckoutEditor focus) {
        r.refusal = framework::Refusal::info(QString::fromUtf8(text), adjustmentField(focus));
        return r;
    };
    // These checks run before any amount is computed, and each returns a refusal that points at
    // its editor.
    if (adj.HWFRate < 0)
        return refuse("服务费率不允许输入小于0的数值,请重新输入!", CheckoutEditor::HWFRate);
    if (adj.HWFMoney < 0)
        return refuse("服务费不允许输入小于0的数值,请重新输入!", CheckoutEditor::HWFMoney);
    if (adj.DiscountRate > 1 || adj.DiscountRate < 0)
        return refuse("总额折扣率只允许输入大于0且小于1的数值,请重新输入!",
                      CheckoutEditor::DiscountRate);
    if (adj.DiscountMoney < 0)
        return refuse("金额折扣不允许输入小于0的数!", CheckoutEditor::DiscountMoney);

    // Every amount is taken to cents before it goes into the next, so the stored head adds
    // up to the cent: 项目小计 − 小计折扣 − 抹零金额 = 应收合计.
    CheckoutAmounts& a = r.amounts;
    // Worked example: a base of 100.00 × 0.1 + 5 gives a fee of 15.00. With 200.00 − 20.00 − 10.00
    // + 15.00, TotalMoney is 185.00. With rate 0.9 and amount 3, the subtotal discount is 185.00 ×
    // 0.1 + 3 = 21.50.
    a.HWFTotal = shownMoney(shownMoney(lines.HWFBase) * adj.HWFRate + adj.HWFMoney);
    a.TotalMoney = shownMoney(shownMoney(lines.ItemMoney) - shownMoney(lines.GiveMoney) -
                              shownMoney(lines.DiscountMoney) + a.HWFTotal);
    a.SubtotalDiscount = shownMoney(a.TotalMoney * (1 - adj.DiscountRate) + adj.DiscountMoney);
    a.YaJiMoney = shownMoney(deposits);
    // This refusal and the next use focus None, so they carry no field name.
    if (a.TotalMoney < 0)
        return refuse("总金额小于0,请查证!", CheckoutEditor::None);
    if (a.TotalMoney < a.SubtotalDiscount)
        return refuse("总金额小于总金额的折扣金额,请查证!", CheckoutEditor::None);

    // Continuing the example: 185.00 − 21.50 gives 163.50 before rounding. A rule that rounds this
    // to 163.00 makes 抹零金额 0.50. Deposits of 50.00 then leave 应收金额 at 113.00.
    a.beforeRounding = shownMoney(a.TotalMoney - a.SubtotalDiscount);
    a.rounded = shownMoney(applyRoundingRule(a.beforeRounding, adj.roundingRule));
    a.LtGiveMoney = shownMoney(a.beforeRounding - a.rounded);
    a.RealMoney = shownMoney(a.rounded - a.YaJiMoney);
    // In the example, 10.00 + 20.00 + 21.50 + 0.50 gives 52.00.
    a.DiscountTotal = shownMoney(shownMoney(lines.DiscountMoney) + shownMoney(lines.GiveMoney) +
                                 a.SubtotalDiscount + a.LtGiveMoney);
    // Payments are added unrounded and taken to cents once. In the example, paying 120.00 gives
    // change of 7.00; paying less than 应收金额 gives negative change.
    double paid = 0;
    for (double p : payments)
        paid += p;
    a.SSMoney = shownMoney(paid);
    a.ZLMoney = shownMoney(a.SSMoney - a.RealMoney);
    return r;
}

} // namespace vadu::orderdesk
