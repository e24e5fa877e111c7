#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace vadu {

// Card ledger months
// ------------------
// HY_CardioMonth keeps, per card and calendar month (`Month`, its first day), what the card's
// ledger rows of the month come to and what all its rows before the month came to: recharge
// rows and their AddMoney and gift (ZsMoney), transfers, spending rows and their AddMoney, and
// the AddMoney of every kind. A card has a row for every month from its first movement to its
// last (a month without movements repeats the figures before it); its latest month is marked
// isLast = 'y'. So the card's figures up to any day are its row of that day's month plus the
// ledger rows of the month before the day, and the card reports read one row per card instead
// of every ledger row since the period began.
//
// The ledger writer adds each row it appends; a transaction's additions are written when it
// commits (db::Transaction::beforeCommit). Its card rows are locked by the posting already.

// The figures of one card: the movements of a month, or of all months before one.
struct CardMovementSums {
    enum Field { CzRows, CzMoney, CzGift, ZzMoney, XfRows, XfMoney, AllMoney, FieldCount };
    std::array<double, FieldCount> v{};

    double operator[](Field f) const { return v[size_t(f)]; }
    CardMovementSums& operator+=(const CardMovementSums& o) {
        for (size_t i = 0; i < v.size(); ++i)
            v[i] += o.v[i];
        return *this;
    }
    // Adds one ledger row of kind `billNo` (CZ, ZZ, XF, JF) with its AddMoney and ZsMoney.
    void addRow(const QString& billNo, double addMoney, double zsMoney);
};

// The column names of the month's movements in HY_CardioMonth, in Field order, each followed by
// `suffix`: "Before" names the figures of all months before it.
QStringList cardMonthColumns(const QString& suffix = QString());

// The SELECT expressions that sum ledger rows (table alias `alias`, with its dot, or empty) into
// the figures, in Field order, each named as its column.
QStringList cardMovementSumsSql(const QString& alias);

// Adds one appended ledger row of `day` to the card's month in the open transaction.
void addToCardLedgerMonths(const QDate& day, const QString& cardCode, const QString& billNo,
                           double addMoney, double zsMoney);

// Works the months out again from the whole ledger (an upgrade of an existing database, or a
// ledger filled by other means). Runs inside the caller's transaction.
void rebuildCardLedgerMonths();

// The first day of `day`'s month.
inline QDate monthOf(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

} // namespace vadu
