#pragma once

#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>

namespace vadu::orderdesk {

// One order of the ordering dialog, gathered before it runs (the venue is picked first).
struct OrderItemInput {
    QString vouCode;  // the bill selected in the bill list
    QString ItemCode; // the item to add
    double quantity = 1;
    QString ChangDiCode;      // the venue picked for an item that needs one; empty for none
    bool openBooking = false; // the venue is booked and the guest came for the booking
    bool withBound = false;   // "加单(F3)" and the item list add the item's bound items too
    QString storeCode, StoreSpaceCode, machineName, shiftCode, userId;
    framework::WriteRight right; // asked first inside the transaction
};

// The quantity an order adds: more than 0, two decimals, up to the quantity limit.
framework::NumberRule orderQuantityRule();

// Adds the item in one transaction, refused first unless the operator holds `right` now: a
// quantity outside orderQuantityRule is refused with its
// message and nothing is written; the bill must still be open ("此单已结账或已取消,请刷新!"),
// the line goes through the builders' dispatch (timed, stocked or plain; a timed line is
// always of quantity 1), the picked venue is taken with it ("场地号[x]已在使用,请查证!" when
// another bill holds it; with `openBooking` its booking is opened, see
// framework::openVenueBooking), and with `withBound` the item's bound items follow as gifts
// (binding Number × quantity). The outcome's vouCode is the new line's number, empty when the
// item could not be ordered (unknown or stopped): nothing is written then. A stocked item
// without a stock row of the workstation's store and space is refused with a text naming
// the item and the store (bound items without one are skipped silently).
frontdesk::DeskOutcome OrderItem(const OrderItemInput& input);

// Whether an item needs a venue when it is ordered (isChangDi 'y' and orderable), so the
// dialog knows to show the venue picker before the order runs.
bool itemNeedsVenue(const QString& itemCode);

// Before the ordering dialog shows a bill: lines that an abandoned checkout gave card prices
// go back so the next checkout applies card discounts afresh. On the open, uncancelled, not
// given lines of an item with isDiscount 'y' of the bill (or of every uncancelled bill of
// `mergevouCode`'s group): "会员价" lines take the item's current price (0 when it has none),
// "卡折扣" and "卡项目类型折扣" lines keep their price; all of them get Discount 1, an empty
// DiscountMemo and MoneyTotal = price × number. Hand prices, hand discounts and lines whose
// memo was never set (a special price) are left alone. One statement; throws db::DbError.
void ResetAutoDiscounts(const QString& vouCode, const QString& mergevouCode);

} // namespace vadu::orderdesk
