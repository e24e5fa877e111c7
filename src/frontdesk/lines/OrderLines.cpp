#include "frontdesk/lines/OrderLines.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/venues/TextValue.h"
#include "stock/GoodsPricing.h"

#include <QSqlRecord>
#include <vector>

namespace vadu::frontdesk {

namespace {

QString text(const QSqlRecord& r, const char* field) {
    return r.value(QLatin1String(field)).toString().trimmed();
}

struct NewLine {
    QString ItemCode, UnitCode, Status = QStringLiteral("0");
    double number = 1, Itemprice = 0, price = 0, CbPrice = 0;
    QDateTime BegDateTime; // timed lines only
};

QString postLine(const LineContext& ctx, const NewLine& l) {
    const QString kvouCode = GetNextBillNo(QStringLiteral("XD"));
    db::execute(
        QStringLiteral(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
            "Itemprice, price, CbPrice, Discount, Status, BegDateTime, isGive, GiveNum, "
            "isCancel, isCheckOut, ChangDiCode, SalePnl, PeiLPnl, TcMoney, Memo, MC_NM, "
            "BanCiCode, CreateUser, CreateDateTime) VALUES (:k, :v, :i, :u, :n, :ip, :p, :cb, "
            "1, :s, :beg, 'n', 0, 'n', 'n', :cd, '', '', 0, '', :mc, :shift, :user, :now)"),
        {{"k", kvouCode},
         {"v", ctx.vouCode},
         {"i", l.ItemCode},
         {"u", l.UnitCode},
         {"n", l.number},
         {"ip", l.Itemprice},
         {"p", l.price},
         {"cb", l.CbPrice},
         {"s", l.Status},
         {"beg", l.BegDateTime.isValid() ? db::toDbDateTime(l.BegDateTime) : QVariant()},
         {"cd", textValue(ctx.ChangDiCode)},
         {"mc", textValue(ctx.machineName)},
         {"shift", textValue(ctx.shiftCode)},
         {"user", textValue(ctx.userId)},
         {"now", db::toDbDateTime(ctx.now)}});
    return kvouCode;
}

// The item when it may be ordered (not stopped; with `stocked` also a stock row of the
// workstation's store and store space).
std::optional<QSqlRecord> orderableItem(const LineContext& ctx, const QString& itemCode,
                                        bool stocked) {
    if (!stocked)
        return db::firstRow(QStringLiteral("SELECT ItemCode, UnitCode, price, CbPrice, "
                                           "isSpecialPrice, isChangDi, isBinding FROM "
                                           "Sp_ItemDetail WHERE ItemCode = :c AND "
                                           "COALESCE(isStop, 'n') = 'n'"),
                            {{"c", itemCode}});
    return db::firstRow(
        QStringLiteral("SELECT a.ItemCode, a.UnitCode, a.price, a.CbPrice, a.isSpecialPrice, "
                       "a.isChangDi, a.isBinding FROM Sp_ItemDetail a JOIN Sp_stock d ON "
                       "d.ItemCode = a.ItemCode AND d.storeCode = :s AND d.StoreSpaceCode = :sp "
                       "WHERE a.ItemCode = :c AND COALESCE(a.isStop, 'n') = 'n'"),
        {{"c", itemCode}, {"s", textValue(ctx.storeCode)}, {"sp", textValue(ctx.StoreSpaceCode)}});
}

QString addPricedLine(const LineContext& ctx, const QString& itemCode, double quantity,
                      bool stocked) {
    const auto item = orderableItem(ctx, itemCode.trimmed(), stocked);
    if (!item)
        return {};
    NewLine l;
    l.ItemCode = text(*item, "ItemCode");
    l.UnitCode = text(*item, "UnitCode");
    l.number = quantity;
    l.Itemprice = l.price = item->value(QStringLiteral("price")).toDouble();
    l.CbPrice = item->value(QStringLiteral("CbPrice")).toDouble();
    // The special price replaces the charged price only; Itemprice keeps the list price so
    // the difference shows as a price change.
    if (text(*item, "isSpecialPrice") == QLatin1String("y"))
        if (const auto special = FindSpecialPrice(l.ItemCode, ctx.now))
            l.price = *special;
    if (ctx.takeVenue && !ctx.ChangDiCode.isEmpty() &&
        text(*item, "isChangDi") == QLatin1String("y"))
        db::execute(QStringLiteral("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v "
                                   "WHERE ChangDiCode = :c"),
                    {{"v", ctx.vouCode}, {"c", ctx.ChangDiCode}});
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

QString AddVenueItemLine(const LineContext& ctx, const QString& itemCode) {
    const auto item = orderableItem(ctx, itemCode.trimmed(), false);
    if (!item)
        return {};
    NewLine l;
    l.ItemCode = text(*item, "ItemCode");
    l.UnitCode = text(*item, "UnitCode");
    l.Status = QStringLiteral("1");
    l.BegDateTime = ctx.now;
    return postLine(ctx, l);
}

int AddBoundItems(const LineContext& ctx, const QString& itemCode) {
    struct Bound {
        QString code;
        double number;
        bool timed, stocked;
    };
    std::vector<Bound> bound;
    {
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
    int added = 0;
    for (const Bound& b : bound) {
        if (b.timed)
            continue;
        const QString k = b.stocked ? AddStockItemLine(ctx, b.code, b.number)
                                    : AddItemLine(ctx, b.code, b.number);
        if (!k.isEmpty())
            ++added;
    }
    return added;
}

} // namespace vadu::frontdesk
