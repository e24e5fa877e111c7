#pragma once

#include <QString>

namespace vadu::orderdesk {

// Checkout day sums
// -----------------
// Per calendar day of checkout, checkout shift and cashier (a missing shift or cashier kept as
// ''), three tables keep what the checkouts of the day came to, so that the reports over a
// year read a few rows per day instead of a year of checkouts, payment rows and bill lines:
//   SY_CheckDaySum  the checkouts' amounts (item money, gifts, discounts, service charge,
//                   total, total discount, rounding, deposits, money due) and their number;
//   SY_PayDaySum    the payment rows per payment type;
//   SY_ItemDaySum   per item, the counted lines (not cancelled): quantity, list price
//                   (quantity × item price), net amount (what the guest paid; nothing for a line
//                   given free) and the number of lines not given free.
// A fourth keeps per calendar month of checkout and item the net amount of SY_ItemDaySum's
// rows of that month, whatever their shift and cashier, so that a year to date is read as a
// few months of each item instead of a row per item and day:
//   SY_ItemMonthSum  (CheckMonth, the month's first day; ItemCode; NetMoney). It has a row of
//                    an item and month exactly when SY_ItemDaySum has one in that month.
//
// Every checkout adds itself in its own transaction, after everything else it writes; nothing
// changes a checkout, its payment rows or its checked-out lines afterwards. The rows it touches
// are locked in the order above, each table's in key order.

// Adds checkout `checkoutNo` (already written: head, payment rows, lines marked checked out)
// to the day sums.
void addCheckoutToDaySums(const QString& checkoutNo);

// Works the day sums and the item month sums out again from every checkout (an upgrade of an
// existing database, or a database filled by other means). Runs inside the caller's
// transaction.
void rebuildCheckoutDaySums();

// The day sums alone: the upgrade step that first made them runs before the month sums'
// table exists.
void rebuildCheckoutDayTables();

// Works the item month sums out again from the item day sums (the upgrade step that makes
// their table). Runs inside the caller's transaction.
void rebuildItemMonthSums();

} // namespace vadu::orderdesk
