#include "stock/movement/StockMove.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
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

double snapZero(double v) {
    return std::abs(v) < framework::kNumberTolerance ? 0.0 : v;
}

// Reads the row under a lock, creating it first when missing.
StockRow lockRow(const StockPlace& p) {
    const QVariantMap key{{"i", p.item}, {"s", p.store}, {"p", p.space}};
    const QString select =
        QStringLiteral("SELECT kcNumber, kcMoney, kcPrice FROM Sp_stock "
                       "WHERE ItemCode=:i AND storeCode=:s AND StoreSpaceCode=:p") +
        db::Database::dialect().forUpdate();
    auto row = db::firstRow(select, key);
    if (!row) {
        db::execute(
            "INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
            "kcPrice) SELECT :i, :s, :p, 0, 0, COALESCE((SELECT CbPrice FROM Sp_ItemDetail "
            "WHERE ItemCode=:i2), 0) WHERE 1=1 ON CONFLICT (ItemCode, storeCode, StoreSpaceCode) "
            "DO NOTHING",
            {{"i", p.item}, {"s", p.store}, {"p", p.space}, {"i2", p.item}});
        row = db::firstRow(select, key);
        if (!row)
            throw db::DbError(QStringLiteral("库存行[%1]无法建立").arg(p.item));
    }
    return {row->value(0).toDouble(), row->value(1).toDouble(), row->value(2).toDouble()};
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
    db::Sql q(QStringLiteral("SELECT ItemCode, kcNumber, kcMoney, kcPrice FROM Sp_stock WHERE "
                             "storeCode=:s AND StoreSpaceCode=:p AND ItemCode IN (%1) ORDER BY "
                             "storeCode, StoreSpaceCode, ItemCode")
                  .arg(items.join(QLatin1Char(','))) +
              db::Database::dialect().forUpdate());
    q.bind(binds).exec();
    while (q.next())
        out[{q.value(0).toString(), places[from].store, places[from].space}] = {
            q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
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
                                   "kcNumber, kcMoney, kcPrice) SELECT v.column1, v.column2, "
                                   "v.column3, 0, 0, COALESCE(d.CbPrice, 0) FROM (VALUES %1) v "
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
    const double number = snapZero(m.number);
    double moved = 0;
    const double after = snapZero(row.number + number);
    if (m.money)
        moved = roundCents(*m.money);
    else if (number < 0 && after == 0)
        moved = -row.money; // the last goods take the whole value
    else
        moved = roundCents(number * row.price);

    // Above zero the row takes the move's value and its unit cost follows; at or below zero
    // the row is worth its quantity at the kept unit cost, so that no goods are worth nothing,
    // and the move's own value gives way to that. Either way the row and the journal change by
    // the same quantity and the same cents.
    StockMoveResult r;
    r.kcNumber = after;
    r.kcPrice = row.price;
    const double target = after > 0 ? row.money + moved : after * row.price;
    const double bookNumber = after - row.number;
    const double bookMoney = roundCents(roundCents(target) - row.money);
    r.kcMoney = roundCents(row.money + bookMoney);
    r.movedMoney = bookMoney;
    if (after > 0)
        r.kcPrice = roundCents(r.kcMoney / after);
    // The value moves by the difference, summed in the statement to whole cents.
    static const QString update =
        QStringLiteral("UPDATE Sp_stock SET kcNumber = kcNumber + :dn, kcMoney = ") +
        db::centsAdded(QStringLiteral("kcMoney"), QStringLiteral(":dm")) +
        QStringLiteral(", kcPrice = :p WHERE ItemCode=:i AND storeCode=:s AND StoreSpaceCode=:sp");
    const int n = db::execute(update, {{"dn", bookNumber},
                                       {"dm", bookMoney},
                                       {"p", r.kcPrice},
                                       {"i", m.place.item},
                                       {"s", m.place.store},
                                       {"sp", m.place.space}});
    if (n != 1)
        throw db::DbError(QStringLiteral("库存行[%1]更新失败").arg(m.place.item));

    db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, StoreSpaceCode, "
                "ItemCode, MoveNumber, MoveMoney, MoveUser, MoveTime) VALUES (:d, :k, :v, :s, :sp, "
                ":i, :n, :m, :u, " +
                    db::Database::dialect().currentTimestamp() + ")",
                {{"d", db::toDbDate(m.date)},
                 {"k", m.kind},
                 {"v", db::emptyText(m.vouCode)},
                 {"s", m.place.store},
                 {"sp", m.place.space},
                 {"i", m.place.item},
                 {"n", bookNumber},
                 {"m", bookMoney},
                 {"u", m.user}});
    // Read after the journal insert: a close running meanwhile holds the journal until it
    // commits, so its month is seen here.
    if (!m.monthSeenOpen)
        framework::recheck(checkMonthOpen(m.date));
    row = {r.kcNumber, r.kcMoney, r.kcPrice};
    return r;
}

} // namespace vadu::stock
