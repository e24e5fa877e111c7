/*
 * Seeds the venue tables for the venue tests on top of the board fixtures, and offers small
 * helpers that read them back. seedVenues has to run first, because addTennisCourts,
 * bindToVenueItem and addBooking insert rows that refer to its type 'A', its item 'CD01' and its
 * unit '01'. Every helper writes straight through db::execute with named parameters, so the tests
 * read back the same rows the screens query. rowCount and venueField paste a table or field name
 * into the SQL text, so they expect literal names from the tests.
 */
#pragma once

#include "../boards/BoardFixtures.h"

#include <QDateTime>
#include <QString>

namespace vadu::test {

// Venues for the venue tests: type 'A' with V1..Vn, each billed by item 'CD01' (charged by
// time), plus goods: 'G1' (plain, bound to CD01 ×2), 'G2' (stocked, with a stock row in store
// '01'), 'G3' (stocked, no stock row), 'T1' (timed). Wristbands S001.., lockers G001...
inline void seedVenues(int venues = 3) {
    // The board fixtures go in first, and the venue rows are added on top of them.
    seedBoards();
    db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) "
                "VALUES ('A', '羽毛球场', 1)");
    // Codes run V1..Vn with OrderID i, so venues = 3 gives V1/1号场/1, V2/2号场/2 and V3/3号场/3; each
    // row starts with Status 'KX', an empty vouCode and isStop 'n'.
    for (int i = 1; i <= venues; ++i)
        db::execute("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, OrderID, "
                    "Status, ItemCode, vouCode, isStop) VALUES (:c, 'A', :n, :o, 'KX', 'CD01', '', "
                    "'n')",
                    {{"c", QStringLiteral("V%1").arg(i)},
                     {"n", QStringLiteral("%1号场").arg(i)},
                     {"o", i}});
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES ('01', '场地')");
    const char* items[][6] = {// code, name, price, isJRKC, isPriceRule, isBinding
                              {"CD01", "场地费", "0", "n", "y", "n"},
                              {"G1", "毛巾", "5", "n", "n", "n"},
                              {"G2", "饮料", "8", "y", "n", "n"},
                              {"G3", "球拍", "30", "y", "n", "n"},
                              {"T1", "陪练", "0", "n", "y", "n"}};
    for (const auto& it : items)
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, price, "
                    "CbPrice, isJRKC, isPriceRule, isBinding, isSpecialPrice, isChangDi, isStop) "
                    "VALUES ('01', :c, :n, '01', :p, 1, :j, :r, :b, 'n', 'n', 'n')",
                    {{"c", it[0]},
                     {"n", it[1]},
                     {"p", QString(it[2]).toDouble()},
                     {"j", it[3]},
                     {"r", it[4]},
                     {"b", it[5]}});
    // Only G2 gets a stock row, in store '01' with an empty space code, so G3 is the stocked item
    // that has none.
    db::execute(
        "INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode) VALUES ('G2', '01', '')");
}

// A second venue type 'B' 网球场 with V9 "网球1号" and V10 "网球2号", after the first type.
inline void addTennisCourts() {
    db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID, isStop) "
                "VALUES ('B', '网球场', 2, 'n')");
    // OrderID is 10 + i, so V9 gets 19 and V10 gets 20, which sorts them after the first type's
    // venues; the names count from 1 as i - 8.
    for (int i = 9; i <= 10; ++i)
        db::execute("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, OrderID, "
                    "Status, ItemCode, vouCode, isStop) VALUES (:c, 'B', :n, :o, 'KX', 'CD01', '', "
                    "'n')",
                    {{"c", QStringLiteral("V%1").arg(i)},
                     {"n", QStringLiteral("网球%1号").arg(i - 8)},
                     {"o", 10 + i}});
}

// Flags CD01 as binding and adds one binding row; calling it twice adds a second row for CD01
// rather than replacing the first.
inline void bindToVenueItem(const QString& bound, int number) {
    db::execute("UPDATE Sp_ItemDetail SET isBinding = 'y' WHERE ItemCode = 'CD01'");
    db::execute("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, UnitCode, Number) "
                "VALUES ('CD01', :b, '01', :n)",
                {{"b", bound}, {"n", number}});
}

// vouDate takes the begin's date, so a booking that runs over midnight is dated by its start; the
// phone is fixed at '139', and the card, memo and cancelling user are left empty.
inline void addBooking(const QString& vou, const QString& venue, const QDateTime& begin,
                       const QDateTime& end, const QString& status = "0",
                       const QString& client = "张三") {
    db::execute("INSERT INTO SY_ChangDiOrder (vouCode, vouDate, ChangDiCode, Status, OrderClient, "
                "Phone, CardCode, BegDateTime, EndDateTime, Memo, QxUser) VALUES (:v, :d, :c, :s, "
                ":n, '139', '', :b, :e, '', '')",
                {{"v", vou},
                 {"d", db::toDbDate(begin.date())},
                 {"c", venue},
                 {"s", status},
                 {"n", client},
                 {"b", db::toDbDateTime(begin)},
                 {"e", db::toDbDateTime(end)}});
}

// The table name is put into the SQL text rather than bound, and the COUNT(*) is returned as an
// int.
inline int rowCount(const QString& table) {
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The field name is put into the SQL text, while the venue code is bound; the single value read is
// returned as text.
inline QString venueField(const QString& code, const QString& field) {
    return db::scalar(
               QStringLiteral("SELECT %1 FROM Bas_ChangDi WHERE ChangDiCode = :c").arg(field),
               {{"c", code}})
        .toString();
}

} // namespace vadu::test
