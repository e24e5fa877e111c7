#include "orderdesk/ordering/ItemOrdering.h"

#include "db/Sql.h"
#include "framework/Clock.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/lines/OrderLines.h"

namespace vadu::orderdesk {

using frontdesk::DeskRefusal;

namespace {

// The bill row is locked while the line is added, so a checkout committed meanwhile either
// comes first (and the add is refused) or waits for the add.
void requireOpenBill(const QString& vouCode) {
    if (db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isLock = isLock WHERE vouCode = :v "
                                   "AND isCancel = 'n' AND isCheckOut = 'n'"),
                    {{"v", vouCode}}) != 1)
        throw DeskRefusal(frontdesk::billClosedText());
}

} // namespace

frontdesk::DeskOutcome OrderItem(const OrderItemInput& in) {
    return frontdesk::runDeskOperation([&]() -> QString {
        requireOpenBill(in.vouCode);
        frontdesk::LineContext ctx;
        ctx.vouCode = in.vouCode;
        ctx.ChangDiCode = in.ChangDiCode.trimmed();
        ctx.takeVenue = true;
        ctx.storeCode = in.storeCode;
        ctx.StoreSpaceCode = in.StoreSpaceCode;
        ctx.machineName = in.machineName;
        ctx.shiftCode = in.shiftCode;
        ctx.userId = in.userId;
        ctx.now = Clock::now();
        const double quantity = in.quantity;
        const QString kvouCode = frontdesk::AddDispatchedItemLine(ctx, in.ItemCode, quantity);
        if (kvouCode.isEmpty() || !in.withBound)
            return kvouCode;
        const auto flags = db::firstRow(QStringLiteral("SELECT isBinding, isPriceRule FROM "
                                                       "Sp_ItemDetail WHERE ItemCode = :c"),
                                        {{"c", in.ItemCode.trimmed()}});
        if (flags && flags->value(0).toString().trimmed() == QLatin1String("y")) {
            const bool timed = flags->value(1).toString().trimmed() == QLatin1String("y");
            frontdesk::AddBoundItems(ctx, in.ItemCode, timed ? 1.0 : quantity);
        }
        return kvouCode;
    });
}

bool itemNeedsVenue(const QString& itemCode) {
    return db::exists(QStringLiteral("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = :c AND "
                                     "isStop = 'n' AND isChangDi = 'y'"),
                      {{"c", itemCode.trimmed()}});
}

void ResetAutoDiscounts(const QString& vouCode, const QString& mergevouCode) {
    const QString group = mergevouCode.trimmed();
    const QString bills =
        group.isEmpty() ? QStringLiteral("vouCode = :v")
                        : QStringLiteral("vouCode IN (SELECT o.vouCode FROM SY_OpenOrder o WHERE "
                                         "o.MergevouCode = :v AND o.isCancel = 'n')");
    const QString itemPrice =
        QStringLiteral("COALESCE((SELECT b.price FROM Sp_ItemDetail b WHERE b.ItemCode = "
                       "SY_OrderDetail.ItemCode), 0)");
    const QString newPrice =
        QStringLiteral("CASE WHEN DiscountMemo = '会员价' THEN %1 ELSE price END").arg(itemPrice);
    db::execute(QStringLiteral("UPDATE SY_OrderDetail SET price = %1, Discount = 1, "
                               "DiscountMemo = '', MoneyTotal = (%1) * number WHERE %2 AND "
                               "isGive = 'n' AND isCancel = 'n' AND isCheckOut = 'n' AND "
                               "DiscountMemo IN ('会员价', '卡折扣', '卡项目类型折扣') AND "
                               "EXISTS (SELECT 1 FROM Sp_ItemDetail b WHERE b.ItemCode = "
                               "SY_OrderDetail.ItemCode AND b.isDiscount = 'y')")
                    .arg(newPrice, bills),
                {{"v", group.isEmpty() ? vouCode.trimmed() : group}});
}

} // namespace vadu::orderdesk
