/*
 * Helpers that write fixture rows straight into the ordering tables with db::execute: order lines,
 * staff, merge groups, special-price windows and item bindings, plus a reader for one column of a
 * line. They bypass the ordering code, so tests can set up exact state or inspect what that code
 * wrote.
 */
#pragma once

#include "../venues/VenueFixtures.h"

#include <QDateTime>
#include <QString>

namespace vadu::test {

// A line written straight into SY_OrderDetail, for tests that read or change lines.
struct LineRow {
    // The defaults give an uncancelled, not checked-out, non-gift line of one unit at price 0 with
    // Discount 1. Tests override only the fields a case needs, using designated initializers.
    QString kvouCode, vouCode, ItemCode;
    double number = 1, price = 0;
    QString created = "2026-12-12 10:00:00";
    QString isCancel = "n", isCheckOut = "n", isGive = "n";
    QString SalePnl, PeiLPnl, ChangDiCode;
    QVariant DiscountMemo; // null unless given
    double Discount = 1;
};

// Writes price into both Itemprice and price, and derives MoneyTotal as price × number × Discount,
// e.g. 8 × 2 × 0.9 = 14.4. Unit '01', Status '0', GiveNum 0 and CbPrice 1 are fixed.
inline void addLine(const LineRow& l) {
    db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
                "Itemprice, price, CbPrice, Discount, DiscountMemo, MoneyTotal, Status, isGive, "
                "GiveNum, isCancel, isCheckOut, SalePnl, PeiLPnl, ChangDiCode, Memo, CreateUser, "
                "CreateDateTime) VALUES (:k, :v, :i, '01', :n, :p, :p, 1, :d, :dm, :mt, '0', :g, "
                "0, :c, :co, :s, :pl, :cd, '', 'u1', :t)",
                {{"k", l.kvouCode},
                 {"v", l.vouCode},
                 {"i", l.ItemCode},
                 {"n", l.number},
                 {"p", l.price},
                 {"d", l.Discount},
                 {"dm", l.DiscountMemo},
                 {"mt", l.price * l.number * l.Discount},
                 {"g", l.isGive},
                 {"c", l.isCancel},
                 {"co", l.isCheckOut},
                 {"s", l.SalePnl},
                 {"pl", l.PeiLPnl},
                 {"cd", l.ChangDiCode},
                 {"t", l.created}});
}

// Adds a person with section and type code '01' and the given isSale and isPeiL flags, both 'n'
// unless passed.
inline void addStaff(const QString& pnl, const QString& name, const QString& isSale = "n",
                     const QString& isPeiL = "n") {
    db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isSale, isPeiL) "
                "VALUES (:p, :n, '01', '01', :s, :l)",
                {{"p", pnl}, {"n", name}, {"s", isSale}, {"l", isPeiL}});
}

// field is spliced into the query text, so it must be a plain column name; the value comes from
// db::scalar for the line with that kvouCode.
inline QVariant lineField(const QString& kvouCode, const QString& field) {
    return db::scalar(
        QStringLiteral("SELECT %1 FROM SY_OrderDetail WHERE kvouCode = :k").arg(field),
        {{"k", kvouCode}});
}

// Puts a bill into a merge group by setting its MergevouCode; the group's own bill is set the same
// way.
inline void setMerge(const QString& vou, const QString& group) {
    db::execute("UPDATE SY_OpenOrder SET MergevouCode = :g WHERE vouCode = :v",
                {{"g", group}, {"v", vou}});
}

// Each call adds another window without clearing earlier ones, so tests can stack overlapping
// windows. With the default base 10, a Saturday prices at 17 and a holiday at 18.
inline void addSpecialPrice(const QString& item, const QString& start, const QString& end,
                            double base = 10) {
    db::execute("UPDATE Sp_ItemDetail SET isSpecialPrice = 'y' WHERE ItemCode = :i", {{"i", item}});
    // Price1..Price7 are base+1..base+7 (Sunday..Saturday), Price8 (holidays) base+8.
    db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, Price1, Price2, "
                "Price3, Price4, Price5, Price6, Price7, Price8, isStop) VALUES (:i, :s, :e, :p1, "
                ":p2, :p3, :p4, :p5, :p6, :p7, :p8, 'n')",
                {{"i", item},
                 {"s", start},
                 {"e", end},
                 {"p1", base + 1},
                 {"p2", base + 2},
                 {"p3", base + 3},
                 {"p4", base + 4},
                 {"p5", base + 5},
                 {"p6", base + 6},
                 {"p7", base + 7},
                 {"p8", base + 8}});
}

// Marks item as binding and adds one binding row to bound in unit '01', with number stored as the
// binding Number.
inline void bindItem(const QString& item, const QString& bound, int number) {
    db::execute("UPDATE Sp_ItemDetail SET isBinding = 'y' WHERE ItemCode = :i", {{"i", item}});
    db::execute("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, UnitCode, Number) "
                "VALUES (:i, :b, '01', :n)",
                {{"i", item}, {"b", bound}, {"n", number}});
}

} // namespace vadu::test
