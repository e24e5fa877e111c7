#pragma once

#include "framework/services/CardLedger.h"
#include "members/ledger/CardMovement.h"
#include "members/rules/RechargeRules.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vadu::members {

// Every card movement is posted by postCardMovement (CardMovement.h); these are the pieces the
// recharges, the transfer and the desks add around it, all inside the posting's transaction.

// A card row as read for a posting: its balances (locked until the transaction ends, so the
// ledger's before-values are the stored ones and no other workstation changes the card
// meanwhile) and what the checks of a posting read besides. Null values read as 0.
struct PostingCard : CardBalances {
    QString ChipCode;
    QString MemberName;
    QString CardStatus;
    QString isTopUpTc; // of the card type
    QString SalePnl;
    double CZMoneyTotal = 0;
    QVariant CardPwd; // the stored hash, for the checks of the transfer and the activation
};

// Reads and locks a card by its card number. Throws db::DbError when there is none.
PostingCard lockCardForPosting(const QString& cardCode);

// One payment line of a recharge: payment type, its name (for the screens) and the amount.
struct PaymentLine {
    QString CheckoutTypeCode;
    QString CheckoutTypeName;
    double CheckoutMoney = 0;
};
// The sum of the lines, in cents.
double paymentSum(const std::vector<PaymentLine>& lines);
// Appends the payment split (HY_CardioDetail) of a ledger row.
void appendPaymentLines(const QString& vouCode, const std::vector<PaymentLine>& lines);

// The gift (HY_CardTypeTopUpGive) and commission (HY_CardTypeTopUpTc) tier of a card type for
// an amount d: chooseTier over the card type's tiers.
std::optional<RechargeTier> giftTier(const QString& cardTypeCode, double d);
std::optional<RechargeTier> commissionTier(const QString& cardTypeCode, double d);
// What the card's recharges ("CZ" ledger rows, corrections and rows written earlier in the same
// transaction included) leave standing: of the gifts (ZsMoney) against the wallet money that
// earned them (AddMoney less its gift), and of the commissions (TcMoney) against the wallet
// money and the fees (AddShipFree) together.
struct RechargesStanding {
    RechargeStanding gift;
    RechargeStanding commission;
};
RechargesStanding standingOfRecharges(const QString& cardCode);

} // namespace vadu::members
