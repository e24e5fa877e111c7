/*
 * Seeds bill-merge test data straight into the database: open wristband bills with their
 * merge-group columns, order lines, deposits and checkouts, each as plain inserts or updates
 * through db::execute. Tests build a group with addGroupBill and setBill, then read it back with
 * groupState, which flattens every open bill into one comparable string. addLine, addDeposit and
 * addCheckout add money rows that point at a bill by its voucher code. Nothing here validates the
 * data, so the caller must keep the main bill's wristband list consistent with its sub-bills.
 */
#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "support/DbRows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vadu::test {

// An open wristband bill, optionally in a merge group (main bill or sub-bill).
inline void addGroupBill(const QString& vou, const QString& wristband, const QString& group = {},
                         bool main = false, const QString& subList = {},
                         const QString& type = QStringLiteral("SP")) {
    // Every bill gets the same fixed timestamp and Status '0'. `main` becomes 'y' or 'n' in
    // isMainVouCode, and an ungrouped bill leaves MergevouCode and SubShouPaiCode as the empty
    // `group` and `subList`.
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, "
                "isMainVouCode, SubShouPaiCode, ShouPaiCode, CreateDateTime) VALUES (:v, :t, "
                ":type, '0', :g, :m, :sub, :s, :t)",
                {{"v", vou},
                 {"t", db::toDbDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 5)))},
                 {"type", type},
                 {"g", group},
                 {"m", main ? "y" : "n"},
                 {"sub", subList},
                 {"s", wristband}});
}

inline void setBill(const QString& vou, const QString& assignment) {
    // `assignment` is pasted into the SET clause as raw SQL, so one call can set several columns,
    // e.g. "MergevouCode = 'X', isMainVouCode = 'n'".
    db::execute(QStringLiteral("UPDATE SY_OpenOrder SET %1 WHERE vouCode = :v").arg(assignment),
                {{"v", vou}});
}

// The merge state of the bills, one "bill:group:main:sub:lock" per bill in bill-number order,
// with the group numbers drawn during the test shown as "N" and `oldGroup` as "G".
inline QString groupState(const QString& oldGroup = QStringLiteral("G")) {
    // COALESCE makes a NULL group or wristband list print the same as an empty one.
    db::Sql q("SELECT vouCode, COALESCE(MergevouCode, ''), isMainVouCode, "
              "COALESCE(SubShouPaiCode, ''), isLock FROM SY_OpenOrder ORDER BY vouCode");
    q.exec();
    QStringList rows;
    while (q.next()) {
        QString g = q.value(1).toString();
        // The `oldGroup` test runs first, so a caller can pass a freshly drawn number to have it
        // shown as "G". With the default "G", a group "BD…" prints as "N" and an empty group stays
        // empty.
        if (g == oldGroup)
            g = QStringLiteral("G");
        else if (!g.isEmpty())
            g = QStringLiteral("N");
        rows << QStringLiteral("%1:%2:%3:%4:%5")
                    .arg(q.value(0).toString(), g, q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString());
    }
    // For example, "1001:G:y:15:y 1002:G:n::n" is a locked main bill 1001 listing wristband 15,
    // followed by its unlocked sub-bill 1002.
    return rows.join(QLatin1Char(' '));
}

} // namespace vadu::test

namespace vadu::test {

// A line on a bill: item (created on first use with the given flags and list price), quantity,
// charged price, discount, memo (NULL when `memo` is null), gift and cancelled flags.
struct LineSpec {
    QString kvou, vou, item;
    // With these defaults a line totals 10 × 1 × 1 = 10.
    double price = 10, number = 1, listPrice = 10, discount = 1;
    QVariant memo;
    // Setting `give` to "y" also makes GiveNum equal the quantity.
    QString give = "n", cancel = "n";
    QString itemFlags = "isDiscount = 'n'"; // an assignment list for the item's flags
    // A non-empty `ckvou` marks the line as checked out under that voucher.
    QString ckvou;
};

inline void addLine(const LineSpec& l) {
    // The unit and the item are created only on their first use. A later LineSpec naming the same
    // item leaves that item's list price and flags as they were.
    if (!db::exists("SELECT 1 FROM Sp_Unit WHERE UnitCode = '01'"))
        db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('01', '个')");
    if (!db::exists("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = :i", {{"i", l.item}})) {
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, "
                    "price) VALUES ('01', :i, :n, '01', :p)",
                    {{"i", l.item}, {"n", "项目" + l.item}, {"p", l.listPrice}});
        // The flags are applied in a second statement, so `itemFlags` can set any columns of
        // Sp_ItemDetail.
        db::execute(
            QStringLiteral("UPDATE Sp_ItemDetail SET %1 WHERE ItemCode = :i").arg(l.itemFlags),
            {{"i", l.item}});
    }
    // MoneyTotal is price × number × discount, e.g. 10 × 2 × 0.9 = 18.
    db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
                "Itemprice, price, Discount, DiscountMemo, MoneyTotal, isGive, GiveNum, "
                "isCancel, isCheckOut, ckvouCode, CreateDateTime) VALUES (:k, :v, :i, '01', :n, "
                ":lp, :p, :d, :m, :t, :g, :gn, :c, :co, :ck, :at)",
                {{"k", l.kvou},
                 {"v", l.vou},
                 {"i", l.item},
                 {"n", l.number},
                 {"lp", l.listPrice},
                 {"p", l.price},
                 {"d", l.discount},
                 {"m", l.memo},
                 {"t", l.price * l.number * l.discount},
                 {"g", l.give},
                 {"gn", l.give == "y" ? l.number : 0.0},
                 {"c", l.cancel},
                 {"co", l.ckvou.isEmpty() ? "n" : "y"},
                 {"ck", l.ckvou},
                 {"at", db::toDbDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 10)))}});
}

// A deposit on a bill with its payment rows (type code, amount).
inline void addDeposit(const QString& vou, const QString& bill,
                       const std::vector<std::pair<QString, double>>& rows,
                       const QString& ckvou = {}) {
    // The deposit's CheckoutMoney is the sum of its rows, e.g. {"01", 50} and {"02", 30} give 80.
    double total = 0;
    for (const auto& r : rows)
        total += r.second;
    db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, CheckoutMoney, "
                "CreateUser, CreateDateTime, isCheckout, ckvouCode) VALUES (:v, :b, :t, :m, "
                "'admin', :t, :co, :ck)",
                {{"v", vou},
                 {"b", bill},
                 {"t", db::toDbDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 20)))},
                 {"m", total},
                 {"co", ckvou.isEmpty() ? "n" : "y"},
                 {"ck", ckvou}});
    // RowNo counts from 1 in the order the rows are given.
    int row = 0;
    for (const auto& r : rows)
        db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                    "CheckoutMoney) VALUES (:v, :r, :c, :m)",
                    {{"v", vou}, {"r", ++row}, {"c", r.first}, {"m", r.second}});
}

// A checkout of `bill` at `when` with its payment rows.
inline void addCheckout(const QString& vou, const QString& bill, const QDateTime& when,
                        double total, const std::vector<std::pair<QString, double>>& payments,
                        const QString& user = "admin") {
    // The single `total` fills ItemMoney, TotalMoney, RealMoney and SSMoney alike. The payment
    // rows are not checked against it.
    db::execute(
        "INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, ItemMoney, TotalMoney, "
        "RealMoney, SSMoney, CheckTimes, CheckOutUser, CheckOutDateTime, CreateUser, "
        "CreateDateTime, isCheckOut) VALUES (:v, :t, :b, :m, :m, :m, :m, 1, :u, :t, :u, "
        ":t, 'y')",
        {{"v", vou}, {"t", db::toDbDateTime(when)}, {"b", bill}, {"m", total}, {"u", user}});
    for (const auto& p : payments)
        db::execute("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney) "
                    "VALUES (:v, :c, :m)",
                    {{"v", vou}, {"c", p.first}, {"m", p.second}});
    // The open bill is marked checked out and linked to this voucher only after the checkout rows
    // exist.
    db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y', ckvouCode = :v WHERE vouCode = :b",
                {{"v", vou}, {"b", bill}});
}

} // namespace vadu::test
