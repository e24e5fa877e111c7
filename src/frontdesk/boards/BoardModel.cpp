/*
 * Turns a board's resource rows and holder rows into a picture of tiles and group headings, and
 * keeps the board's colour and status rules in one place. buildBoard places tiles row by row,
 * wrapping at the column count that fits the screen width and starting each type group on a fresh
 * row. It fills each tile from its status and, for a held resource, from the first holder with the
 * matching key. The colour helpers rebuild tile colours after a click from the status marks, and
 * menuFor and the card-box helpers give the actions and texts that differ by board kind.
 */
#include "frontdesk/boards/BoardModel.h"

#include <QHash>
#include <cmath>

namespace vadu::frontdesk {

namespace {

// The leading break pushes the status word below the tile's first line of text.
const QString kLineBreak = QStringLiteral("\n\r");

// Statuses whose tile looks up a holder: ZY and XP on wristband and venue boards, CZ and LZ on the
// locker board.
bool isHeld(BoardKind kind, const QString& status) {
    if (kind != BoardKind::Locker)
        return status == QLatin1String("ZY") || status == QLatin1String("XP");
    return status == QLatin1String("CZ") || status == QLatin1String("LZ");
}

// The status's mark, colour and text; false when the board does not list the status.
bool statusLook(BoardKind kind, const QString& status, QColor* colour, QString* text) {
    if (status == QLatin1String("KX")) {
        *colour = freeColour();
        *text = kLineBreak + QStringLiteral("空闲");
        return true;
    }
    if (status == QLatin1String("TY")) {
        *colour = stoppedColour();
        *text = kLineBreak + QStringLiteral("停用");
        return true;
    }
    if (kind == BoardKind::Wristband &&
        (status == QLatin1String("ZY") || status == QLatin1String("XP"))) {
        *colour = inUseColour();
        text->clear();
        return true;
    }
    if (kind == BoardKind::Venue && status == QLatin1String("ZY")) {
        *colour = inUseColour();
        text->clear();
        return true;
    }
    // A venue taken through a booking keeps the free colour (and shows its holder).
    if (kind == BoardKind::Venue && status == QLatin1String("XP")) {
        *colour = freeColour();
        text->clear();
        return true;
    }
    if (kind == BoardKind::Locker && status == QLatin1String("CZ")) {
        *colour = inUseColour();
        text->clear();
        return true;
    }
    if (kind == BoardKind::Locker && status == QLatin1String("LZ")) {
        *colour = temporaryColour();
        text->clear();
        return true;
    }
    // Any other status, an empty one included, keeps the caller's default free colour and sets no
    // hint.
    return false;
}

// Wristbands and venues show the bill's creation time and, when known, the member on the next
// line; lockers show the member and then the rental's date range.
QString heldText(BoardKind kind, const BoardHolder& h) {
    if (kind != BoardKind::Locker) {
        QString t = h.created.toString(QStringLiteral("HH:mm"));
        if (!h.memberName.isEmpty())
            t += kLineBreak + h.memberName;
        return t;
    }
    return h.memberName + kLineBreak + QStringLiteral("租用时段：") +
           h.begDate.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至") +
           h.endDate.toString(QStringLiteral("yyyy-MM-dd"));
}

// Used for a held resource whose key is empty or matches no holder.
QString notFoundText(BoardKind kind) {
    return kLineBreak +
           (kind != BoardKind::Locker ? QStringLiteral("占用") : QStringLiteral("租用"));
}

} // namespace

BoardGeometry boardGeometry(BoardKind kind) {
    BoardGeometry g;
    g.tileWidth = kind == BoardKind::Wristband ? 60 : 120;
    g.tileHeight = kind == BoardKind::Wristband ? 75 : 80;
    g.gap = 2;
    // A 16-pixel band centred at the top and at the bottom of the tile.
    const int side = (100 - static_cast<int>(std::lround(1600.0 / g.tileWidth))) / 2;
    // A height of 75 gives (75-16)*100/75 = 78.7, rounded to 79, leaving 21%, about 16 pixels; a
    // height of 80 gives exactly 80.
    const int lower = static_cast<int>(std::lround((g.tileHeight - 16) * 100.0 / g.tileHeight));
    // The two margin sets are the same numbers with the second and fourth swapped, one band for
    // each end of the tile.
    const int bg[4] = {side, 3, side, lower};
    const int bg1[4] = {side, lower, side, 3};
    std::copy(bg, bg + 4, g.backgroundMargins);
    std::copy(bg1, bg1 + 4, g.background1Margins);
    return g;
}

// Never fewer than one column: a 100-pixel screen on the wristband board gives 100/60 = 1, and
// 1000 gives 16.
int boardColumns(BoardKind kind, int screenWidth) {
    return std::max(1, screenWidth / boardGeometry(kind).tileWidth);
}

BoardPicture buildBoard(BoardKind kind, int screenWidth, const std::vector<BoardResource>& rows,
                        const std::vector<BoardHolder>& holders) {
    const BoardGeometry g = boardGeometry(kind);
    BoardPicture out;
    out.columns = boardColumns(kind, screenWidth);

    QHash<QString, const BoardHolder*> byKey;
    byKey.reserve(static_cast<int>(holders.size()));
    // When several holders share a key, the first one in the list wins.
    for (const BoardHolder& h : holders) {
        if (!byKey.contains(h.key))
            byKey.insert(h.key, &h);
    }

    int column = 1, row = 1, group = 1;
    bool wrapped = false;
    QString previousType;
    bool first = true;
    out.tiles.reserve(rows.size());
    // Example with 3 columns and types A,A,A,B: A3 fills column 3 and wraps to row 2, so B starts
    // there without a further row. With A,A,B, the type change itself moves B to row 2.
    for (const BoardResource& r : rows) {
        // Placement: a new group starts at column 1 on a new row (unless the previous tile
        // just completed one) and gets a heading while there are panels left.
        if (first) {
            wrapped = false;
        } else if (r.typeCode == previousType) {
            wrapped = false;
        } else {
            column = 1;
            ++group;
            if (!wrapped)
                ++row;
        }
        const bool newGroup = first || r.typeCode != previousType;
        first = false;
        previousType = r.typeCode;
        // groupTop is the heading's top: the rows above times the tile height, plus the headings
        // of earlier groups. The tile's top adds one more heading height for this group's own
        // heading.
        const int groupTop = (row - 1) * g.tileHeight + (group - 1) * kHeadingHeight;
        // Groups past kHeadingCount get no heading, though their tiles still leave room for one.
        if (newGroup && group >= 1 && group <= kHeadingCount)
            out.headings.push_back({group, QStringLiteral(" ★") + r.typeName, 0, groupTop});

        BoardTile t;
        t.width = g.tileWidth;
        t.height = g.tileHeight;
        t.top = (row - 1) * g.tileHeight + group * kHeadingHeight;
        t.left = (column - 1) * (g.tileWidth + g.gap);
        // A tile in the last column wraps the cursor and sets wrapped, so a group change right
        // after it does not add a second row.
        if (column < out.columns) {
            wrapped = false;
            ++column;
        } else {
            column = 1;
            wrapped = true;
            ++row;
        }
        t.leftTopText = r.code;
        t.tileCode = r.code;
        // Wristband tiles carry no name or bill number from the resource row; a held one gets its
        // holder's bill below.
        t.rightTopText = kind != BoardKind::Wristband ? r.name : QString();
        t.tileVouCode = kind != BoardKind::Wristband ? r.vouCode : QString();
        t.brush = freeColour();

        // Fill.
        QColor colour;
        QString text;
        if (statusLook(kind, r.status, &colour, &text)) {
            t.brush = colour;
            t.hint = r.status;
        }
        if (isHeld(kind, r.status)) {
            // Venues find their bill by number, the others by their own code.
            const QString key = kind == BoardKind::Venue ? r.vouCode : r.code;
            // An empty key never matches, so a held venue with no bill number shows the plain
            // taken text.
            if (const BoardHolder* h = key.isEmpty() ? nullptr : byKey.value(key)) {
                t.tileVouCode = h->vouCode;
                t.tileMergevouCode = h->mergevouCode;
                text = heldText(kind, *h);
            } else {
                text = notFoundText(kind);
            }
        }
        t.text = text;
        out.tiles.push_back(std::move(t));
    }
    return out;
}

QColor freeColour() {
    return QColor(205, 235, 207);
}
QColor inUseColour() {
    return QColor(196, 198, 238);
}
QColor temporaryColour() {
    return QColor(244, 167, 151);
}
QColor stoppedColour() {
    return QColor(227, 224, 170);
}
QColor selectedColour() {
    return QColor(255, 0, 0);
}
QColor tileBorderColour() {
    return QColor(0, 128, 0);
}
QColor headingColour() {
    return QColor(62, 131, 171);
}

QColor colourOfMark(BoardKind kind, const QString& mark) {
    QColor c;
    QString unused;
    // An unknown mark falls back to the free colour.
    return statusLook(kind, mark, &c, &unused) ? c : freeColour();
}

std::vector<QColor> coloursAfterClick(BoardKind kind, const std::vector<QColor>& current,
                                      const QStringList& marks, int clicked) {
    std::vector<QColor> out = current;
    // An index out of range changes nothing. Clicking the tile already selected gives back only
    // its status colour; any other click repaints every tile from its mark and selects the clicked
    // one.
    if (clicked < 0 || clicked >= static_cast<int>(out.size()))
        return out;
    if (out[clicked] == selectedColour()) {
        out[clicked] = colourOfMark(kind, marks.value(clicked));
        return out;
    }
    return coloursShowingCurrent(kind, marks, clicked);
}

std::vector<QColor> coloursShowingCurrent(BoardKind kind, const QStringList& marks, int current) {
    std::vector<QColor> out;
    out.reserve(static_cast<size_t>(marks.size()));
    for (const QString& mark : marks)
        out.push_back(colourOfMark(kind, mark));
    // A current index out of range leaves no tile selected.
    if (current >= 0 && current < static_cast<int>(out.size()))
        out[static_cast<size_t>(current)] = selectedColour();
    return out;
}

std::vector<BoardAction> menuFor(BoardKind kind, bool rowExists, const QString& status,
                                 bool billHasLocker) {
    // An empty status counts as KX; a missing row or a stopped resource gets no menu at all.
    const QString s = status.trimmed().isEmpty() ? QStringLiteral("KX") : status.trimmed();
    if (!rowExists || s == QLatin1String("TY"))
        return {};
    if (kind == BoardKind::Locker) {
        if (s == QLatin1String("CZ") || s == QLatin1String("LZ"))
            return {BoardAction::Extend, BoardAction::Stop};
        return {BoardAction::Open};
    }
    if (kind == BoardKind::Venue) {
        if (s == QLatin1String("ZY") || s == QLatin1String("XP")) {
            std::vector<BoardAction> items{BoardAction::Order,      BoardAction::Checkout,
                                           BoardAction::Deposit,    BoardAction::Book,
                                           BoardAction::RentLocker, BoardAction::ChangeVenue};
            // ChangeLocker appears only when the bill already rents a locker; the same rule
            // applies to wristbands below.
            if (billHasLocker)
                items.push_back(BoardAction::ChangeLocker);
            return items;
        }
        return {BoardAction::Open, BoardAction::Book};
    }
    if (s == QLatin1String("ZY") || s == QLatin1String("XP")) {
        std::vector<BoardAction> items{BoardAction::Order,      BoardAction::Checkout,
                                       BoardAction::Deposit,    BoardAction::CancelBill,
                                       BoardAction::RentLocker, BoardAction::ChangeWristband};
        if (billHasLocker)
            items.push_back(BoardAction::ChangeLocker);
        return items;
    }
    // A wristband in any other status, free or unknown, offers Open and CancelBill.
    return {BoardAction::Open, BoardAction::CancelBill};
}

CardBoxTexts cardBoxTexts(BoardKind kind) {
    // The fifth field asks for the card box to be cleared after checkout, and only the venue board
    // sets it.
    if (kind == BoardKind::Venue)
        return {QStringLiteral("会员卡号/场地号(F2)"), QStringLiteral("请输入会员卡号或场地号!"),
                QStringLiteral("请输入场地号!"), QStringLiteral("场地号"), true};
    return {QStringLiteral("会员卡号/手牌号(F2)"), QStringLiteral("请输入会员卡号或手牌号!"),
            QStringLiteral("请输入手牌号!"), QStringLiteral("手牌号"), false};
}

QString stripKeypadKey(const QString& text) {
    if (text.isEmpty())
        return text;
    // Drops one trailing keypad operator: "A12+" becomes "A12". Only the last character is
    // checked, so "A12++" keeps one '+'.
    const QChar last = text.back();
    if (last == u'-' || last == u'/' || last == u'+' || last == u'*')
        return text.left(text.size() - 1);
    return text;
}

} // namespace vadu::frontdesk
