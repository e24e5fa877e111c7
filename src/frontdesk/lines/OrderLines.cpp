/*
 * Writes new order lines into SY_OrderDetail. A priced line takes the list price, possibly a
 * special price, and a checked quantity and amount; a timed line has zero prices, Status "1" and a
 * start time of now. Both kinds look up an orderable item, settle the line's venue through
 * lineVenue and write through postLine, which gives the line an "XD" number. AddDispatchedItemLine
 * picks the kind from the item's flags, and AddBoundItems adds an item's bound items as given
 * lines. An item that is not found or not orderable yields an empty line number rather than a
 * refusal.
 */
#include "frontdesk/lines/OrderLines.h"

#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/numbers/Money.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/billlock/DeskOutcome.h"
#include "stock/GoodsPricing.h"

#include <QSqlRecord>
#include <vector>

namespace vadu::frontdesk {

namespace {

QString text(const QSqlRecord& r, const char* field) {
    return r.value(QLatin1String(field)).toString().trimmed();
}

// A null or differently cased value reads as not yes, because only an exact "y" after trimming
// counts.
bool isYes(const QSqlRecord& r, const char* field) {
    return text(r, field) == QLatin1String("y");
}

struct NewLine {
    // Status "0" marks a priced line; timed lines set "1".
    QString ItemCode, UnitCode, Status = QStringLiteral("0"), ChangDiCode;
    double number = 1, Itemprice = 0, price = 0, CbPrice = 0;
    QDateTime BegDateTime; // timed lines only
};

QString postLine(const LineContext& ctx, const NewLine& l) {
    // The line number is taken for the date of ctx.now, the same instant stored as CreateDateTime.
    const QString kvouCode = GetNextBillNo(QStringLiteral("XD"), ctx.now.date());
    // Discount is written as 1, and MoneyTotal is price times number rounded to cents. For a bound
    // line, isGive is "y", GiveNum equals the quantity and the giving user and time are set;
    // otherwise these are "n", 0 and nulls. BegDateTime is null unless the line is timed.
    db::execute(
        QStringLiteral(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
            "Itemprice, price, CbPrice, Discount, MoneyTotal, Status, BegDateTime, isGive, "
            "GiveNum, GiveUser, GiveDateTime, isCancel, isCheckOut, ChangDiCode, SalePnl, "
            "PeiLPnl, TcMoney, Memo, MC_NM, BanCiCode, CreateUser, CreateDateTime) VALUES (:k, "
            ":v, :i, :u, :n, :ip, :p, :cb, 1, :mt, :s, :beg, :g, :gn, :gu, :gt, 'n', 'n', :cd, "
            "'', '', 0, '', :mc, :shift, :user, :now)"),
        {{"k", kvouCode},
         {"v", ctx.vouCode},
         {"i", l.ItemCode},
         {"u", l.UnitCode},
         {"n", l.number},
         {"ip", l.Itemprice},
         {"p", l.price},
         {"cb", l.CbPrice},
         {"mt", framework::roundCents(l.price * l.number)},
         {"s", l.Status},
         {"beg", l.BegDateTime.isValid() ? db::toDbDateTime(l.BegDateTime) : QVariant()},
         {"g", ctx.bound ? QStringLiteral("y") : QStringLiteral("n")},
         {"gn", ctx.bound ? l.number : 0.0},
         {"gu", ctx.bound ? db::trimmedText(ctx.userId) : QVariant()},
         {"gt", ctx.bound ? db::toDbDateTime(ctx.now) : QVariant()},
         {"cd", db::trimmedText(l.ChangDiCode)},
         {"mc", db::trimmedText(ctx.machineName)},
         {"shift", db::trimmedText(ctx.shiftCode)},
         {"user", db::trimmedText(ctx.userId)},
         {"now", db::toDbDateTime(ctx.now)}});
    return kvouCode;
}

// Both item queries select this one list, so the records they return have the same fields.
const char* const kItemColumns = "a.ItemCode, a.UnitCode, a.price, a.CbPrice, a.isSpecialPrice, "
                                 "a.isChangDi, a.isBinding, a.isPriceRule, a.isJRKC";

// The item when it may be ordered: isStop 'n' by plain equality (a null isStop is refused),
// with `stocked` also a stock row of the workstation's store and store space.
std::optional<QSqlRecord> orderableItem(const LineContext& ctx, const QString& itemCode,
                                        bool stocked) {
    if (!stocked)
        return db::firstRow(QStringLiteral("SELECT %1 FROM Sp_ItemDetail a WHERE a.ItemCode = "
                                           ":c AND a.isStop = 'n'")
                                .arg(QLatin1String(kItemColumns)),
                            {{"c", itemCode}});
    // The join makes an item with no stock row for the workstation's store and store space
    // unorderable, so it yields no line.
    return db::firstRow(
        QStringLiteral("SELECT %1 FROM Sp_ItemDetail a JOIN Sp_stock d ON d.ItemCode = "
                       "a.ItemCode AND d.storeCode = :s AND d.StoreSpaceCode = :sp WHERE "
                       "a.ItemCode = :c AND a.isStop = 'n'")
            .arg(QLatin1String(kItemColumns)),
        {{"c", itemCode},
         {"s", db::trimmedText(ctx.storeCode)},
         {"sp", db::trimmedText(ctx.StoreSpaceCode)}});
}

// The venue a new line of `item` carries. In the ordering dialog only an item that needs a
// venue carries the chosen one, which it takes for the bill here; at a venue opening every
// line carries the bill's venue (taken by the opening itself).
QString lineVenue(const LineContext& ctx, const QSqlRecord& item) {
    // With no venue in the context, no line carries one.
    if (ctx.ChangDiCode.isEmpty())
        return {};
    // Without takeVenue (a venue opening) every line carries the context's venue, item flags
    // aside.
    if (!ctx.takeVenue)
        return ctx.ChangDiCode;
    if (!isYes(item, "isChangDi"))
        return {};
    // The update claims the venue only from status KX or YD and must change exactly one row. Once
    // one line has set it to ZY, a second venue item ordered in the same way is refused.
    if (db::execute(QStringLiteral("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE "
                                   "ChangDiCode = :c AND Status IN ('KX', 'YD')"),
                    {{"v", ctx.vouCode}, {"c", ctx.ChangDiCode}}) != 1)
        throw framework::Refused(QStringLiteral("场地号[%1]已在使用,请查证!").arg(ctx.ChangDiCode));
    return ctx.ChangDiCode;
}

NewLine lineOf(const QSqlRecord& item) {
    NewLine l;
    l.ItemCode = text(item, "ItemCode");
    l.UnitCode = text(item, "UnitCode");
    return l;
}

QString addPricedLine(const LineContext& ctx, const QString& itemCode, double quantity,
                      bool stocked) {
    const auto item = orderableItem(ctx, itemCode.trimmed(), stocked);
    // An item that is unknown, stopped or unstocked gives an empty number and writes nothing.
    if (!item)
        return {};
    NewLine l = lineOf(*item);
    l.number = quantity;
    // Itemprice and price both start at the list price.
    l.Itemprice = l.price = item->value(QStringLiteral("price")).toDouble();
    l.CbPrice = item->value(QStringLiteral("CbPrice")).toDouble();
    // The special price replaces the charged price only; Itemprice keeps the list price so
    // the difference shows as a price change.
    if (isYes(*item, "isSpecialPrice"))
        if (const auto special = FindSpecialPrice(l.ItemCode, ctx.now))
            l.price = *special;
    // The quantity and the line's amount must fit their columns before anything is written.
    for (const QString& refusal :
         {framework::numberRefusal(quantity, framework::quantityRule(QStringLiteral("数量"))),
          framework::numberRefusal(l.price * quantity,
                                   framework::moneyRule(QStringLiteral("金额")))})
        if (!refusal.isEmpty())
            throw framework::Refused(refusal);
    // The venue is claimed only after the quantity and amount checks pass, so no venue update is
    // issued for a line that is refused.
    l.ChangDiCode = lineVenue(ctx, *item);
    return postLine(ctx, l);
}

// A line whose amount the charging rule works out at checkout: prices 0, timing from now.
QString addTimedLine(const LineContext& ctx, const QString& itemCode) {
    // Timed lines never need a stock row.
    const auto item = orderableItem(ctx, itemCode.trimmed(), false);
    if (!item)
        return {};
    NewLine l = lineOf(*item);
    // Prices stay 0 and the quantity stays 1, so no number checks are needed.
    l.Status = QStringLiteral("1");
    l.BegDateTime = ctx.now;
    l.ChangDiCode = lineVenue(ctx, *item);
    return postLine(ctx, l);
}

} // namespace

std::optional<double> FindSpecialPrice(const QString& itemCode, const QDateTime& at) {
    return stock::specialPriceFor(itemCode, at);
}

QString AddItemLine(const LineContext& ctx, const QString& itemCode, double quantity) {
    return addPricedLine(ctx, itemCode, quantity, false);
}

QString AddStockItemLine(const LineContext& ctx, const QString& itemCode, double quantity) {
    return addPricedLine(ctx, itemCode, quantity, true);
}

QString AddTimedItemLine(const LineContext& ctx, const QString& itemCode) {
    return addTimedLine(ctx, itemCode);
}

QString AddVenueItemLine(const LineContext& ctx, const QString& itemCode) {
    // Venue items are written exactly like timed items.
    return addTimedLine(ctx, itemCode);
}

QString AddDispatchedItemLine(const LineContext& ctx, const QString& itemCode, double quantity) {
    // The flags are read without the isStop condition; the chosen path then applies orderableItem
    // itself. isPriceRule takes precedence over isJRKC.
    const auto flags =
        db::firstRow(QStringLiteral("SELECT isPriceRule, isJRKC FROM Sp_ItemDetail WHERE "
                                    "ItemCode = :c"),
                     {{"c", itemCode.trimmed()}});
    if (!flags)
        return {};
    if (isYes(*flags, "isPriceRule"))
        return AddTimedItemLine(ctx, itemCode);
    if (isYes(*flags, "isJRKC"))
        return AddStockItemLine(ctx, itemCode, quantity);
    return AddItemLine(ctx, itemCode, quantity);
}

int AddBoundItems(const LineContext& ctx, const QString& itemCode, double times) {
    struct Bound {
        QString code;
        double number;
        bool timed, stocked;
    };
    std::vector<Bound> bound;
    {
        // The query sits in its own block, so all bindings are read and the query released before
        // any line is written.
        db::Sql q(QStringLiteral(
            "SELECT b.BindItemCode, b.Number, i.isPriceRule, i.isJRKC FROM Sp_ItemBinding b "
            "JOIN Sp_ItemDetail i ON i.ItemCode = b.BindItemCode WHERE b.ItemCode = :c "
            "ORDER BY b.BindItemCode"));
        q.bind(QStringLiteral("c"), itemCode.trimmed()).exec();
        while (q.next())
            bound.push_back({q.value(QStringLiteral("BindItemCode")).toString().trimmed(),
                             q.value(QStringLiteral("Number")).toDouble(),
                             q.value(QStringLiteral("isPriceRule")).toString() == "y",
                             q.value(QStringLiteral("isJRKC")).toString() == "y"});
    }
    // Setting bound makes postLine write each of these lines as given.
    LineContext gifts = ctx;
    gifts.bound = true;
    // At a venue opening (takeVenue false) the bound lines keep the bill's venue.
    if (gifts.takeVenue)
        gifts.ChangDiCode.clear(); // the chosen venue belongs to the ordered item's line
    int added = 0;
    for (const Bound& b : bound) {
        // Bound timed items are skipped and never added.
        if (b.timed)
            continue;
        // For example, a binding Number of 2 with times 3 gives a quantity of 6.
        const double quantity = b.number * times;
        const QString k = b.stocked ? AddStockItemLine(gifts, b.code, quantity)
                                    : AddItemLine(gifts, b.code, quantity);
        // Only lines actually written are counted; bound items that are not orderable are passed
        // over silently.
        if (!k.isEmpty())
            ++added;
    }
    return added;
}

} // namespace vadu::frontdesk
