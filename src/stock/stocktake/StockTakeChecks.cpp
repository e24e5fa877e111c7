/*
 * Checks a stock-take header and returns the first refusal in this order: date, store entered,
 * store existing, space within that store, and one stock-take per date and store. Database lookups
 * run only once the typed fields pass.
 */
#include "stock/stocktake/StockTakeChecks.h"

#include "db/Dialect.h"
#include "db/Sql.h"

namespace vadu::stock {

using framework::Refusal;

framework::Check checkStockTake(const StockTakeInput& in) {
    if (!in.date.isValid())
        return Refusal::info(QStringLiteral("请输入盘点日期!"), QStringLiteral("tkDate"));
    if (in.store.isEmpty())
        return Refusal::info(QStringLiteral("请输入仓库编码!"), QStringLiteral("storeCode"));
    if (!db::exists("SELECT storeCode FROM Sp_store WHERE storeCode=:s", {{"s", in.store}}))
        return Refusal::error(QStringLiteral("仓库编码[%1]不存在,请查证!").arg(in.store),
                              QStringLiteral("storeCode"));
    // An empty space skips the lookup; a given space must belong to the chosen store, not merely
    // exist.
    if (!in.space.isEmpty() &&
        !db::exists("SELECT StoreSpaceCode FROM Sp_storeSpace WHERE StoreSpaceCode=:p AND "
                    "storeCode=:s",
                    {{"p", in.space}, {"s", in.store}}))
        return Refusal::error(QStringLiteral("仓位编码[%1]不存在,请查证!").arg(in.space),
                              QStringLiteral("StoreSpaceCode"));
    // The duplicate lookup runs only for a new header or a changed date or store. Re-saving an
    // unchanged header is then not refused by its own row.
    const bool moved = in.inserting || in.date != in.oldDate || in.store != in.oldStore;
    if (moved && db::exists("SELECT storeCode FROM Sp_TakeStock WHERE tkDate=:d AND storeCode=:s",
                            {{"d", db::toDbDate(in.date)}, {"s", in.store}}))
        return Refusal::error(QStringLiteral("[%1->%2]不能建立重复数据,请查证!")
                                  .arg(in.date.toString(QStringLiteral("yyyy-MM-dd")), in.store));
    return std::nullopt;
}

} // namespace vadu::stock
