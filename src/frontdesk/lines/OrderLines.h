#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vadu::frontdesk {

// Where and by whom new lines of a bill are written (SY_OrderDetail).
struct LineContext {
    QString vouCode;     // the bill the lines go on
    QString ChangDiCode; // the venue every line carries (a venue bill's lines), else empty
    // The ordering dialog's venue assignment: an item that needs a venue (isChangDi 'y') and
    // is given ChangDiCode takes that venue for the bill ('ZY', vouCode) as the line is added.
    bool takeVenue = false;
    QString storeCode, StoreSpaceCode; // the workstation's store, for stocked items
    QString machineName, shiftCode, userId;
    QDateTime now;
};

// The line builders shared by the venue bill opening and the ordering dialog. Each runs on
// the shared connection inside the caller's transaction (it opens none) and answers the new
// line's number (kvouCode), or an empty text when nothing was added: an unknown or stopped
// item, or a stocked item without a stock row of the workstation's store and store space.
// Database failures throw db::DbError.

// An item neither stocked nor charged by time: list price (or the special price in force).
QString AddItemLine(const LineContext& ctx, const QString& itemCode, double quantity);
// An item counted in stock (isJRKC 'y'): as AddItemLine, and only with a stock row of the
// workstation's store and store space (plain equality). Stock on hand is not looked at.
QString AddStockItemLine(const LineContext& ctx, const QString& itemCode, double quantity);
// The billing line of a venue: price 0, timing running from ctx.now (Status '1'), venue
// ctx.ChangDiCode; no stock test, no special price.
QString AddVenueItemLine(const LineContext& ctx, const QString& itemCode);
// The lines of the items bound to `itemCode` (Sp_ItemBinding, in bound-item order): items
// charged by time are skipped, stocked ones go through AddStockItemLine, others through
// AddItemLine, with the binding's quantity; an item that cannot be added is skipped.
// Answers the number of lines added.
int AddBoundItems(const LineContext& ctx, const QString& itemCode);

// The special price of an item at `at` (stock's special-price rule, holiday column on a
// holiday); nothing when no window of the item holds the time.
std::optional<double> FindSpecialPrice(const QString& itemCode, const QDateTime& at);

} // namespace vadu::frontdesk
