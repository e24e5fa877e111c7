#include "orderdesk/checkout/rules/CommitRules.h"

#include "members/rules/RechargeRules.h"

#include <algorithm>

namespace vadu::orderdesk {

CommitCheck checkCommit(const LineTotals& lines, const CheckoutAdjustments& adjustments,
                        double deposits, const std::vector<double>& payments) {
    CommitCheck c;
    if (adjustments.DiscountRate > 1 || adjustments.DiscountRate < 0) {
        c.kind = CommitCheck::Kind::Info;
        c.message = QStringLiteral("总额折扣率不能小于0或大于1!");
        c.focus = CheckoutEditor::DiscountRate;
        return c;
    }
    RecalcResult recalc = RecalcCheckout(lines, adjustments, deposits, payments);
    c.amounts = recalc.amounts;
    // With every editor neutral the only refusal left is a negative subtotal, which the
    // commit answers with its own text below.
    if (!recalc.ok() && !adjustments.neutral()) {
        c.kind = CommitCheck::Kind::Info;
        c.message = recalc.refusal;
        c.focus = recalc.focus;
        return c;
    }
    if (c.amounts.TotalMoney < 0) {
        c.kind = CommitCheck::Kind::Info;
        c.message = QStringLiteral("优惠后总金额不能小于0!");
        return c;
    }
    const long long due = wholeCents(c.amounts.RealMoney);
    const long long paid = wholeCents(c.amounts.SSMoney);
    const long long change = wholeCents(c.amounts.ZLMoney);
    const QString mismatch = QStringLiteral("账务有误,[实收金额]不等于[应收金额]+[找零]");
    if (due > paid + 5) {
        c.kind = CommitCheck::Kind::FocusPayments;
        c.focusPayments = true;
        return c;
    }
    if (due > paid) {
        c.kind = CommitCheck::Kind::Error;
        c.message = mismatch;
        c.focusPayments = true;
        return c;
    }
    if (paid < due + change) {
        c.kind = CommitCheck::Kind::Error;
        c.message = mismatch;
        return c;
    }
    return c;
}

PaymentPlan planPayments(const std::vector<PaymentEntry>& grid, double due) {
    PaymentPlan plan;
    long long paid = 0;
    for (const PaymentEntry& e : grid) {
        const long long amount = wholeCents(e.amount);
        if (amount == 0)
            continue;
        plan.rows.push_back({e.CheckoutTypeCode, double(amount) / 100});
        paid += amount;
        if (e.CheckoutTypeCode == kCardPayment && !plan.hasCard) {
            plan.hasCard = true;
            plan.cardAmount = double(amount) / 100;
        }
    }
    const long long change = paid - wholeCents(due);
    if (change > 0) {
        plan.change = double(change) / 100;
        auto cash = std::find_if(plan.rows.begin(), plan.rows.end(), [](const PaymentEntry& e) {
            return e.CheckoutTypeCode == kCashPayment;
        });
        if (cash != plan.rows.end())
            cash->amount = double(wholeCents(cash->amount) - change) / 100;
        else
            plan.rows.push_back({kCashPayment, -plan.change});
    }
    return plan;
}

QString cardCoverRefusal(const QString& typedCard, double balance, double amount,
                         const QString& isOverdraft, double overdraft) {
    if (members::balanceCovers(balance, -amount,
                               members::overdraftAllowance(isOverdraft.trimmed(), overdraft)))
        return {};
    return QStringLiteral("会员卡号[%1]卡中余额[%2]不足[%3], 请及时充值!")
        .arg(typedCard, members::shortAmount(balance), members::shortAmount(amount));
}

double lineCommission(const CommissionLine& l) {
    if (l.isGive || !l.hasSalePnl || !l.isSaleTc)
        return 0;
    return shownMoney(l.SaleTcRate > 0 ? l.MoneyTotal * l.SaleTcRate : l.SaleTcMoney * l.number);
}

} // namespace vadu::orderdesk
