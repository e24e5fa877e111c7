/*
 * Loads the trainers and one day's bookings and lays them out on the booking grid. LoadBookings
 * gathers the data; BuildBookingBoard makes an empty grid sized to the trainer count and marks the
 * current slot. It then fills the staff number and name of each trainer row from row 2 and calls
 * DrawTrainerBookings to paint that trainer's bookings. The slot table from trainerSlotTable is
 * shared by building and drawing, so both place slots from the same column.
 */
#include "orderdesk/trainerbook/TrainerBoard.h"

#include "db/Sql.h"
#include "orderdesk/trainerbook/TrainerBooking.h"

namespace vadu::orderdesk {

namespace {

// Columns 0 and 1 hold the staff number and the name, so the ten-minute slots begin in column 2.
constexpr int kFirstSlotColumn = 2;

} // namespace

SlotTable trainerSlotTable(const GridSettings& settings) {
    return frontdesk::buildSlotTable(settings, kFirstSlotColumn);
}

TrainerBoardData LoadBookings(const QDate& day) {
    TrainerBoardData data;
    data.day = day;
    // The order by staff number becomes the row order of the board.
    db::Sql q(
        QStringLiteral("SELECT pnl, pname FROM HR_Personnel WHERE isTrainer = 'y' ORDER BY pnl"));
    q.exec();
    while (q.next())
        data.trainers.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    data.bookings = frontdesk::loadDayBookings(trainerBookingKind(), day);
    return data;
}

void DrawTrainerBookings(BookingBoard& board, const SlotTable& table, const TrainerBoardData& data,
                         const QString& pnl, const QString& pname, int row) {
    // Every booking is scanned for each trainer; a booking belongs to the trainer whose staff
    // number is in its ChangDiCode, and a trainer with none keeps an empty row.
    for (const frontdesk::GridBooking& b : data.bookings)
        if (b.ChangDiCode == pnl)
            frontdesk::drawBooking(board, table, data.day, b, QStringLiteral("私教姓名:"), pname,
                                   row);
}

BookingBoard BuildBookingBoard(const GridSettings& settings, const TrainerBoardData& data,
                               const QTime& now) {
    const SlotTable table = trainerSlotTable(settings);
    BookingBoard board = frontdesk::emptyBookingGrid(table, {43, 65}, int(data.trainers.size()),
                                                     QStringLiteral("<私教/时间>"));
    frontdesk::MarkCurrentSlot(board, table, now.toString(QStringLiteral("HH:mm")),
                               {QStringLiteral("工号"), QStringLiteral("姓名")});
    // Rows 0 and 1 are header rows, so the first trainer lands in row 2 and the third in row 4.
    int row = 2;
    for (const BoardTrainer& t : data.trainers) {
        board.at(row, 0).text = t.pnl;
        board.at(row, 1).text = t.pname;
        DrawTrainerBookings(board, table, data, t.pnl, t.pname, row);
        ++row;
    }
    return board;
}

} // namespace vadu::orderdesk
