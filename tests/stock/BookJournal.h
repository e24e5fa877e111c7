#pragma once

#include "db/Sql.h"
#include "orderdesk/checkout/BillStock.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cmath>

namespace vadu::test {

inline qint64 centsOf(double money) {
    return qRound64(money * 100);
}

// Quantities are compared up to the noise of adding fractions in floating point.
inline bool sameQuantity(double a, double b) {
    return std::abs(a - b) < 1e-6;
}

// Every stock row whose quantity or value (in cents) differs from the sums of its journal, as
// "item/store/space book n m journal n m"; empty when book and journal agree everywhere.
inline QStringList bookJournalGaps() {
    QStringList gaps;
    db::Sql q("SELECT s.ItemCode, s.storeCode, s.StoreSpaceCode, s.kcNumber, s.kcMoney, "
              "COALESCE(j.n, 0), COALESCE(j.m, 0) FROM Sp_stock s LEFT JOIN (SELECT ItemCode, "
              "storeCode, StoreSpaceCode, SUM(MoveNumber) AS n, SUM(MoveMoney) AS m FROM "
              "Sp_StockMove GROUP BY ItemCode, storeCode, StoreSpaceCode) j ON "
              "j.ItemCode=s.ItemCode AND j.storeCode=s.storeCode AND "
              "j.StoreSpaceCode=s.StoreSpaceCode ORDER BY s.ItemCode, s.storeCode, "
              "s.StoreSpaceCode");
    q.exec();
    while (q.next()) {
        const double bookNumber = q.value(3).toDouble();
        const double bookMoney = q.value(4).toDouble();
        const double journalNumber = q.value(5).toDouble();
        const double journalMoney = q.value(6).toDouble();
        if (sameQuantity(bookNumber, journalNumber) && centsOf(bookMoney) == centsOf(journalMoney))
            continue;
        gaps << QStringLiteral("%1/%2/%3 book %4 %5 journal %6 %7")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                    .arg(bookNumber)
                    .arg(bookMoney, 0, 'f', 2)
                    .arg(journalNumber)
                    .arg(journalMoney, 0, 'f', 2);
    }
    return gaps;
}

// The checkout desk "DESK" takes its goods from store 01 (no space).
inline void seedCheckoutDesk() {
    db::execute("INSERT INTO Sys_LocalConfig (MC_NM, storeCode, StoreSpaceCode) VALUES ('DESK', "
                "'01', '')");
}

// A bill `bill` with one line of `number` A001, not yet checked out.
inline void addSaleLine(const QString& bill, double number) {
    db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number) VALUES (:k, :v, "
                "'A001', :n)",
                {{"k", bill}, {"v", bill}, {"n", number}});
}

// The stock part of checking `bill` out at "DESK" on `date`, in the caller's transaction: the
// goods leave the store and the line is marked checked out.
inline void checkOutGoods(const QString& bill, const QDate& date, const QString& user) {
    orderdesk::pro_ItemXDAlterStock({bill, {}}, QStringLiteral("DESK"), user, date);
    db::execute("UPDATE SY_OrderDetail SET isCheckOut='y' WHERE vouCode=:v", {{"v", bill}});
}

} // namespace vadu::test
