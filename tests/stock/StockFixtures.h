/*
 * Seeds the stock part of a test database and reads it back. seedStock builds on seedGoods, and
 * addDocument writes a stock document header with its lines. stockOf reads one book row and
 * journalRows counts the journal. Callers are expected to have a test database open, since every
 * function goes straight through db::.
 */
#pragma once

#include "GoodsFixtures.h"
#include "db/Dialect.h"
#include "db/Sql.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

namespace vadu::test {

// The goods catalogue plus stock goods A001 (cost 2) and B002 (cost 5), stores 01 and 02 with
// spaces 0101 (of 01) and 0201 (of 02).
inline void seedStock() {
    // Must run first: the UPDATE below turns A001, which seedGoods inserts, into stock goods at
    // cost 2.
    seedGoods();
    db::execute("UPDATE Sp_ItemDetail SET isJRKC='y', CbPrice=2 WHERE ItemCode='A001'");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, price, "
                "CbPrice, isJRKC, isStop, OrderID) VALUES ('01', 'B002', '毛巾', '01', 9, 5, 'y', "
                "'n', 2)");
    db::execute("INSERT INTO Sp_store (storeCode, storeName, isStop, OrderID) VALUES "
                "('01', '主仓', 'n', 1), ('02', '分仓', 'n', 2)");
    db::execute(
        "INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, StoreSpaceName, isStop, "
        "OrderID) VALUES ('01', '0101', '一号架', 'n', 1), ('02', '0201', '二号架', 'n', 2)");
}

// A stock document of kind `billNo` dated `date` (at store 01, space '' unless given; a
// transfer leaves from storeCode1/space1) with lines (item, number, price).
struct DocLine {
    QString item;
    double number;
    double price;
};

inline void addDocument(const QString& vou, const QString& billNo, const QDate& date,
                        const std::vector<DocLine>& lines, const QString& store = "01",
                        const QString& space = "", const QString& store1 = "",
                        const QString& space1 = "") {
    // The header is written before its lines, which carry the same vouCode.
    db::execute("INSERT INTO Sp_mio (vouCode, bill_no, vouDate, storeCode, StoreSpaceCode, "
                "storeCode1, StoreSpaceCode1, CreateUser) VALUES (:v, :b, :d, :s, :p, :s1, :p1, "
                "'admin')",
                {{"v", vou},
                 {"b", billNo},
                 {"d", db::toDbDate(date)},
                 {"s", store},
                 {"p", space},
                 {"s1", store1},
                 {"p1", space1}});
    // payMoney is the line's number times its price; e.g. 3 at price 2 stores 6.
    for (const auto& l : lines)
        db::execute("INSERT INTO Sp_mioDetail (vouCode, ItemCode, price, number, payMoney) VALUES "
                    "(:v, :i, :p, :n, :m)",
                    {{"v", vou},
                     {"i", l.item},
                     {"p", l.price},
                     {"n", l.number},
                     {"m", l.number * l.price}});
}

// With no stock row, all fields stay 0 and `exists` stays false.
struct StockState {
    double number = 0;
    double money = 0;
    double price = 0;
    bool exists = false;
};

inline StockState stockOf(const QString& item, const QString& store, const QString& space = "") {
    const auto r = db::firstRow("SELECT kcNumber, kcMoney, kcPrice FROM Sp_stock WHERE "
                                "ItemCode=:i AND storeCode=:s AND StoreSpaceCode=:p",
                                {{"i", item}, {"s", store}, {"p", space}});
    // A missing row returns the default state, so callers can tell "no row" from a row at zero.
    if (!r)
        return {};
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble(), true};
}

inline int journalRows() {
    // Counts every row in Sp_StockMove, whatever its item or store.
    return db::scalar("SELECT COUNT(*) FROM Sp_StockMove").toInt();
}

} // namespace vadu::test
