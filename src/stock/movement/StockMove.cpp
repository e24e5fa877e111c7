#include "stock/movement/StockMove.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/Tolerance.h"
#include "framework/numbers/TypedNumber.h"
#include "stock/rules/Cents.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace vadu::stock {

bool StockPlace::operator<(const StockPlace& o) const {
    return std::tie(store, space, item) < std::tie(o.store, o.space, o.item);
}

namespace {

double quantityOf(double v) {
    return framework::kindValue(db::ColumnKind::Quantity, v);
}

double priceOf(double v) {
    return framework::kindValue(db::ColumnKind::Price, v);
}

StockRow rowOf(const QVariant& number, const QVariant& money, const QVariant& price,
               const QVariant& inPrice) {
    return {number.toDouble(), money.toDouble(), price.toDouble(), inPrice.toDouble()};
}

// Reads the row under a lock, creating it first when missing.
StockRow lockRow(const StockPlace& p) {
    const QVariantMap key{{"i", p.item}, {"s", p.store}, {"p", p.space}};
    const QString select =
        QStringLiteral(
            "SELECT kcNumber, kcMoney, kcPrice, COALESCE(inPrice, kcPrice) FROM Sp_stock "
            "WHERE ItemCode=:i AND storeCode=:s AND StoreSpaceCode=:p") +
        db::Database::dialect().forUpdate();
    auto row = db::firstRow(select, key);
    if (!row) {
        db::execute(
            "INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
            "kcPrice, inPrice) SELECT :i, :s, :p, 0, 0, c.cost, c.cost FROM (SELECT "
            "COALESCE((SELECT CbPrice FROM Sp_ItemDetail WHERE ItemCode=:i2), 0) AS cost) c "
            "WHERE 1=1 ON CONFLICT (ItemCode, storeCode, StoreSpaceCode) DO NOTHING",
            {{"i", p.item}, {"s", p.store}, {"p", p.space}, {"i2", p.item}});
        row = db::firstRow(select, key);
        if (!row)
            throw db::DbError(QStringLiteral("库存行[%1]无法建立").arg(p.item));
    }
    return rowOf(row->value(0), row->value(1), row->value(2), row->value(3));
}

} // namespace

namespace {

// "(:i0,:s0,:p0),(:i1,:s1,:p1)..." for places [from, to) with their values in `binds`.
QString placeValues(const std::vector<StockPlace>& places, size_t from, size_t to,
                    QVariantMap& binds) {
    QStringList rows;
    for (size_t k = from; k < to; ++k) {
        const QString n = QString::number(k - from);
        rows << QStringLiteral("(:i%1,:s%1,:p%1)").arg(n);
        binds.insert(QStringLiteral("i") + n, places[k].item);
        binds.insert(QStringLiteral("s") + n, places[k].store);
        binds.insert(QStringLiteral("p") + n, places[k].space);
    }
    return rows.join(QLatin1Char(','));
}

// Reads (and on PostgreSQL locks, in key order) the existing rows of places [from, to), which
// lie in one store and space: a range of the stock table's store index.
void readRows(const std::vector<StockPlace>& places, size_t from, size_t to, LockedStockRows& out) {
    QVariantMap binds{{QStringLiteral("s"), places[from].store},
                      {QStringLiteral("p"), places[from].space}};
    QStringList items;
    for (size_t k = from; k < to; ++k) {
        items << QStringLiteral(":i%1").arg(k - from);
        binds.insert(QStringLiteral("i%1").arg(k - from), places[k].item);
    }
    db::Sql q(QStringLiteral("SELECT ItemCode, kcNumber, kcMoney, kcPrice, COALESCE(inPrice, "
                             "kcPrice) FROM Sp_stock WHERE "
                             "storeCode=:s AND StoreSpaceCode=:p AND ItemCode IN (%1) ORDER BY "
                             "storeCode, StoreSpaceCode, ItemCode")
                  .arg(items.join(QLatin1Char(','))) +
              db::Database::dialect().forUpdate());
    q.bind(binds).exec();
    while (q.next())
        out[{q.value(0).toString(), places[from].store, places[from].space}] =
            rowOf(q.value(1), q.value(2), q.value(3), q.value(4));
}

// At most this many places per statement.
constexpr size_t kPlacesPerStatement = 500;

// Reads the rows of sorted places, one statement per run of places that share store and space.
void readAll(const std::vector<StockPlace>& places, LockedStockRows& out) {
    size_t from = 0;
    while (from < places.size()) {
        size_t to = from + 1;
        while (to < places.size() && to - from < kPlacesPerStatement &&
               places[to].store == places[from].store && places[to].space == places[from].space)
            ++to;
        readRows(places, from, to, out);
        from = to;
    }
}

} // namespace

LockedStockRows lockStockRows(std::vector<StockPlace> places) {
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    LockedStockRows rows;
    readAll(places, rows);
    std::vector<StockPlace> missing;
    for (const auto& p : places)
        if (!rows.count(p))
            missing.push_back(p);
    for (size_t from = 0; from < missing.size(); from += kPlacesPerStatement) {
        const size_t to = std::min(missing.size(), from + kPlacesPerStatement);
        QVariantMap binds;
        const QString values = placeValues(missing, from, to, binds);
        db::execute(QStringLiteral("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, "
                                   "kcNumber, kcMoney, kcPrice, inPrice) SELECT v.column1, "
                                   "v.column2, v.column3, 0, 0, COALESCE(d.CbPrice, 0), "
                                   "COALESCE(d.CbPrice, 0) FROM (VALUES %1) v "
                                   "LEFT JOIN Sp_ItemDetail d ON d.ItemCode=v.column1 WHERE 1=1 "
                                   "ON CONFLICT (ItemCode, storeCode, StoreSpaceCode) DO NOTHING")
                        .arg(values),
                    binds);
    }
    readAll(missing, rows);
    for (const auto& p : missing)
        if (!rows.count(p))
            throw db::DbError(QStringLiteral("库存行[%1]无法建立").arg(p.item));
    return rows;
}

QString lastClosedMonth() {
    return db::scalar("SELECT MAX(yymm) FROM Sp_MonthClose").toString();
}

framework::Check checkMonthOpen(const QDate& date) {
    const QString last = lastClosedMonth();
    const QString month = date.toString(QStringLiteral("yyyy-MM"));
    if (!last.isEmpty() && month <= last)
        return framework::Refusal::info(QStringLiteral("[%1]已月结,不能再变动库存!").arg(month));
    return {};
}

StockMoveResult moveStock(const StockMove& m) {
    StockRow row = lockRow(m.place);
    return moveLockedStock(m, row);
}

QString countMoveKind() {
    return QStringLiteral("PD");
}

QString revaluationKind() {
    return QStringLiteral("CG");
}

StockValuation valueMove(const StockMove& m, const StockRow& row) {
    const double n0 = quantityOf(row.number);
    const double m0 = roundCents(row.money);
    const double dn = quantityOf(m.number);
    StockValuation v;
    v.number = quantityOf(n0 + dn);
    v.moveNumber = dn;
    v.inPrice = row.inPrice;
    const double after = v.number;
    double target = m0; // the row's value after the move
    double own = 0;     // the move's own value
    if (m.setsBook) {
        // A count sets the book; its counted unit cost is the last at which goods arrived.
        target = after == 0 ? 0 : roundCents(m0 + m.money.value_or(0));
        if (after > 0 && target < 0)
            target = 0;
        own = target - m0;
        if (after > 0 && dn > 0 && target > 0)
            v.inPrice = priceOf(target / after);
    } else if (dn < 0) {
        if (n0 > 0 && after > 0)
            target = m0 - roundCents(-dn * m0 / n0);
        else if (n0 > 0) // the last goods take the whole value, the rest goes below zero
            target = roundCents(after * row.inPrice);
        else // below zero the row follows its quantity at that cost, in cents
            target = m0 + roundCents(after * row.inPrice) - roundCents(n0 * row.inPrice);
        own = target - m0;
    } else if (dn > 0) {
        const double unit = m.money ? *m.money / dn : n0 > 0 ? m0 / n0 : row.inPrice;
        own = m.money ? roundCents(*m.money) : roundCents(dn * unit);
        if (n0 >= 0)
            target = m0 + own;
        else if (after > 0) // the negative units are filled, the rest is worth its own cost
            target = roundCents(own * after / dn);
        else if (after == 0)
            target = 0;
        else // the negative units left keep what they stood at
            target = roundCents(m0 * after / n0);
        if (m.money)
            v.inPrice = priceOf(unit);
    }
    v.money = roundCents(target);
    v.moveMoney = roundCents(own);
    v.revaluation = roundCents(v.money - m0 - v.moveMoney);
    v.price = after != 0 ? priceOf(v.money / after) : priceOf(v.inPrice);
    return v;
}

namespace {

void journal(const StockMove& m, const QString& kind, double number, double money) {
    db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, StoreSpaceCode, "
                "ItemCode, MoveNumber, MoveMoney, MoveUser, MoveTime) VALUES (:d, :k, :v, :s, :sp, "
                ":i, :n, :m, :u, " +
                    db::Database::dialect().currentTimestamp() + ")",
                {{"d", db::toDbDate(m.date)},
                 {"k", kind},
                 {"v", db::emptyText(m.vouCode)},
                 {"s", m.place.store},
                 {"sp", m.place.space},
                 {"i", m.place.item},
                 {"n", number},
                 {"m", money},
                 {"u", m.user}});
}

} // namespace

StockMoveResult moveLockedStock(const StockMove& m, StockRow& row) {
    // A quantity or value that is not finite or out of range would poison the row for every
    // later move (an infinite value, NULL from NaN): refused before anything is written.
    const bool numberOutOfRule =
        !framework::numberRefusal(m.number, framework::quantityRule({})).isEmpty();
    const bool moneyOutOfRule =
        m.money && !framework::numberRefusal(*m.money, framework::moneyRule({})).isEmpty();
    if (numberOutOfRule || moneyOutOfRule)
        throw framework::Refused(
            QStringLiteral("项目[%1]的数量或金额无效,不能变动库存!").arg(m.place.item));
    const StockValuation v = valueMove(m, row);
    // The row moves by the journal's quantity and cents, summed in the statement to the kinds'
    // decimals: the journal's sums stay the row.
    static const QString update =
        QStringLiteral("UPDATE Sp_stock SET kcNumber = ") +
        db::kindAdded(db::ColumnKind::Quantity, QStringLiteral("kcNumber"), QStringLiteral(":dn")) +
        QStringLiteral(", kcMoney = ") +
        db::centsAdded(QStringLiteral("kcMoney"), QStringLiteral(":dm")) +
        QStringLiteral(", kcPrice = :p, inPrice = :ip WHERE ItemCode=:i AND storeCode=:s AND "
                       "StoreSpaceCode=:sp");
    const int n = db::execute(update, {{"dn", v.moveNumber},
                                       {"dm", roundCents(v.moveMoney + v.revaluation)},
                                       {"p", v.price},
                                       {"ip", v.inPrice},
                                       {"i", m.place.item},
                                       {"s", m.place.store},
                                       {"sp", m.place.space}});
    if (n != 1)
        throw db::DbError(QStringLiteral("库存行[%1]更新失败").arg(m.place.item));
    journal(m, m.kind, v.moveNumber, v.moveMoney);
    if (v.revaluation != 0)
        journal(m, revaluationKind(), 0, v.revaluation);
    // Read after the journal insert: a close running meanwhile holds the journal until it
    // commits, so its month is seen here.
    if (!m.monthSeenOpen)
        framework::recheck(checkMonthOpen(m.date));
    row = {v.number, v.money, v.price, v.inPrice};
    StockMoveResult r;
    r.kcNumber = v.number;
    r.kcMoney = v.money;
    r.kcPrice = v.price;
    r.movedMoney = v.moveMoney;
    r.revaluedMoney = v.revaluation;
    return r;
}

} // namespace vadu::stock
