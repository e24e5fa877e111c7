#pragma once

#include "frontdesk/boards/BoardModel.h"

#include <optional>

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
// The open bill a card box names: whose card number or resource code (wristband, venue) is
// `text`; on the wristband board with `byChip` also the bill of the wristband with that chip
// number. The first by number; none when there is no open bill.
struct OpenBillRef {
    QString vouCode, mergevouCode;
    bool locked = false;
};
std::optional<OpenBillRef> openBillOfCardBox(BoardKind kind, const QString& text, bool byChip);

// Whether a code typed into the card box names a resource of the board, and a stopped one.
enum class CardBoxResource { Missing, Stopped, Usable };
CardBoxResource cardBoxResource(BoardKind kind, const QString& code);

// The card number of an open bill (empty when the bill is not open or has no card).
QString openBillCard(const QString& vouCode);

// The locker code of an open bill (empty when none or no such bill); `found` tells which.
QString billLocker(const QString& vouCode, bool* found = nullptr);

} // namespace vadu::frontdesk
