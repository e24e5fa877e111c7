#pragma once

#include "orderdesk/checkout/CheckoutScope.h"

#include <QDateTime>

namespace vadu::orderdesk {

// Prices the lines of the checkout's bills before they are summed; runs inside the caller's
// transaction, or in a short one of its own when none is open. The bills' rows are taken
// first (in bill order), and only uncancelled lines that are not checked out are written, also
// when a checkout of the same bills ran meanwhile:
//  - a line of an item charged by time (isPriceRule 'y' with a rule code): the charge of its
//    rule from BegDateTime to EndDateTime (to `now` while it runs) becomes price and
//    Itemprice, MoneyTotal := charge × Discount, MinsTotal := the charged minutes; a line
//    without a begin is charged 0;
//  - every other line: MoneyTotal := price × number × Discount.
// The business day plays no part. Database failures throw db::DbError.
void pro_CalPriceRuleItemMoney(const CheckoutScope& scope, const QDateTime& now);

} // namespace vadu::orderdesk
