#pragma once

#include "frontdesk/venues/VenueGrid.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace vadu::orderdesk {

// The trainer booking board "私教预订状态图": the booking grid with one row per trainer from
// row 2, the staff number and the name in the two fixed columns (widths 43 and 65) and the
// ten-minute slots from column 2.
using frontdesk::GridSettings;
using frontdesk::SlotTable;
using BookingBoard = frontdesk::VenueGrid;

struct BoardTrainer {
    QString pnl, pname;
};

struct TrainerBoardData {
    QDate day;
    std::vector<BoardTrainer> trainers;           // staff marked as trainers
    std::vector<frontdesk::GridBooking> bookings; // active, overlapping the day, by begin
};

// The slot table of the board: the first slot (CellsStartTime) in column 2.
SlotTable trainerSlotTable(const GridSettings& settings);

// Reads the trainers (isTrainer 'y', by staff number) and the active bookings ('0', '3')
// overlapping `day`. Throws db::DbError.
TrainerBoardData LoadBookings(const QDate& day);

// The board of the data, with the current-slot mark of `now`.
BookingBoard BuildBookingBoard(const GridSettings& settings, const TrainerBoardData& data,
                               const QTime& now);

// One trainer's bookings in `row`, in order of begin, clipped to the board and to the day.
void DrawTrainerBookings(BookingBoard& board, const SlotTable& table, const TrainerBoardData& data,
                         const QString& pnl, const QString& pname, int row);

// SlotColumnOfTime and MarkCurrentSlot are the booking grid's (frontdesk): the board's slot
// table starts at column 2 and its row 1 reads "工号", "姓名".

} // namespace vadu::orderdesk
