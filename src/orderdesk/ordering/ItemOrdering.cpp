/*
 * Adds one ordered item as a line of an open bill, and provides helpers the ordering dialog uses
 * around that. OrderItem runs in frontdesk::runDeskOperation in a fixed order: it asks the right,
 * checks the quantity, row-locks the bill through requireOpenBill, and hands a LineContext to
 * frontdesk::AddDispatchedItemLine. An empty line number is then explained by noStockRowText when
 * the item is stocked, or returned silently otherwise. Venue booking and bound items follow only
 * once a line exists. itemNeedsVenue tells the dialog to show the venue picker, and
 * ResetAutoDiscounts undoes automatic card prices in one UPDATE.
 */
#include "orderdesk/ordering/ItemOrdering.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/pickers/VenueChoiceQuery.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/lines/OrderLines.h"

#include <optional>

namespace vadu::orderdesk {

using framework::Refused;

namespace {

// The bill row is locked while the line is added, so a checkout committed meanwhile either
// comes first (and the add is refused) or waits for the add.
void requireOpenBill(const QString& vouCode) {
    // The update writes nothing new (isLock = isLock) but takes the bill's row lock. A count other
    // than 1 means the bill is missing, cancelled or checked out.
    if (db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isLock = isLock WHERE vouCode = :v "
                                   "AND isCancel = 'n' AND isCheckOut = 'n'"),
                    {{"v", vouCode}}) != 1)
        throw framework::Refused(billClosedText());
}

// "code name" of a row found by code, or the code alone when the row is gone.
QString codeAndName(const QString& sql, const QString& code) {
    // An empty name gives the code alone. For example, store "S1" named "Bar" gives "S1 Bar", and
    // a store without a name gives "S1".
    const QString name = db::scalar(sql, {{"c", code}}).toString().trimmed();
    return name.isEmpty() ? code : code + QLatin1Char(' ') + name;
}

// Why an orderable stocked item was not added: the workstation's store (and space) has no
// stock row of it. Nothing when the item is not such an item (unknown, stopped or not
// stocked items stay silent).
std::optional<QString> noStockRowText(const OrderItemInput& in) {
    const QString item = in.ItemCode.trimmed();
    // Only items that are not stopped, are stocked (isJRKC 'y') and are not billed by price rule
    // get an explanation. Every other empty result stays unexplained and is returned as is.
    if (!db::exists(QStringLiteral("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = :c AND isStop "
                                   "= 'n' AND isJRKC = 'y' AND COALESCE(isPriceRule, 'n') <> "
                                   "'y'"),
                    {{"c", item}}))
        return std::nullopt;
    const QString itemText =
        codeAndName(QStringLiteral("SELECT ItemName FROM Sp_ItemDetail WHERE ItemCode = :c"), item);
    const QString store = in.storeCode.trimmed();
    if (store.isEmpty())
        return QStringLiteral("项目[%1]计入库存,本机未设置对应仓库,不能下单!").arg(itemText);
    QString place =
        codeAndName(QStringLiteral("SELECT storeName FROM Sp_store WHERE storeCode = :c"), store);
    // A set space is appended after a slash, for example "S1 Bar/P2 Shelf"; without a space only
    // the store is named.
    const QString space = in.StoreSpaceCode.trimmed();
    if (!space.isEmpty())
        place += QLatin1Char('/') +
                 codeAndName(QStringLiteral("SELECT StoreSpaceName FROM Sp_storeSpace WHERE "
                                            "StoreSpaceCode = :c"),
                             space);
    return QStringLiteral("项目[%1]计入库存,本机对应仓库[%2]没有该项目的库存记录,不能下单!")
        .arg(itemText, place);
}

} // namespace

framework::NumberRule orderQuantityRule() {
    // Raising the minimum to 0.01 makes a quantity of 0, or anything below a cent such as 0.005,
    // fail numberRefusal.
    framework::NumberRule rule = framework::unsignedQuantityRule(QStringLiteral("数量"));
    rule.minimum = 0.01;
    return rule;
}

frontdesk::DeskOutcome OrderItem(const OrderItemInput& in) {
    return frontdesk::runDeskOperation([&]() -> QString {
        framework::askRightNow(in.right);
        // The quantity is checked before the bill is locked, so a bad number neither writes nor
        // waits on the bill row.
        if (const QString refusal = framework::numberRefusal(in.quantity, orderQuantityRule());
            !refusal.isEmpty())
            throw framework::Refused(refusal);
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
        // One timestamp serves the line, its bound items and any opened booking.
        ctx.now = Clock::now();
        const double quantity = in.quantity;
        const QString kvouCode = frontdesk::AddDispatchedItemLine(ctx, in.ItemCode, quantity);
        // An empty line number with no stock explanation is returned as is, giving an outcome with
        // an empty vouCode and nothing written.
        if (kvouCode.isEmpty())
            if (const auto why = noStockRowText(in))
                throw framework::Refused(*why);
        // A booking is opened only after a line was really written with a picked venue.
        if (!kvouCode.isEmpty() && in.openBooking && !ctx.ChangDiCode.isEmpty())
            framework::openVenueBooking(ctx.ChangDiCode, ctx.now);
        if (kvouCode.isEmpty() || !in.withBound)
            return kvouCode;
        const auto flags = db::firstRow(QStringLiteral("SELECT isBinding, isPriceRule FROM "
                                                       "Sp_ItemDetail WHERE ItemCode = :c"),
                                        {{"c", in.ItemCode.trimmed()}});
        // Bound items are added only when the item has isBinding 'y'. A price-rule (timed) item
        // passes 1 as the multiplier, since its line is always of quantity 1. Ordering 3 of a
        // plain item adds its bound items × 3; a timed item adds them × 1.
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
    // With a group number, every uncancelled bill of the group is reset; otherwise only the one
    // bill is. The same :v carries either the group number or the trimmed bill code.
    const QString bills =
        group.isEmpty() ? QStringLiteral("vouCode = :v")
                        : QStringLiteral("vouCode IN (SELECT o.vouCode FROM SY_OpenOrder o WHERE "
                                         "o.MergevouCode = :v AND o.isCancel = 'n')");
    const QString itemPrice =
        QStringLiteral("COALESCE((SELECT b.price FROM Sp_ItemDetail b WHERE b.ItemCode = "
                       "SY_OrderDetail.ItemCode), 0)");
    // Only "会员价" lines take the item's current price. The ELSE branch keeps the existing price of
    // the two card-discount memos.
    const QString newPrice =
        QStringLiteral("CASE WHEN DiscountMemo = '会员价' THEN %1 ELSE price END").arg(itemPrice);
    // The placeholders follow the argument order, not their order in the text: %1 is the new
    // price, %2 the bill scope and %3 the rounded total. MoneyTotal is therefore computed from the
    // price being set, not from the old one.
    db::execute(
        QStringLiteral("UPDATE SY_OrderDetail SET price = %1, Discount = 1, "
                       "DiscountMemo = '', MoneyTotal = %3 WHERE %2 AND "
                       "isGive = 'n' AND isCancel = 'n' AND isCheckOut = 'n' AND "
                       "DiscountMemo IN ('会员价', '卡折扣', '卡项目类型折扣') AND "
                       "EXISTS (SELECT 1 FROM Sp_ItemDetail b WHERE b.ItemCode = "
                       "SY_OrderDetail.ItemCode AND b.isDiscount = 'y')")
            .arg(newPrice, bills, db::centsOf(QStringLiteral("(%1) * number").arg(newPrice))),
        {{"v", group.isEmpty() ? vouCode.trimmed() : group}});
}

} // namespace vadu::orderdesk
