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

framework::Outcome pro_TakeStock(const QDate& date, const QString& store, const QString& user) {
    const framework::Outcome out = framework::runRefusable<framework::Outcome>([&] {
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
            throw framework::Refused(QStringLiteral("已作盘点"));
        struct Diff {
            QString item;
            double number, money;
        };
        std::vector<Diff> diffs;
        bool anyLine = false;
        db::Sql q("SELECT ItemCode, COALESCE(tkNumber,0)-COALESCE(bookKcNumber,0), "
                  "COALESCE(tkMoney,0)-COALESCE(bookKcMoney,0) FROM Sp_TakeStockDetail WHERE "
                  "tkDate=:d AND storeCode=:s AND StoreSpaceCode=:p ORDER BY ItemCode");
        q.bind("d", db::toDbDate(date)).bind("s", store).bind("p", space).exec();
        while (q.next()) {
            anyLine = true;
            const double dn = framework::kindValue(db::ColumnKind::Quantity, q.value(1).toDouble());
            const double dm = roundCents(q.value(2).toDouble());
            if (dn != 0 || dm != 0)
                diffs.push_back({q.value(0).toString(), dn, dm});
        }
        if (!anyLine)
            throw framework::Refused(QStringLiteral("请先转帐面库存!"));
        // Nothing differs from the book: a refusal without a text rolls the stamp back, and
        // the stock-take stays open without a word to the operator (done, below).
        if (diffs.empty())
            throw framework::Refused(QString());
        // The stock-take is stamped above; every line moves on its date, whose month the
        // first move finds open for all of them.
        const QString document = countDocument(date, store);
        std::vector<StockPlace> places;
        for (const auto& d : diffs)
            places.push_back({d.item, store, space});
        LockedStockRows rows = lockStockRows(places);
        bool seen = false;
        for (const auto& d : diffs) {
            const StockPlace place{d.item, store, space};
            moveLockedStock({date, countMoveKind(), document, place, d.number, d.money, user, seen},
                            rows[place]);
            seen = true;
        }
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
