#include "orderdesk/checkout/BillStock.h"

#include "db/Sql.h"
#include "stock/movement/StockMove.h"

#include <vector>

namespace vadu::orderdesk {

namespace {

struct StockLine {
    QString bill;
    stock::StockPlace place;
    double number = 0;
};

} // namespace

QString pro_ItemXDAlterStock(const CheckoutScope& scope, const QString& machineName,
                             const QString& userId, const QDate& date) {
    const auto config = db::firstRow(QStringLiteral("SELECT storeCode, StoreSpaceCode FROM "
                                                    "Sys_LocalConfig WHERE MC_NM = :m"),
                                     {{"m", machineName}});
    const QString store =
        config ? config->value(QStringLiteral("storeCode")).toString() : QString();
    const QString space =
        config ? config->value(QStringLiteral("StoreSpaceCode")).toString() : QString();

    std::vector<StockLine> lines;
    {
        db::Sql q(QStringLiteral("SELECT a.vouCode, a.ItemCode, a.number FROM SY_OrderDetail a "
                                 "JOIN Sp_ItemDetail b ON b.ItemCode = a.ItemCode WHERE "
                                 "a.isCancel = 'n' AND a.isCheckOut = 'n' AND "
                                 "COALESCE(b.isJRKC, 'n') = 'y'") +
                  scopeCondition(scope, QStringLiteral("a.vouCode")) +
                  QStringLiteral(" ORDER BY a.kvouCode"));
        q.bind(scopeBinds(scope)).exec();
        while (q.next())
            lines.push_back({q.value(QStringLiteral("vouCode")).toString(),
                             {q.value(QStringLiteral("ItemCode")).toString(), store, space},
                             q.value(QStringLiteral("number")).toDouble()});
    }
    if (lines.empty())
        return QStringLiteral("OK");

    std::vector<stock::StockPlace> places;
    for (const StockLine& l : lines) {
        if (!db::exists(QStringLiteral("SELECT 1 FROM Sp_stock WHERE ItemCode = :i AND "
                                       "storeCode = :s AND StoreSpaceCode = :sp"),
                        {{"i", l.place.item}, {"s", store}, {"sp", space}}))
            return QStringLiteral("项目[%1]在本机仓库无库存记录!").arg(l.place.item);
        places.push_back(l.place);
    }
    try {
        stock::LockedStockRows rows = stock::lockStockRows(places);
        bool monthSeenOpen = false;
        for (const StockLine& l : lines) {
            stock::StockMove move;
            move.date = date;
            move.kind = QStringLiteral("XS");
            move.vouCode = l.bill;
            move.place = l.place;
            move.number = -l.number;
            move.user = userId;
            move.monthSeenOpen = monthSeenOpen;
            stock::moveLockedStock(move, rows[l.place]);
            monthSeenOpen = true;
        }
    } catch (const stock::StockRefusal& refusal) {
        return refusal.text();
    }
    return QStringLiteral("OK");
}

} // namespace vadu::orderdesk
