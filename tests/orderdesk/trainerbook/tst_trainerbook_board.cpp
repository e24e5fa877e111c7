/*
 * Tests how BuildBookingBoard lays trainers and their bookings on a grid. There are two fixed
 * columns, staff number and name, then one column per ten-minute slot between the configured start
 * and end. Two header rows sit above one row per trainer. Bookings are clipped to the board,
 * mapped to runs of slots and labelled on their first cell. The current time puts a ':' mark in
 * the second header row. All input is plain structs, so no database is involved.
 */
#include "BookingDay.h"
#include "orderdesk/trainerbook/TrainerBoard.h"

#include <QtTest>

using namespace vadu::orderdesk;
using vadu::frontdesk::GridBooking;
using vadu::frontdesk::GridSpan;

namespace {

using vadu::test::trainer_day::at;
using vadu::test::trainer_day::kDay;

// Only the slot window is set; the other settings keep their defaults.
GridSettings hours(const QString& start, const QString& end) {
    GridSettings s;
    s.cellsStart = start;
    s.cellsEnd = end;
    return s;
}

TrainerBoardData twoTrainers() {
    TrainerBoardData d;
    d.day = kDay;
    d.trainers = {{"HR0001", "王教练"}, {"HR0002", "李教练"}};
    return d;
}

// A booking numbered SD1 with card M1, phone 139 and a memo, which the tests find again in the
// first cell's code and hint.
GridBooking booking(const QString& pnl, const QDateTime& b, const QDateTime& e,
                    const QString& client = "张三") {
    return {"SD1", pnl, client, "M1", "139", "备注", b, e};
}

// The filled slot runs of a row, as "first-last".
QStringList runs(const BookingBoard& g, int row) {
    // A span covers column through column+span-1, so six slots from column 8 print as "8-13".
    QStringList out;
    for (const GridSpan& s : g.blockSpans())
        if (s.row == row)
            out << QStringLiteral("%1-%2").arg(s.column).arg(s.column + s.span - 1);
    return out;
}

} // namespace

class TstTrainerBookBoard : public QObject {
    Q_OBJECT

private slots:
    void shape() {
        // Default settings cover the whole day: 24 hours of six slots is 144 columns, plus the two
        // fixed ones. The rows are two header rows and two trainers.
        const BookingBoard all = BuildBookingBoard(GridSettings{}, twoTrainers(), QTime(9, 0));
        QCOMPARE(all.columnCount, 144 + 2);
        QCOMPARE(all.rowCount, 4);
        const BookingBoard g =
            BuildBookingBoard(hours("08:00", "22:00"), twoTrainers(), QTime(9, 0));
        // 08:00 to 22:00 is 14 hours, so 84 slots. 09:00 is six slots after column 2, so it is
        // column 8.
        QCOMPARE(g.columnCount, 84 + 2);
        QCOMPARE(g.fixedWidths, (std::vector<int>{43, 65}));
        QCOMPARE(g.at(0, 0).text, QString("<私教/时间>"));
        QCOMPARE(g.headerSpans.front().span, 2);
        QCOMPARE(g.at(0, 2).text, QString("08:00"));
        QCOMPARE(g.at(0, 8).text, QString("09:00"));
        QCOMPARE(g.at(1, 0).text, QString("工号"));
        QCOMPARE(g.at(1, 1).text, QString("姓名"));
        QCOMPARE(g.at(2, 0).text, QString("HR0001"));
        QCOMPARE(g.at(3, 1).text, QString("李教练"));
        const SlotTable table = trainerSlotTable(hours("08:00", "22:00"));
        // 09:59 is 119 minutes in, which is slot 11 and column 13. A time before the board maps to
        // 0, the same value markColumn uses for no slot.
        QCOMPARE(SlotColumnOfTime(table, "08:00"), 2);
        QCOMPARE(SlotColumnOfTime(table, "09:59"), 13);
        QCOMPARE(SlotColumnOfTime(table, "22:00"), 86); // one past the last slot
        QCOMPARE(SlotColumnOfTime(table, "07:50"), 0);
    }

    // Bookings of HR0001 (row 2) on an 08:00-22:00 board (09:00 is column 8).
    void bookings_data() {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<bool>("labelled");
        // clang-format off
        QTest::newRow("09:00-10:00") << at(9, 0) << at(10, 0) << QStringList{"8-13"} << true;
        QTest::newRow("07:30-08:30") << at(7, 30) << at(8, 30) << QStringList{"2-4"} << true;
        QTest::newRow("10:05-10:55") << at(10, 5) << at(10, 55) << QStringList{"14-18"} << true;
        QTest::newRow("10:00-10:05") << at(10, 0) << at(10, 5) << QStringList{"14-14"} << false;
        QTest::newRow("21:00-23:00 past the end") << at(21, 0) << at(23, 0) << QStringList{"80-85"} << true;
        QTest::newRow("21:00 to 01:00 next day") << at(21, 0) << at(1, 0, 1) << QStringList{"80-85"} << true;
        QTest::newRow("from the day before") << at(20, 0, -1) << at(9, 0) << QStringList{"2-7"} << true;
        // clang-format on
    }
    void bookings() {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, blocks);
        QFETCH(bool, labelled);
        TrainerBoardData d = twoTrainers();
        // Only HR0001 has a booking, so row 3 (HR0002) must stay empty.
        d.bookings.push_back(booking("HR0001", begin, end));
        const BookingBoard g = BuildBookingBoard(hours("08:00", "22:00"), d, QTime(9, 0));
        QCOMPARE(runs(g, 2), blocks);
        QVERIFY(runs(g, 3).isEmpty());
        // The checks read the first cell of the single run, which holds the label, code, title and
        // hint.
        const GridSpan s = g.blockSpans().front();
        const auto& first = g.at(2, s.column);
        QCOMPARE(g.colourAt(2, s.column), vadu::frontdesk::kBookingColour);
        QCOMPARE(first.label, labelled ? QString("张三") : QString());
        QCOMPARE(first.code, labelled ? QString("SD1,RE") : QString());
        if (labelled) {
            QCOMPARE(first.title, QString("王教练->张三"));
            QCOMPARE(first.hint,
                     QString("私教姓名:王教练\r\n预订客人:张三\r\n会员卡号:M1\r\n"
                             "预订电话:139\r\n预抵时间:%1\r\n预离时间:%2\r\n"
                             "备    注:备注")
                         .arg(begin.toString("yy-MM-dd HH:mm"), end.toString("yy-MM-dd HH:mm")));
        }
    }

    // 22:00 to 01:00 of the next day on a board ending at 24:00: 22:00 to the last slot.
    void nightBooking() {
        TrainerBoardData d = twoTrainers();
        d.bookings.push_back(booking("HR0002", at(22, 0), at(1, 0, 1)));
        const BookingBoard g = BuildBookingBoard(hours("08:00", "24:00"), d, QTime(9, 0));
        // An 08:00-24:00 board has 96 slots, so 22:00 is column 86 and the run reaches the last
        // column, 97.
        QCOMPARE(runs(g, 3), QStringList{QStringLiteral("86-%1").arg(g.columnCount - 1)});
        QCOMPARE(g.at(3, 86).label, QString("张三"));
    }

    // Bookings of a staff number without a row are not drawn anywhere.
    void bookingOfNoTrainer() {
        TrainerBoardData d = twoTrainers();
        d.bookings.push_back(booking("HR0009", at(9, 0), at(10, 0)));
        // HR0009 has no row, so its booking yields no span at all.
        QVERIFY(BuildBookingBoard(hours("08:00", "22:00"), d, QTime(9, 0)).blockSpans().empty());
    }

    void currentSlot_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("column");
        QTest::newRow("07:55 before the board") << QTime(7, 55) << 0;
        QTest::newRow("08:00") << QTime(8, 0) << 2;
        // 09:17 is 77 minutes in, which is slot 7 and column 9. 21:59 lands in the last slot, 85.
        // From 22:00 there is no mark, as before 08:00.
        QTest::newRow("09:17") << QTime(9, 17) << 9;
        QTest::newRow("21:59") << QTime(21, 59) << 85;
        QTest::newRow("22:00 after the board") << QTime(22, 0) << 0;
    }
    void currentSlot() {
        QFETCH(QTime, now);
        QFETCH(int, column);
        const BookingBoard g = BuildBookingBoard(hours("08:00", "22:00"), twoTrainers(), now);
        QCOMPARE(g.markColumn, column);
        // Column 0 means no mark. Otherwise the mark is a ':' in header row 1, and column 2 of
        // that row is blank unless the mark sits there.
        if (column)
            QCOMPARE(g.at(1, column).text, QString(":"));
        QCOMPARE(g.at(1, 2).text, column == 2 ? QString(":") : QString());
    }
};

// The board tests build plain data and run without an application object.
QTEST_APPLESS_MAIN(TstTrainerBookBoard)
#include "tst_trainerbook_board.moc"
