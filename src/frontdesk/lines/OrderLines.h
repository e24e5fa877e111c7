#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vadu::frontdesk {

// Where and by whom new lines of a bill are written (SY_OrderDetail).
struct LineContext {
    QString vouCode;     // the bill the lines go on
    QString ChangDiCode; // the venue every line carries (a venue bill's lines), else empty
    // The ordering dialog's venue assignment: only the line of an item that needs a venue
    // (isChangDi 'y') carries ChangDiCode, and it takes that venue for the bill ('ZY',
    // vouCode) if the venue is free or booked ('KX', 'YD'); otherwise the add is refused with
    // "场地号[x]已在使用,请查证!" (framework::Refused). Without it every line carries ChangDiCode.
    bool takeVenue = false;
    // Lines of items bound to an item are gifts: isGive 'y', GiveNum the quantity, GiveUser
    // the ordering user, no reason.
    bool bound = false;
    QString storeCode, StoreSpaceCode; // the workstation's store, for stocked items
    QString machineName, shiftCode, userId;
    QDateTime now;
};

// The line builders shared by the venue bill opening and the ordering dialog. Each runs on
// the shared connection inside the caller's transaction (it opens none) and answers the new
// line's number (kvouCode), or an empty text when nothing was added: an unknown item, one
// whose isStop is not 'n' (a null isStop cannot be ordered either), or a stocked item without
// a stock row of the workstation's store and store space. Every line is written with its
// MoneyTotal = price × number × Discount. Database failures throw db::DbError; a venue taken
// meanwhile throws framework::Refused.

// An item neither stocked nor charged by time: list price (or the special price in force).
QString AddItemLine(const LineContext& ctx, const QString& itemCode, double quantity);
// An item counted in stock (isJRKC 'y'): as AddItemLine, and only with a stock row of the
// workstation's store and store space (plain equality). Stock on hand is not looked at.
QString AddStockItemLine(const LineContext& ctx, const QString& itemCode, double quantity);
// An item charged by time (isPriceRule 'y'): quantity 1, prices 0, timing running from
// ctx.now (Status '1'); no stock test, no special price.
QString AddTimedItemLine(const LineContext& ctx, const QString& itemCode);
// An order of the ordering dialog: AddTimedItemLine for an item charged by time, else
// AddStockItemLine for a stocked item, else AddItemLine, with `quantity` (timed lines 1).
QString AddDispatchedItemLine(const LineContext& ctx, const QString& itemCode, double quantity);
// The billing line of a venue: price 0, timing running from ctx.now (Status '1'), venue
// ctx.ChangDiCode; no stock test, no special price.
QString AddVenueItemLine(const LineContext& ctx, const QString& itemCode);
// The lines of the items bound to `itemCode` (Sp_ItemBinding, in bound-item order): items
// charged by time are skipped, stocked ones go through AddStockItemLine, others through
// AddItemLine, with the binding's Number × `times`; an item that cannot be added is skipped.
// Bound lines are gifts (see LineContext::bound) and carry no venue of their own; items bound
// to a bound item are not added. Answers the number of lines added.
int AddBoundItems(const LineContext& ctx, const QString& itemCode, double times = 1);

// The special price of an item at `at` (stock's special-price rule, holiday column on a
// holiday); nothing when no window of the item holds the time.
std::optional<double> FindSpecialPrice(const QString& itemCode, const QDateTime& at);

} // namespace vadu::frontdesk
