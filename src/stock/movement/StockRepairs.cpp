/*
 * Brings a kept database's stock rows in line with the valuation of stock, all inside the caller's
 * transaction. repairStockValues runs the stages in a fixed order: quantities in the sp_ tables
 * are rounded to their kind's decimals, then every stock row learns its last arrival cost, then
 * faulty rows are revalued by a revaluation journal row, and finally journalBookDifferences brings
 * the journal up to the book. Revaluation comes after rounding because its selection compares
 * kcNumber with 0 exactly.
 */
#include "stock/movement/StockRepairs.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FloatColumns.h"
#include "db/ServerTime.h"
#include "db/Sql.h"
#include "framework/numbers/KindFormat.h"
#include "stock/movement/JournalCatchUp.h"
#include "stock/movement/StockMove.h"
#include "stock/rules/Cents.h"

#include <QDate>
#include <vector>

namespace vadu::stock {

void roundStockQuantities() {
    for (const db::TableColumn& c : db::floatingColumns()) {
        // Only quantity columns of tables whose name starts with "sp_", in any letter case, are
        // touched.
        if (!c.table.startsWith(QLatin1String("sp_"), Qt::CaseInsensitive) ||
            db::ColumnKinds::instance().kindOf(c.column) != db::ColumnKind::Quantity)
            continue;
        const QString rounded = db::kindOf(db::ColumnKind::Quantity, c.column);
        // `rounded` is the column itself rounded, as an SQL expression; the WHERE writes only rows
        // whose stored value differs from it.
        db::execute(
            QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 <> %3").arg(c.table, c.column, rounded));
    }
}

namespace {

// Today, or the first day of the open month when today's month is closed.
QDate revaluationDate() {
    // The server's date is used, so every workstation arrives at the same revaluation day.
    QDate date = db::serverTimestamp().date();
    const QString last = lastClosedMonth();
    // "yyyy-MM" texts compare in calendar order, so a server date in or before the last closed
    // month moves to the first day of the month after it.
    if (!last.isEmpty() && date.toString(QStringLiteral("yyyy-MM")) <= last)
        date = QDate::fromString(last + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"))
                   .addMonths(1);
    return date;
}

void learnLastArrivalCost() {
    // Takes the unit cost of the latest move by MoveID that brought goods with a value into the
    // same item, store and space.
    const QString lastArrival = QStringLiteral(
        "(SELECT m.MoveMoney / m.MoveNumber FROM Sp_StockMove m WHERE m.ItemCode = "
        "Sp_stock.ItemCode AND m.storeCode = Sp_stock.storeCode AND m.StoreSpaceCode = "
        "Sp_stock.StoreSpaceCode AND m.MoveNumber > 0 AND m.MoveMoney > 0 ORDER BY m.MoveID "
        "DESC LIMIT 1)");
    // Every row is updated. The fallback order is the last arrival cost, then the shown unit cost
    // while above zero, then the item's cost price, then 0, all rounded to price decimals.
    db::execute(QStringLiteral("UPDATE Sp_stock SET inPrice = %1")
                    .arg(db::kindOf(db::ColumnKind::Price,
                                    QStringLiteral("COALESCE(%1, CASE WHEN kcPrice > 0 THEN "
                                                   "kcPrice END, (SELECT "
                                                   "d.CbPrice FROM Sp_ItemDetail d WHERE "
                                                   "d.ItemCode = Sp_stock.ItemCode), 0)")
                                        .arg(lastArrival))));
}

struct Faulty {
    StockPlace place;
    double number = 0;
    double money = 0;
    double inPrice = 0;
};

} // namespace

void revalueStockOffItsGoods() {
    learnLastArrivalCost();
    std::vector<Faulty> rows;
    {
        // Rows holding goods at a negative value or unit cost, and rows without goods that still
        // carry a value, in the same key order as lockStockRows; negative quantities are not
        // selected.
        db::Sql q("SELECT ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, inPrice FROM "
                  "Sp_stock WHERE (kcNumber > 0 AND (kcMoney < 0 OR kcPrice < 0)) OR (kcNumber = "
                  "0 AND kcMoney <> 0) ORDER BY storeCode, StoreSpaceCode, ItemCode");
        q.exec();
        while (q.next())
            rows.push_back({{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()},
                            q.value(3).toDouble(),
                            q.value(4).toDouble(),
                            q.value(5).toDouble()});
    }
    // Without faulty rows, no date is looked up and no journal row is written.
    if (rows.empty())
        return;
    const QDate date = revaluationDate();
    for (const Faulty& r : rows) {
        // For example, 3 units at inPrice 2.50 give a target of 7.50; with kcMoney -1.20 the
        // revaluation is 8.70, and the shown price becomes 7.50 / 3 = 2.50. With no goods the
        // target is 0, so the revaluation removes the whole value.
        const double target = r.number > 0 ? roundCents(r.number * r.inPrice) : 0;
        const double revaluation = roundCents(target - r.money);
        const double price = framework::kindValue(db::ColumnKind::Price,
                                                  r.number > 0 ? target / r.number : r.inPrice);
        const QVariantMap key{
            {"i", r.place.item}, {"s", r.place.store}, {"p", r.place.space}, {"d", revaluation}};
        QVariantMap binds = key;
        binds.insert("c", price);
        // kcMoney is raised by the revaluation through a relative update rather than being set to
        // the target, so the row's change equals the journal row below to the cent.
        db::execute(QStringLiteral("UPDATE Sp_stock SET kcMoney = %1, kcPrice = :c WHERE "
                                   "ItemCode = :i AND storeCode = :s AND StoreSpaceCode = :p")
                        .arg(db::centsAdded(QStringLiteral("kcMoney"), QStringLiteral(":d"))),
                    binds);
        binds = key;
        binds.insert("k", revaluationKind());
        binds.insert("md", db::toDbDate(date));
        // The revaluation row moves no quantity and carries the value difference, with an empty
        // document and user, so that the journal's sums follow the row.
        db::execute(QStringLiteral("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, "
                                   "storeCode, StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, "
                                   "MoveUser, MoveTime) VALUES (:md, :k, '', :s, :p, :i, 0, :d, "
                                   "'', %1)")
                        .arg(db::Database::dialect().currentTimestamp()),
                    binds);
    }
}

void repairStockValues() {
    roundStockQuantities();
    revalueStockOffItsGoods();
    journalBookDifferences();
}

} // namespace vadu::stock
