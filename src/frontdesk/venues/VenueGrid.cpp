/*
 * Turns venue and booking data into a widget-free VenueGrid. readGridSettings gives the visible
 * hours, buildSlotTable maps each ten-minute mark to a column, emptyBookingGrid sizes the rows,
 * columns and hour header, and BuildVenueGrid fills the fixed columns and hands each venue to
 * DrawVenueRow. Each booking, stop or occupancy becomes a numbered GridBlock, which fillBlock
 * stamps into the slot cells it covers, so a later block overwrites an earlier one cell by cell.
 * blockSpans and colourAt read those numbers back for the view.
 */
#include "frontdesk/venues/VenueGrid.h"

#include "framework/routines/TimeText.h"
#include "framework/services/DatabaseServices.h"

#include <algorithm>

namespace vadu::frontdesk {

namespace {

QString statusWord(const QString& status) {
    if (status == QLatin1String("KX"))
        return QStringLiteral("空闲");
    if (status == QLatin1String("ZY"))
        return QStringLiteral("占用");
    if (status == QLatin1String("YD"))
        return QStringLiteral("预订");
    return {};
}

int minutesOf(const QDateTime& t) {
    return t.time().hour() * 60 + t.time().minute();
}

// The slot of a moment of `day` by its minutes from the grid's start, counted in whole slots
// (the start may lie off the ten minutes, as 08:05 does): below the first slot before the
// start, at or past the column after the last slot from the end on.
int slotOfMinutes(const SlotTable& table, int minutes) {
    const int offset = minutes - table.startMinute;
    // Floor division on both sides of the start: with the start at 08:05 (485) and firstColumn 3,
    // 09:25 (565) gives offset 80, slot 8, column 11. 08:00 gives offset -5 and column 2, one
    // before the first slot, and 07:54 (offset -11) gives column 1.
    return table.firstColumn + (offset < 0 ? -1 - (-1 - offset) / 10 : offset / 10);
}

// The minutes of `t` counted from the start of `day` (below 0 the day before, 1440 and over
// the day after).
int minutesFrom(const QDate& day, const QDateTime& t) {
    // daysTo lets times of other days run past 0 and 1440: 23:30 of the day before gives -30, and
    // 01:00 of the next day gives 1500.
    return int(day.daysTo(t.date())) * 1440 + minutesOf(t);
}

// The first slot column of a span: the slot holding its begin; a span begun before the grid
// starts in its first slot.
int startColumn(const SlotTable& table, const QDate& day, const QDateTime& begin) {
    return std::max(slotOfMinutes(table, minutesFrom(day, begin)), table.firstColumn);
}

// The last slot column of a span: the slot before the one holding the end; a span ending
// after the grid ends in its last slot. Below the start column when the span is too short.
int endColumn(const VenueGrid& grid, const SlotTable& table, const QDate& day,
              const QDateTime& end) {
    // With the start at 00:00 and firstColumn 3, an end at 10:00 falls in column 63, so the
    // block's last slot is 62, the 09:50 slot; an end past the grid is held to the last column.
    return std::min(slotOfMinutes(table, minutesFrom(day, end)) - 1, grid.columnCount - 1);
}

// Whether a span of `day` ended by the time the grid starts: it covers none of its slots.
bool endedBeforeGrid(const SlotTable& table, const QDate& day, const QDateTime& end) {
    return end.isValid() && minutesFrom(day, end) <= table.startMinute;
}

void fillBlock(VenueGrid& grid, int row, int first, int last, const QColor& colour,
               const QString& label, const QString& title, const QString& hint,
               const QString& code) {
    // The block number is taken and its colour stored before any check, so a block that covers no
    // cell still takes an index in blocks.
    const int block = int(grid.blocks.size());
    grid.blocks.push_back({colour});
    if (last < first) {
        // Too short to cover a slot: the start cell is coloured, nothing else is set.
        if (first < grid.columnCount)
            grid.at(row, first).block = block;
        return;
    }
    last = std::min(last, grid.columnCount - 1);
    for (int c = first; c <= last; ++c) {
        GridCell& cell = grid.at(row, c);
        cell.block = block;
        cell.title = title;
        cell.hint = hint;
        cell.code = code;
        // Only the first cell gets the label, since the view merges the run and shows the text of
        // the run's first cell.
        cell.label = c == first ? label : QString();
    }
}

} // namespace

GridSettings readGridSettings() {
    GridSettings s;
    const QString start =
        ReadUserSetIni(QStringLiteral("Report"), QStringLiteral("CellsStartTime"));
    const QString end = ReadUserSetIni(QStringLiteral("Report"), QStringLiteral("CellsEndTime"));
    // A value of "n" leaves the default in place; any other value is trimmed, replaces the default
    // and is parsed later by buildSlotTable.
    if (start.trimmed() != QLatin1String("n"))
        s.cellsStart = start.trimmed();
    if (end.trimmed() != QLatin1String("n"))
        s.cellsEnd = end.trimmed();
    return s;
}

SlotTable buildSlotTable(const GridSettings& settings, int firstColumn) {
    SlotTable t;
    t.firstColumn = firstColumn;
    bool ok = false;
    // A time that does not parse falls back to the whole day: 0 for the start and 1440 for the
    // end.
    t.startMinute = TimeStrToMinutes(settings.cellsStart, &ok);
    if (!ok)
        t.startMinute = 0;
    t.endMinute = TimeStrToMinutes(settings.cellsEnd, &ok);
    if (!ok)
        t.endMinute = 1440;
    int column = firstColumn;
    // Keys run from the start in steps of ten, the end included, so 08:00 to 22:00 gives 85 keys
    // in columns 3 to 87, the last being the column after the final slot.
    for (int m = t.startMinute; m <= t.endMinute; m += 10)
        t.columns.insert(MinutesToTimeStr(m), column++);
    return t;
}

int SlotColumnOfTime(const SlotTable& table, const QString& time) {
    QString t = time;
    // Only the last digit is zeroed, rounding down to ten minutes: "09:27" looks up "09:20". A
    // time with no key answers 0, a fixed column, which MarkCurrentSlot takes as no slot.
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('0')))
        t[t.size() - 1] = QLatin1Char('0');
    return table.columns.value(t, 0);
}

std::vector<GridSpan> VenueGrid::blockSpans() const {
    std::vector<GridSpan> out;
    // Rows 0 and 1 are headers and the fixed columns hold no blocks. Each run of one block number
    // of 0 or more becomes one span; cells without a block are stepped over one at a time.
    for (int r = 2; r < rowCount; ++r) {
        int c = fixedColumns();
        while (c < columnCount) {
            const int b = at(r, c).block;
            int e = c + 1;
            while (b >= 0 && e < columnCount && at(r, e).block == b)
                ++e;
            if (b >= 0)
                out.push_back({r, c, e - c});
            c = e;
        }
    }
    return out;
}

QColor VenueGrid::colourAt(int row, int column) const {
    const int b = at(row, column).block;
    return b >= 0 ? blocks[size_t(b)].colour : QColor();
}

void MarkCurrentSlot(VenueGrid& grid, const SlotTable& table, const QString& time) {
    MarkCurrentSlot(grid, table, time,
                    {QStringLiteral("场地"), QStringLiteral("类型"), QStringLiteral("状态")});
}

void MarkCurrentSlot(VenueGrid& grid, const SlotTable& table, const QString& time,
                     const QStringList& captions) {
    for (int c = 0; c < grid.columnCount; ++c)
        grid.at(1, c).text.clear();
    for (int c = 0; c < captions.size() && c < grid.columnCount; ++c)
        grid.at(1, c).text = captions.at(c);
    const int c = SlotColumnOfTime(table, time);
    // markColumn stays 0, meaning none, when the time has no slot or its column lies outside the
    // grid.
    grid.markColumn = c >= table.firstColumn && c < grid.columnCount ? c : 0;
    if (grid.markColumn)
        grid.at(1, grid.markColumn).text = QStringLiteral(":");
}

void drawBooking(VenueGrid& grid, const SlotTable& table, const QDate& day, const GridBooking& b,
                 const QString& nameCaption, const QString& name, int row) {
    const QString stamp = QStringLiteral("yy-MM-dd HH:mm");
    const QString hint = QStringList{nameCaption + name,
                                     QStringLiteral("预订客人:") + b.OrderClient,
                                     QStringLiteral("会员卡号:") + b.CardCode,
                                     QStringLiteral("预订电话:") + b.Phone,
                                     QStringLiteral("预抵时间:") + b.begin.toString(stamp),
                                     QStringLiteral("预离时间:") + b.end.toString(stamp),
                                     QStringLiteral("备    注:") + b.Memo}
                             .join(QStringLiteral("\r\n"));
    // A booking over by the time the grid starts, such as one ending at 07:30 on a grid from
    // 08:00, adds no block.
    if (endedBeforeGrid(table, day, b.end))
        return;
    fillBlock(grid, row, startColumn(table, day, b.begin), endColumn(grid, table, day, b.end),
              kBookingColour, b.OrderClient, name + QStringLiteral("->") + b.OrderClient, hint,
              b.vouCode + QStringLiteral(",RE"));
}

void DrawVenueRow(VenueGrid& grid, const SlotTable& table, const VenueGridData& data,
                  const GridVenue& venue, int row) {
    const QString name = venue.ChangDiName;
    // Bookings are drawn first, so a stopped venue, or an occupied one without a bill, fills every
    // slot afterwards and overwrites their cells.
    for (const GridBooking& b : data.bookings)
        if (b.ChangDiCode == venue.ChangDiCode)
            drawBooking(grid, table, data.day, b, QStringLiteral("场地名称:"), name, row);
    const int firstSlot = table.firstColumn;
    const int lastSlot = grid.columnCount - 1;
    if (venue.isStop == QLatin1String("y")) {
        fillBlock(grid, row, firstSlot, lastSlot, kStoppedColour, QStringLiteral("停用"),
                  name + QStringLiteral("->已停用"), QStringLiteral("场地名称:") + name,
                  QStringLiteral(",TY"));
    } else if (venue.Status == QLatin1String("ZY") && venue.vouCode.isEmpty()) {
        fillBlock(grid, row, firstSlot, lastSlot, kOccupiedColour, QStringLiteral("占用"),
                  name + QStringLiteral("->已占用"), QStringLiteral("场地名称:") + name,
                  QStringLiteral(",ZY"));
    } else if (venue.Status == QLatin1String("ZY")) {
        const auto line =
            std::find_if(data.occupancy.begin(), data.occupancy.end(), [&](const GridOccupancy& o) {
                return o.ChangDiCode == venue.ChangDiCode && o.vouCode == venue.vouCode;
            });
        // An occupied venue whose bill has no matching line in data.occupancy keeps only its
        // booking blocks.
        if (line == data.occupancy.end())
            return;
        const QString stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        const QString hint = QStringList{QStringLiteral("场地名称:") + name,
                                         QStringLiteral("开始时间:") + line->begin.toString(stamp),
                                         QStringLiteral("结束时间:") + line->end.toString(stamp),
                                         QStringLiteral("备    注:") + line->Memo}
                                 .join(QStringLiteral("\r\n"));
        // Occupancy is drawn by time of day, whatever the grid's date.
        const QDate lineDay = line->begin.date();
        if (endedBeforeGrid(table, lineDay, line->end))
            return;
        const int first = startColumn(table, lineDay, line->begin);
        // An open line, with an invalid end, gets 0 as its last column, below any start, so
        // fillBlock colours only its start cell and sets no title or hint there.
        const int last = line->end.isValid() ? endColumn(grid, table, lineDay, line->end) : 0;
        fillBlock(grid, row, first, last, kOccupiedColour, QString(),
                  name + QStringLiteral("->已占用"), hint, line->vouCode + QStringLiteral(",ZY"));
    }
}

VenueGrid emptyBookingGrid(const SlotTable& table, const std::vector<int>& fixedWidths, int rows,
                           const QString& corner) {
    VenueGrid grid;
    grid.fixedWidths = fixedWidths;
    const int fixed = grid.fixedColumns();
    // Whole ten-minute steps between start and end: 00:00 to 24:00 gives 144 slots, plus three
    // venue columns, 147. An end before the start leaves only the fixed columns.
    grid.columnCount = std::max(0, (table.endMinute - table.startMinute) / 10) + fixed;
    grid.rowCount = rows + 2;
    grid.cells.assign(size_t(grid.rowCount), std::vector<GridCell>(size_t(grid.columnCount)));
    grid.at(0, 0).text = corner;
    grid.headerSpans.push_back({0, 0, fixed});
    // Each hour label heads a six-slot span of row 0, with the last span cut to the columns left;
    // the labels fall on the hour only when the start does.
    for (int c = fixed; c < grid.columnCount; c += 6) {
        grid.at(0, c).text = MinutesToTimeStr(table.startMinute + (c - fixed) * 10);
        grid.headerSpans.push_back({0, c, std::min(6, grid.columnCount - c)});
    }
    return grid;
}

VenueGrid BuildVenueGrid(const GridSettings& settings, const VenueGridData& data,
                         const QTime& now) {
    const SlotTable table = buildSlotTable(settings);
    VenueGrid grid = emptyBookingGrid(table, {80, 65, 40}, int(data.venues.size()),
                                      QStringLiteral("         <场地/时间>"));
    MarkCurrentSlot(grid, table, now.toString(QStringLiteral("HH:mm")));

    int row = 2;
    for (const GridVenue& v : data.venues) {
        grid.at(row, 0).text = v.ChangDiName;
        grid.at(row, 1).text = v.ChangDiTypeName;
        grid.at(row, 2).text = statusWord(v.Status);
        DrawVenueRow(grid, table, data, v, row);
        ++row;
    }
    return grid;
}

} // namespace vadu::frontdesk
