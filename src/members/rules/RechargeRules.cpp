/*
 * Money rules for recharges and transfers: picking a gift or commission tier, signing its amount
 * like the recharge, taking it back on corrections, deciding the salesperson's commission,
 * checking a balance against its overdraft allowance, and writing transfer memos. Amounts are
 * rounded to cents with roundMoney before they are compared, so float noise does not decide an
 * outcome. rechargeCommission relies on a tier amount computed beforehand and on
 * correctionTakeBack for negative amounts.
 */
#include "members/rules/RechargeRules.h"

#include "framework/numbers/NumberEdit.h"
#include "framework/numbers/Tolerance.h"
#include "stock/rules/Cents.h"

#include <algorithm>
#include <cmath>

namespace vadu::members {

double roundMoney(double amount) {
    return stock::roundCents(amount);
}

std::optional<RechargeTier> chooseTier(const std::vector<RechargeTier>& tiers, double d) {
    // A negative d picks its tier by magnitude. The tolerance lets a tier of exactly |d| qualify
    // despite float noise.
    const double limit = std::fabs(d) + framework::kNumberTolerance;
    std::optional<RechargeTier> best;
    for (const RechargeTier& t : tiers) {
        if (t.topUp > limit)
            continue;
        // Ties on topUp go to the smaller id, so the choice does not depend on the order of the
        // tiers.
        if (!best || t.topUp > best->topUp || (t.topUp == best->topUp && t.id < best->id))
            best = t;
    }
    return best;
}

double tierAmount(double d, const std::optional<RechargeTier>& tier) {
    if (!tier || d == 0)
        return 0;
    const double sign = d > 0 ? 1.0 : -1.0;
    // Example: d = −200 with rate 0.1 and money 5 gives −(20 + 5) = −25.
    return roundMoney(sign * (std::fabs(d) * tier->rate + tier->money));
}

double correctionTakeBack(double d, const RechargeStanding& standing) {
    const double stands = roundMoney(standing.given);
    if (d >= 0 || stands <= 0)
        return 0;
    const double money = roundMoney(standing.money);
    const double taken = roundMoney(-d);
    // A correction that reaches all the standing money returns everything that stands. Earlier
    // partial take-backs therefore leave no rounding remainder.
    if (money <= taken + framework::kNumberTolerance)
        return -stands;
    // Example: given 30 on money 300 and d = −100 gives round(30 × 100 ÷ 300) = 10. min keeps the
    // share from exceeding what stands.
    const double part = std::min(stands, roundMoney(stands * taken / money));
    return part > 0 ? -part : 0.0;
}

double rechargeCommission(const QString& salePnl, const QString& isTopUpTc, double d, double tier,
                          const RechargeStanding& standing) {
    if (salePnl.trimmed().isEmpty())
        return 0;
    if (isTopUpTc != QLatin1String("x") && isTopUpTc != QLatin1String("y"))
        return 0;
    if (d < 0)
        return correctionTakeBack(d, standing);
    if (isTopUpTc == QLatin1String("x"))
        return tier;
    // Under "y" a recharge earns only while no earlier commission stands; once one does, later
    // recharges earn 0.
    return roundMoney(standing.given) <= 0 ? tier : 0;
}

std::optional<double> overdraftAllowance(const QString& isOverdraft, double overdraft) {
    if (isOverdraft.trimmed() != QLatin1String("y"))
        return 0.0;
    // With the flag set, a zero overdraft means no limit. It is returned as nullopt, which
    // balanceCovers accepts for any fall.
    if (overdraft == 0)
        return std::nullopt;
    return std::fabs(overdraft);
}

bool balanceCovers(double balance, double change, std::optional<double> allowance) {
    if (change >= 0 || !allowance)
        return true;
    // Example: balance 50, change −80, allowance 50: 50 − 80 = −30 ≥ −50, so it covers.
    return roundMoney(balance + change) >= -*allowance - framework::kNumberTolerance;
}

QString shortAmount(double amount) {
    return framework::typedNumberText(roundMoney(amount), framework::NumberRule{});
}

QString transferOutMemo(double amount, const QString& toCard, const QString& toName) {
    return QStringLiteral("转账[%1]至[%2 %3]").arg(shortAmount(amount), toCard, toName);
}

QString transferInMemo(double amount, const QString& fromCard, const QString& fromName) {
    return QStringLiteral("接收转账[%1]从[%2 %3]").arg(shortAmount(amount), fromCard, fromName);
}

} // namespace vadu::members
