#pragma once

#include "members/rules/PointsRounding.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadu::members {

// A gift or commission tier of a card type (HY_CardTypeTopUpGive / HY_CardTypeTopUpTc): from
// `topUp` on, `rate` of the amount plus `money`. `id` is the row's serial key.
struct RechargeTier {
    double topUp = 0;
    double rate = 0;
    double money = 0;
    long long id = 0;
};

// Money to cents (half away from zero, after snapping to 1e-6).
double roundMoney(double amount);

// The tier of an amount: the one with the highest `topUp` not above |d|; among tiers of the
// same `topUp` the one with the smallest id. None when no tier is low enough.
std::optional<RechargeTier> chooseTier(const std::vector<RechargeTier>& tiers, double d);

// The gift or commission of a recharge of d by a tier, following the sign of d so that a
// correction takes back what the same recharge gave: sign(d) × (|d| × rate + money), in cents.
// 0 without a tier or for d = 0.
double tierAmount(double d, const std::optional<RechargeTier>& tier);

// What stands on a card of its recharges' gifts or commissions (`given`) and of the recharged
// money that earned them (`money`), corrections included.
struct RechargeStanding {
    double given = 0;
    double money = 0;
};

// What a correction of d (< 0) takes back of a gift or a commission: the part of what stands
// that |d| is of the standing money, standing.given × |d| ÷ standing.money in cents, never more
// than stands. A correction that reaches all the standing money takes back all that stands, so
// a recharge undone in one piece or in several takes back exactly what it gave. 0 for d ≥ 0 or
// when nothing stands.
double correctionTakeBack(double d, const RechargeStanding& standing);

// The salesperson's commission on a recharge of d whose commission tier gives `tier`
// (tierAmount, signed like d). The card type's isTopUpTc says which recharges earn one: "x"
// every recharge; "y" the first recharge that stands: a recharge earns it while nothing stands
// of the card's earlier commissions (`standing.given`). Under both a correction takes back
// correctionTakeBack(d, standing). Any other value, or a member without a salesperson: none.
double rechargeCommission(const QString& salePnl, const QString& isTopUpTc, double d, double tier,
                          const RechargeStanding& standing);

// The overdraft allowance of a card: `Overdraft` when isOverdraft is "y" (0 meaning no limit,
// answered as nothing), otherwise 0.
std::optional<double> overdraftAllowance(const QString& isOverdraft, double overdraft);

// Whether a balance may take a change: a rise always; a fall only while the balance stays at
// or above minus the allowance (no allowance: no limit).
bool balanceCovers(double balance, double change, std::optional<double> allowance);

// An amount in its shortest decimal form: 100 → "100", 12.5 → "12.5", 0.1 + 0.2 → "0.3".
QString shortAmount(double amount);

// Uses or days typed as a number are taken as a whole number by roundSnappedHalfEven
// (PointsRounding.h): 2.5 → 2, 3.5 → 4, −2.5 → −2.

// The memos of the two ledger rows of a transfer.
QString transferOutMemo(double amount, const QString& toCard, const QString& toName);
QString transferInMemo(double amount, const QString& fromCard, const QString& fromName);

} // namespace vadu::members
