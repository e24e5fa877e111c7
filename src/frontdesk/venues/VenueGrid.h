#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::frontdesk {

// The booking time grid "场地预订状况图": one row per venue (or trainer) from row 2, one column
// per ten minutes after the fixed columns (from column 3 for venues). Built without widgets;
// the page shows it on a table view.

// UserSet.ini [Report] CellsStartTime / CellsEndTime ("00:00" / "24:00" when missing).
struct GridSettings {
    QString cellsStart = QStringLiteral("00:00");
    QString cellsEnd = QStringLiteral("24:00");
};
GridSettings readGridSettings();

// "HH:mm" of every ten minutes from the start to the end, both included, to its column
// (firstColumn, firstColumn + 1, ...); the end's entry is the column after the last slot.
struct SlotTable {
    int startMinute = 0, endMinute = 1440;
    int firstColumn = 3; // the column of the first slot, after the fixed columns
    QHash<QString, int> columns;
};
SlotTable buildSlotTable(const GridSettings& settings, int firstColumn = 3);

// The column of a time "hh:nn", rounded down to ten minutes; 0 when it has no slot entry.
int SlotColumnOfTime(const SlotTable& table, const QString& hhnn);

inline const QColor kBookingColour{247, 217, 0};
inline const QColor kOccupiedColour{76, 177, 59};
inline const QColor kStoppedColour{255, 0, 0};

struct GridCell {
    QString text;  // fixed cells: venue, type, status word, header texts
    QString label; // the first cell of a block
    QString title, hint, code;
    int block = -1; // the block filling the cell, -1 none
};

struct GridBlock {
    QColor colour;
};

// A span of row 0 or a block run: `span` cells from `column` merged.
struct GridSpan {
    int row, column, span;
};

struct VenueGrid {
    int rowCount = 2, columnCount = 3;
    std::vector<int> fixedWidths{80, 65, 40}; // the fixed columns before the slots
    int fixedColumns() const { return int(fixedWidths.size()); }
    std::vector<std::vector<GridCell>> cells; // [row][column]
    std::vector<GridBlock> blocks;
    std::vector<GridSpan> headerSpans; // row 0
    int markColumn = 0;                // the current slot in row 1, 0 none

    GridCell& at(int row, int column) { return cells[size_t(row)][size_t(column)]; }
    const GridCell& at(int row, int column) const { return cells[size_t(row)][size_t(column)]; }
    // The merged runs of slot cells of one block, in row order.
    std::vector<GridSpan> blockSpans() const;
    QColor colourAt(int row, int column) const;
};

struct GridVenue {
    QString ChangDiCode, ChangDiName, ChangDiTypeName, Status, isStop, vouCode;
};
struct GridBooking {
    QString vouCode, ChangDiCode, OrderClient, CardCode, Phone, Memo; // ChangDiCode: the resource
    QDateTime begin, end;
};
// The first uncancelled line of an occupied venue's bill on that venue.
struct GridOccupancy {
    QString vouCode, ChangDiCode, Memo;
    QDateTime begin, end; // end invalid while the line is timing
};

struct VenueGridData {
    QDate day;
    std::vector<GridVenue> venues;
    std::vector<GridBooking> bookings; // ordered by begin
    std::vector<GridOccupancy> occupancy;
};

// Reads the venues (not stopped; of `typeCode` unless "ALL"), the active bookings ('0', '3')
// overlapping `day`, and the lines of the occupied venues. Throws db::DbError.
VenueGridData LoadVenueGrid(const QString& typeCode, const QDate& day);

// The active bookings ('0', '3') of `kind` overlapping `day`, ordered by begin. Throws
// db::DbError.
struct BookingKind;
std::vector<GridBooking> loadDayBookings(const BookingKind& kind, const QDate& day);

// An empty grid of `rows` resource rows: the fixed columns of `fixedWidths`, the corner text
// merged over them in row 0 and the hour labels above every sixth slot.
VenueGrid emptyBookingGrid(const SlotTable& table, const std::vector<int>& fixedWidths, int rows,
                           const QString& corner);
// One booking's block in `row`: its slots from begin to the slot before its end, clipped to
// the grid and to `day`, with title resource name + "->" + client, the hint lines (the first
// one `nameCaption` + the name) and the code number + ",RE"; a span too short for a slot
// colours its start cell only.
void drawBooking(VenueGrid& grid, const SlotTable& table, const QDate& day,
                 const GridBooking& booking, const QString& nameCaption, const QString& name,
                 int row);

// The grid of the data, with the current-slot mark of `now`.
VenueGrid BuildVenueGrid(const GridSettings& settings, const VenueGridData& data, const QTime& now);
// One venue's blocks in `row` (bookings, then the stopped or occupied state).
void DrawVenueRow(VenueGrid& grid, const SlotTable& table, const VenueGridData& data,
                  const GridVenue& venue, int row);
// Row 1: the fixed captions and ":" over the slot of `hhnn` rounded down (none without one).
void MarkCurrentSlot(VenueGrid& grid, const SlotTable& table, const QString& hhnn);
void MarkCurrentSlot(VenueGrid& grid, const SlotTable& table, const QString& hhnn,
                     const QStringList& captions);

} // namespace vadu::frontdesk
