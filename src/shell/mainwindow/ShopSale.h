#pragma once

#include <QString>

namespace vadu::shell {

// After the shop-sale ordering dialog: the shop-sale bill `vouCode` (kind "CS") is discarded
// with its lines when it was not checked out, in one transaction, so an abandoned sale leaves
// nothing behind: the venues its lines took are freed with it. A checked-out bill, another kind of
// bill or no bill is left alone. Returns whether a bill was discarded. Throws DbError.
bool discardUnpaidShopSale(const QString& vouCode);

} // namespace vadu::shell
