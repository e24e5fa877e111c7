#pragma once

#include "framework/services/CardLedger.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace vadu::members {

// Card movements
// --------------
// Every change of a card's balance, uses, points, fee total or end date goes through
// postCardMovement: it writes the ledger row (with the month figures and day sums the ledger
// writer keeps), changes the member row by one relative update and keeps the rules every
// movement obeys, all inside the caller's transaction. The card row is read and locked first
// (members before bills, resources and stock), so the ledger's before-values are the stored
// ones and no other workstation changes the card meanwhile.

// What a movement reads of the card and may change, as read with the row locked. Null values
// read as 0 (the end date as invalid).
struct CardBalances {
    QString CardCode;
    QString MemberType;
    QString CardTypeCode;
    QString isOverdraft;
    double Overdraft = 0;
    double CardYuE = 0;
    double CardTime = 0;
    double CardJiFen = 0;
    double ShipFreeTotal = 0;
    QDate CardEndDate;
};

// The HY_Member columns CardBalances reads, for a caller's own locking SELECT: they come first
// in its column list.
QString cardBalanceColumns();
// The balances of a row whose first columns are cardBalanceColumns().
CardBalances cardBalancesOf(const QSqlRecord& row);
// Reads and locks the card's balances; nothing when there is no member row of `cardCode`.
std::optional<CardBalances> lockCardBalances(const QString& cardCode);

// The one overdraft rule: whether the card's balance may take `moneyChange`. A rise always; a
// fall while the balance stays at or above minus the card's allowance (isOverdraft "y" with
// Overdraft; Overdraft 0 meaning no limit).
bool balanceCoversChange(const CardBalances& card, double moneyChange);

// One movement of a card.
struct CardMovement {
    // The ledger row: kind (bill_no), number code, source document, the card's kind and type
    // (taken from the card when left empty), the changes it records and the row's other
    // columns. The before-values of its triples are taken from the card. A movement whose row
    // records no change at all (no triple set) writes no ledger row.
    CardLedgerEntry row;
    // Points the card earns that its ledger row does not record (a checkout's: its row keeps
    // the points unchanged).
    double pointsOutsideLedger = 0;
    // Stamps the member's last spending time (LastXFDateTime) with the current time.
    bool stampLastSpending = false;
    // The visit dates an admission sets with its charge, by the same update and without a
    // ledger record: the card's start date (its first entry) and its end date (moved by the
    // first entry or by a leave ended early). Not together with a row that records days.
    std::optional<QDate> startDate;
    std::optional<QDate> endDateOutsideLedger;
};

// Posts the movement to `card`, whose values must have been read with the row locked in this
// transaction, and moves them on by it. Changes the balance, uses and points by the row's
// changes (plus pointsOutsideLedger), the running totals of the movement's kind (recharges
// and transfers CZMoneyTotal and CZTimeTotal; spending XFMoneyTotal, XFTimeTotal and the
// points earned in JiFenTotal), the fee (CardShipFree, ShipFreeTotal) and the end date.
// Returns the ledger row's number (empty without a row). A fall of the balance the overdraft
// rule refuses and uses or points taken below zero throw framework::Refused, writing nothing
// ("会员卡号[c]卡中余额[b]不足[a],不能记账!", "会员卡号[c]卡中次数[t]不足[n],不能记账!",
// "会员卡号[c]卡中积分[p]不足[n],不能记账!"), a database failure db::DbError;
// either way the caller's transaction rolls back whole. Callers check first to refuse with
// their own text.
QString postCardMovement(CardBalances& card, const CardMovement& movement);

} // namespace vadu::members
