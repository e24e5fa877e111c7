#pragma once

#include "frontdesk/boards/BoardModel.h"

namespace vadu::frontdesk {

// The board's resource query: every wristband or locker with its type, status 'KX' when
// empty, in OrderID, then code order.
std::vector<BoardResource> readBoardResources(BoardKind kind);
// The board's open holders: open bills carrying a wristband (with the card's member name),
// or open rentals (with the paying card's member name).
std::vector<BoardHolder> readBoardHolders(BoardKind kind);

// The statements of the two reads above.
QString boardResourceSql(BoardKind kind);
QString boardHolderSql(BoardKind kind);

// The resource's current status ('KX' when empty); `exists` false when there is no row.
QString currentStatus(BoardKind kind, const QString& code, bool* exists);
// The locker code of an open bill (empty when none or no such bill); `found` tells which.
QString billLocker(const QString& vouCode, bool* found = nullptr);

} // namespace vadu::frontdesk
