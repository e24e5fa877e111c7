#pragma once

#include "framework/services/CardLedger.h"
#include "members/rules/RechargeRules.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vadu::members {

// The one writer of the card ledger for every movement is AppendCardLedgerRow
// (framework/services/CardLedger.h, shared with AddCardioRecord); these are the pieces every
// members posting adds around it, all inside the posting's transaction.

// A card row as read for a posting: locked until the transaction ends, so the ledger's
// before-values are the stored ones and no other workstation changes the card meanwhile.
// Null values read as 0 (dates as invalid).
struct PostingCard {
    QString CardCode;
    QString ChipCode;
    QString MemberName;
    QString MemberType;
    QString CardTypeCode;
    QString CardStatus;
    QString isTopUpTc; // of the card type
    QString SalePnl;
    QString isOverdraft;
    double Overdraft = 0;
    double CardYuE = 0;
    double CardTime = 0;
    double CardJiFen = 0;
    double CZMoneyTotal = 0;
    double ShipFreeTotal = 0;
    QDate CardEndDate;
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
// an amount d (looked up by |d|).
std::optional<RechargeTier> giftTier(const QString& cardTypeCode, double d);
std::optional<RechargeTier> commissionTier(const QString& cardTypeCode, double d);
// The recharge commissions of the card so far, corrections included: the sum of TcMoney of its
// "CZ" ledger rows, rows written earlier in the same transaction included.
double standingCommission(const QString& cardCode);

// The relative change of a card's row: `assignments` like "CardYuE = COALESCE(CardYuE, 0) +
// :m", its values bound; the row must still be usable (status '1') and exactly one row must
// change, otherwise db::DbError.
void updatePostingCard(const QString& cardCode, const QString& assignments,
                       const QVariantMap& binds);

} // namespace vadu::members
