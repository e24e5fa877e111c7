/*
 * Takes stock off for the order lines in the scope: one read collects each open stocked line with
 * the workstation's store and store space and whether a stock row exists there. The first line
 * without a stock row refuses the whole call before anything is locked or written. Otherwise all
 * the touched stock rows are locked in one call, and one negative sale move is posted per line, in
 * kvouCode order.
 */
#include "orderdesk/checkout/BillStock.h"

#include "db/Sql.h"
#include "framework/refusal/Refusal.h"
#include "stock/movement/StockMove.h"

#include <vector>

namespace vadu::orderdesk {

namespace {

// One line to take off stock: its bill number, the item/store/space place, and the line's
// quantity.
struct StockLine {
    QString bill;
    stock::StockPlace place;
    double number = 0;
};

} // namespace

void pro_ItemXDAlterStock(const CheckoutScope& scope, const QString& machineName,
                          const QString& userId, const QDate& date) {
    // The stocked lines with the workstation's store and whether it has a stock row of the
    // item, in one read.
    std::vector<StockLine> lines;
    QString missing;
    {
        QVariantMap binds = scopeBinds(scope);
        binds.insert(QStringLiteral("mc"), machineName);
        // When the workstation has no Sys_LocalConfig row, storeCode is NULL, no stock row can
        // match, and the first line triggers the refusal.
        db::Sql q(QStringLiteral(
                      "SELECT a.vouCode, a.ItemCode, a.number, c.storeCode, "
                      "COALESCE(c.StoreSpaceCode, '') AS StoreSpaceCode, s.ItemCode AS "
                      "StockItem FROM SY_OrderDetail a JOIN Sp_ItemDetail b ON b.ItemCode = "
                      "a.ItemCode LEFT JOIN Sys_LocalConfig c ON c.MC_NM = :mc LEFT JOIN Sp_stock "
                      "s ON s.ItemCode = a.ItemCode AND s.storeCode = c.storeCode AND "
                      "s.StoreSpaceCode = COALESCE(c.StoreSpaceCode, '') WHERE a.isCancel = 'n' "
                      "AND a.isCheckOut = 'n' AND COALESCE(b.isJRKC, 'n') = 'y'") +
                  scopeCondition(scope, QStringLiteral("a.vouCode")) +
                  QStringLiteral(" ORDER BY a.kvouCode"));
        q.bind(binds).exec();
        while (q.next()) {
            const QString item = q.value(QStringLiteral("ItemCode")).toString();
            // Only the first missing item, in kvouCode order, is named in the refusal.
            if (missing.isEmpty() && q.value(QStringLiteral("StockItem")).isNull())
                missing = item;
            lines.push_back({q.value(QStringLiteral("vouCode")).toString(),
                             {item, q.value(QStringLiteral("storeCode")).toString(),
                              q.value(QStringLiteral("StoreSpaceCode")).toString()},
                             q.value(QStringLiteral("number")).toDouble()});
        }
    }
    if (!missing.isEmpty())
        throw framework::Refused(QStringLiteral("项目[%1]在本机仓库无库存记录!").arg(missing));
    // Nothing stocked in the scope: return without locking anything.
    if (lines.empty())
        return;
    std::vector<stock::StockPlace> places;
    for (const StockLine& l : lines)
        places.push_back(l.place);
    // Every place is locked before the first move, so the moves below run against rows this call
    // already holds.
    stock::LockedStockRows rows = stock::lockStockRows(places);
    bool monthSeenOpen = false;
    for (const StockLine& l : lines) {
        stock::StockMove move;
        move.date = date;
        move.kind = QStringLiteral("XS");
        move.vouCode = l.bill;
        move.place = l.place;
        // The line's quantity is negated, e.g. 2 becomes -2; the move may take stock below zero.
        move.number = -l.number;
        move.user = userId;
        move.monthSeenOpen = monthSeenOpen;
        stock::moveLockedStock(move, rows[l.place]);
        // Only the first move is sent with monthSeenOpen false; all moves share `date`, so each
        // later one reports the month as already seen open.
        monthSeenOpen = true;
    }
}

} // namespace vadu::orderdesk
