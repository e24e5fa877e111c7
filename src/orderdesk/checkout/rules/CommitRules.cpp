/*
 * Checks a checkout's figures before it is written, and shapes the payment rows that are stored.
 * checkCommit runs the rate range check, then RecalcCheckout, then the subtotal and
 * payment-balance checks, and returns at the first refusal. planPayments turns the grid into rows
 * from which the change is taken. cardCoverRefusal and cardBoxRefusal check the member card side,
 * and lineCommission prices a salesperson's share of a line. Payment balances are compared as
 * whole cents, so float error cannot decide them.
 */
#include "orderdesk/checkout/rules/CommitRules.h"

#include "members/ledger/CardMovement.h"
#include "members/rules/RechargeRules.h"

#include <algorithm>

namespace vadu::orderdesk {

CommitCheck checkCommit(const LineTotals& lines, const CheckoutAdjustments& adjustments,
                        double deposits, const std::vector<double>& payments) {
    CommitCheck c;
    // Checked before RecalcCheckout, so an out-of-range rate is answered with this text and no
    // amounts are computed.
    if (adjustments.DiscountRate > 1 || adjustments.DiscountRate < 0) {
        c.refusal = framework::Refusal::info(QStringLiteral("总额折扣率不能小于0或大于1!"),
                                             adjustmentField(CheckoutEditor::DiscountRate));
        return c;
    }
    RecalcResult recalc = RecalcCheckout(lines, adjustments, deposits, payments);
    // The amounts are copied before any later refusal, so the caller gets them even when the
    // commit is refused.
    c.amounts = recalc.amounts;
    // With every editor neutral the only refusal left is a negative subtotal, which the
    // commit answers with its own text below.
    if (!recalc.ok() && !adjustments.neutral()) {
        c.refusal = recalc.refusal;
        return c;
    }
    if (c.amounts.TotalMoney < 0) {
        c.refusal = framework::Refusal::info(QStringLiteral("优惠后总金额不能小于0!"));
        return c;
    }
    // As whole cents, a due of 99.999999999 and a paid of 100 both give 10000, so no false
    // shortfall appears.
    const long long due = wholeCents(c.amounts.RealMoney);
    const long long paid = wholeCents(c.amounts.SSMoney);
    const long long change = wholeCents(c.amounts.ZLMoney);
    const framework::Refusal mismatch =
        framework::Refusal::error(QStringLiteral("账务有误,[实收金额]不等于[应收金额]+[找零]"));
    // Any shortfall is refused with the message and sends the cashier to the payment grid.
    if (due > paid) {
        c.refusal = mismatch;
        c.focusPayments = true;
        return c;
    }
    // For example, due 100.00, paid 120.00 and change 20.00 pass (12000 < 12000 is false); a
    // change of 25.00 is refused without focusing the grid.
    if (paid < due + change)
        c.refusal = mismatch;
    return c;
}

PaymentPlan planPayments(const std::vector<PaymentEntry>& grid, double due) {
    PaymentPlan plan;
    long long paid = 0;
    for (const PaymentEntry& e : grid) {
        const long long amount = wholeCents(e.amount);
        // A row that rounds to 0 cents, such as 0.004, is neither stored nor counted in paid.
        if (amount == 0)
            continue;
        plan.rows.push_back({e.CheckoutTypeCode, double(amount) / 100});
        paid += amount;
        // Only the first CzCard row sets cardAmount; any later card rows are still stored and
        // counted in paid.
        if (e.CheckoutTypeCode == kCardPayment && !plan.hasCard) {
            plan.hasCard = true;
            plan.cardAmount = double(amount) / 100;
        }
    }
    // For example, a due of 95.50 against CzCard 50 and Cash 50 gives paid 10000 and change 450,
    // so the Cash row becomes 45.50.
    const long long change = paid - wholeCents(due);
    if (change > 0) {
        plan.change = double(change) / 100;
        auto cash = std::find_if(plan.rows.begin(), plan.rows.end(), [](const PaymentEntry& e) {
            return e.CheckoutTypeCode == kCashPayment;
        });
        // Only the first Cash row absorbs the change. Without one, CzCard 100.00 against 95.50
        // stores CzCard 100.00 plus Cash −4.50.
        if (cash != plan.rows.end())
            cash->amount = double(wholeCents(cash->amount) - change) / 100;
        else
            plan.rows.push_back({kCashPayment, -plan.change});
    }
    return plan;
}

framework::Check cardCoverRefusal(const QString& typedCard, const members::CardBalances& card,
                                  double amount) {
    // The payment is passed as a negative change to the card, so the members' overdraft rule
    // decides.
    if (members::balanceCoversChange(card, -amount))
        return std::nullopt;
    return framework::Refusal::info(
        QStringLiteral("会员卡号[%1]卡中余额[%2]不足[%3], 请及时充值!")
            .arg(typedCard, members::shortAmount(card.CardYuE), members::shortAmount(amount)));
}

framework::Check cardBoxRefusal(const QString& loadedCard, bool memberLoaded,
                                const QString& boxText, bool paysByCard) {
    // The box is trimmed for the comparison but shown as typed in the message. This warning comes
    // before the card-payment check.
    if (memberLoaded && loadedCard != boxText.trimmed())
        return framework::Refusal::warning(QStringLiteral("会员卡号[") + loadedCard +
                                           QStringLiteral("]已更改为[") + boxText +
                                           QStringLiteral("],请查证!"));
    if (paysByCard && !memberLoaded)
        return framework::Refusal::info(QStringLiteral("如需使用充值卡支付,请输入会员卡号按回车"),
                                        QStringLiteral("edtCardCode"));
    return std::nullopt;
}

// A positive rate takes precedence: MoneyTotal 88.00 × 0.05 gives 4.40, while rate 0 with
// SaleTcMoney 3 and number 2 gives 6.00.
double lineCommission(const CommissionLine& l) {
    if (l.isGive || !l.hasSalePnl || !l.isSaleTc)
        return 0;
    return shownMoney(l.SaleTcRate > 0 ? l.MoneyTotal * l.SaleTcRate : l.SaleTcMoney * l.number);
}

} // namespace vadu::orderdesk
