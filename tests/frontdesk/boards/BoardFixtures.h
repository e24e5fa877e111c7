/*
 * Inline seed helpers put front-desk rows straight into the current test database with
 * db::execute, and read-back helpers fetch one value with db::scalar for assertions. They assume a
 * database is already open, which the tests arrange by creating a TestDatabase first. Resource
 * rows start in status 'KX', and addBill switches a wristband to 'ZY', so the tests can check how
 * the code under test moves these statuses.
 */
#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "support/DbRows.h"
#include "support/MemberSeed.h"

#include <QDateTime>
#include <QString>

namespace vadu::test {

// Small front-desk data for the board tests: one wristband type with wristbands, one locker
// type with lockers, a card type, and helpers for members and open bills.
inline void seedBoards(int wristbands = 3, int lockers = 3) {
    // One type each for wristbands and lockers, which every seeded resource points to.
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) "
                "VALUES ('A', '男宾手牌', 1)");
    db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) "
                "VALUES ('G', '大柜', 1)");
    // Codes are "S" plus the number padded to three digits, so i = 1 gives "S001" with chip "C1".
    // The order ID keeps board order, and each starts in 'KX'.
    for (int i = 1; i <= wristbands; ++i)
        db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, "
                    "ShouPaiChipCode, OrderID, Status) VALUES (:c, 'A', :c, :chip, :o, 'KX')",
                    {{"c", QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'))},
                     {"chip", QStringLiteral("C%1").arg(i)},
                     {"o", i}});
    // Lockers follow the same pattern, "G001" named "1号柜", with an empty bill code.
    for (int i = 1; i <= lockers; ++i)
        db::execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, "
                    "OrderID, Status, vouCode) VALUES (:c, 'G', :n, :o, 'KX', '')",
                    {{"c", QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'))},
                     {"n", QStringLiteral("%1号柜").arg(i)},
                     {"o", i}});
    // Card type "01" is the one the concurrency tests' rental passes.
    seedCardType({.CardTypeCode = "01", .CardTypeName = "金卡"});
}

// A member whose chip code is "X" plus the card code, with all running totals zero. The overdraft
// flag defaults to "n" with no allowance, and the card status defaults to "1".
inline void addCard(const QString& code, double balance, const QString& overdraft = "n",
                    double allowance = 0, const QString& status = "1") {
    seedMember({.CardCode = code,
                .ChipCode = "X" + code,
                .CardStatus = status,
                .CardYuE = balance,
                .CardJiFen = 0,
                .XFMoneyTotal = 0,
                .JiFenTotal = 0,
                .isOverdraft = overdraft,
                .Overdraft = allowance});
}

// An open wristband bill; the wristband is marked in use.
inline void addBill(const QString& vou, const QString& wristband, const QString& card = {},
                    const QString& locker = {}) {
    // The creation time is fixed at 2026-12-12 09:05 and formatted for the database dialect; the
    // bill type is 'SP' and the status '0'. Card and locker may be empty strings.
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouType, Status, CardCode, ShouPaiCode, "
                "ChuWuGuiCode, CreateDateTime, MergevouCode) VALUES (:v, 'SP', '0', :c, :s, :l, "
                ":t, '')",
                {{"v", vou},
                 {"c", card},
                 {"s", wristband},
                 {"l", locker},
                 {"t", db::toDbDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 5)))}});
    // A bill without a wristband leaves every wristband row untouched.
    if (!wristband.isEmpty())
        db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :s",
                    {{"s", wristband}});
}

// Table and column names cannot be bound parameters, so they are formatted into the SQL text; only
// the code is bound.
inline QString statusOf(const QString& table, const QString& column, const QString& code) {
    return db::scalar(QStringLiteral("SELECT Status FROM %1 WHERE %2 = :c").arg(table, column),
                      {{"c", code}})
        .toString();
}
inline QString wristbandStatus(const QString& code) {
    return statusOf("Bas_ShouPai", "ShouPaiCode", code);
}
inline QString lockerStatus(const QString& code) {
    return statusOf("Bas_ChuWuGui", "ChuWuGuiCode", code);
}
// The field name is likewise formatted in, and the value is read as a number.
inline double cardField(const QString& card, const QString& field) {
    return db::scalar(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = :c").arg(field),
                      {{"c", card}})
        .toDouble();
}

} // namespace vadu::test
