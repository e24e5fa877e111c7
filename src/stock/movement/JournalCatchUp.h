#pragma once

namespace vadu::stock {

// Brings the stock journal up to the book where they part, in the caller's transaction: one
// adjusting move (kind "TZ") per stock row whose quantity or value differs from the sums of its
// journal rows, carrying the difference. It is dated in the first open month, or on the
// journal's last date when that is later (the server's date when there is neither a journal
// nor a closed month), so that the next month close ends on the book. A database whose moves
// at or below zero journalled their own value instead of the change of the row holds such
// differences.
void journalBookDifferences();

} // namespace vadu::stock
