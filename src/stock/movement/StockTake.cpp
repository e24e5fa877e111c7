#include "stock/movement/StockTake.h"

#include "db/Database.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/numbers/KindFormat.h"
#include "stock/movement/StockMove.h"
#include "stock/rules/Cents.h"

#include <vector>

namespace vadu::stock {

namespace {

QString countDocument(const QDate& date, const QString& store) {
    return QStringLiteral("PD") + date.toString(QStringLiteral("yyyyMMdd")) + store;
}

double countQuantity(double v) {
    return framework::kindValue(db::ColumnKind::Quantity, v);
}

// One line of a stock-take: the book as fetched at 转帐面库存 and what was counted.
struct CountLine {
    QString item;
    double bookNumber = 0;
    double bookMoney = 0;
    double countedNumber = 0;
    double countedMoney = 0;

    double numberChange() const { return countQuantity(countedNumber - bookNumber); }
    double moneyChange() const { return roundCents(countedMoney - bookMoney); }
    bool differs() const { return numberChange() != 0 || moneyChange() != 0; }
};

// Fills in `move` for `line` on its stock row `row`, read under its lock; false when the line
// moves nothing. The quantity changes by the counted less the booked quantity. While the row
// still holds what was fetched, the count sets its value as counted. Once other desks have
// moved it, the counted value belongs to other goods than the book now holds: a gain arrives
// at the counted unit cost (the last arrival cost where no goods were counted, or counted
// worth nothing), and a loss leaves at the book's unit cost, as any goods do.
bool countMove(const CountLine& line, const StockRow& row, StockMove& move) {
    const double dn = line.numberChange();
    const bool unmoved = countQuantity(row.number) == countQuantity(line.bookNumber) &&
                         roundCents(row.money) == roundCents(line.bookMoney);
    move.number = dn;
    if (unmoved) {
        move.money = line.moneyChange();
        move.setsBook = true;
        return true;
    }
    if (dn > 0) {
        const bool counted = line.countedNumber > 0 && line.countedMoney > 0;
        const double unit = counted ? line.countedMoney / line.countedNumber : row.inPrice;
        move.money = roundCents(dn * unit);
        return true;
    }
    return dn < 0;
}

} // namespace

void pro_GetBookStock(const QDate& date, const QString& store, const QString& space,
                      const QString& item) {
    const QVariantMap binds{{"d", db::toDbDate(date)}, {"s", store}, {"p", space}};
    QString sql = QStringLiteral(
        "INSERT INTO Sp_TakeStockDetail (tkDate, storeCode, StoreSpaceCode, ItemCode, "
        "bookKcNumber, bookKcMoney, tkNumber, tkMoney) "
        "SELECT :d, :s, :p, a.ItemCode, a.kcNumber, a.kcMoney, a.kcNumber, a.kcMoney "
        "FROM Sp_stock a JOIN Sp_ItemDetail b ON b.ItemCode=a.ItemCode AND "
        "COALESCE(b.isJRKC,'n')='y' WHERE a.storeCode=:s2 AND a.StoreSpaceCode=:p2");
    QVariantMap all = binds;
    all.insert("s2", store);
    all.insert("p2", space);
    if (!item.isEmpty()) {
        sql += QStringLiteral(" AND a.ItemCode=:i");
        all.insert("i", item);
    }
    sql +=
        QStringLiteral(" ON CONFLICT (tkDate, storeCode, StoreSpaceCode, ItemCode) DO UPDATE SET "
                       "bookKcNumber=excluded.bookKcNumber, bookKcMoney=excluded.bookKcMoney");
    db::execute(sql, all);
    if (!item.isEmpty()) {
        db::execute("INSERT INTO Sp_TakeStockDetail (tkDate, storeCode, StoreSpaceCode, ItemCode, "
                    "bookKcNumber, bookKcMoney, tkNumber, tkMoney) SELECT :d, :s, :p, ItemCode, 0, "
                    "0, 0, 0 FROM Sp_ItemDetail WHERE ItemCode=:i AND COALESCE(isJRKC,'n')='y' "
                    "ON CONFLICT (tkDate, storeCode, StoreSpaceCode, ItemCode) DO NOTHING",
                    {{"d", db::toDbDate(date)}, {"s", store}, {"p", space}, {"i", item}});
    }
}

QString stockTakeCountedText() {
    return QStringLiteral("已作盘点");
}

bool isStockTakeCounted(const QDate& date, const QString& store) {
    return db::exists("SELECT 1 FROM Sp_TakeStock WHERE tkDate=:d AND storeCode=:s AND "
                      "COALESCE(shUser,'')<>''",
                      {{"d", db::toDbDate(date)}, {"s", store}});
}

void holdOpenStockTake(const QDate& date, const QString& store) {
    db::execute("UPDATE Sp_TakeStock SET shUser=shUser WHERE tkDate=:d AND storeCode=:s",
                {{"d", db::toDbDate(date)}, {"s", store}});
    if (isStockTakeCounted(date, store))
        throw framework::Refused(framework::Refusal::warning(stockTakeCountedText()));
}

framework::Outcome pro_TakeStock(const QDate& date, const QString& store, const QString& user,
                                 const framework::WriteRight& right) {
    const framework::Outcome out = framework::runRefusable<framework::Outcome>([&] {
        framework::askRightNow(right);
        const auto head =
            db::firstRow("SELECT StoreSpaceCode FROM Sp_TakeStock WHERE tkDate=:d AND storeCode=:s",
                         {{"d", db::toDbDate(date)}, {"s", store}});
        if (!head)
            throw framework::Refused(QStringLiteral("[%1->%2]不存在,请查证!")
                                         .arg(date.toString(QStringLiteral("yyyy-MM-dd")), store));
        const QString space = head->value(0).toString();
        // Taking the stock-take first: a second workstation posting it waits, then is
        // refused.
        if (db::execute("UPDATE Sp_TakeStock SET shUser=:u, shdate=" +
                            db::Database::dialect().currentTimestamp() +
                            " WHERE tkDate=:d AND storeCode=:s AND COALESCE(shUser,'')=''",
                        {{"u", user}, {"d", db::toDbDate(date)}, {"s", store}}) != 1)
            throw framework::Refused(stockTakeCountedText());
        std::vector<CountLine> lines;
        bool anyLine = false;
        db::Sql q("SELECT ItemCode, COALESCE(bookKcNumber,0), COALESCE(bookKcMoney,0), "
                  "COALESCE(tkNumber,0), COALESCE(tkMoney,0) FROM Sp_TakeStockDetail WHERE "
                  "tkDate=:d AND storeCode=:s AND StoreSpaceCode=:p ORDER BY ItemCode");
        q.bind("d", db::toDbDate(date)).bind("s", store).bind("p", space).exec();
        while (q.next()) {
            anyLine = true;
            const CountLine line{q.value(0).toString(), q.value(1).toDouble(),
                                 q.value(2).toDouble(), q.value(3).toDouble(),
                                 q.value(4).toDouble()};
            if (line.differs())
                lines.push_back(line);
        }
        if (!anyLine)
            throw framework::Refused(QStringLiteral("请先转帐面库存!"));
        // Nothing differs from the book: a refusal without a text rolls the stamp back, and
        // the stock-take stays open without a word to the operator (done, below).
        if (lines.empty())
            throw framework::Refused(QString());
        // The stock-take is stamped above; every line moves on its date, whose month the
        // first move finds open for all of them.
        const QString document = countDocument(date, store);
        std::vector<StockPlace> places;
        for (const auto& line : lines)
            places.push_back({line.item, store, space});
        // Whether a book moved since it was fetched is decided on the rows as read under
        // their locks: no other desk can move them until this count commits.
        LockedStockRows rows = lockStockRows(places);
        bool seen = false;
        for (const auto& line : lines) {
            const StockPlace place{line.item, store, space};
            StockRow& row = rows[place];
            StockMove move{date, countMoveKind(), document, place, 0, {}, user, seen};
            if (!countMove(line, row, move))
                continue;
            moveLockedStock(move, row);
            seen = true;
        }
        // Only value differences on moved books: nothing moved, but the count is still dated
        // in its month.
        if (!seen)
            framework::recheck(checkMonthOpen(date));
        pro_GetBookStock(date, store, space, {});
        return framework::Outcome{};
    });
    if (out.refused() && out.refusalText().isEmpty())
        return {};
    return out;
}

double suggestedCountValue(double bookNumber, double bookMoney, double lastCost, double counted) {
    const double unit = bookNumber > 0 ? bookMoney / bookNumber : lastCost;
    return roundCents(counted * unit);
}

QString pro_JFTakeStock(const QDate& date, const QString& store, const QString& space,
                        const QString& item, double number, double /*value*/, const QString& user) {
    try {
        moveStock({date, QStringLiteral("JF"), QString(), {item, store, space}, -number, {}, user});
        return QStringLiteral("OK");
    } catch (const framework::Refused& r) {
        return r.text();
    }
}

} // namespace vadu::stock
