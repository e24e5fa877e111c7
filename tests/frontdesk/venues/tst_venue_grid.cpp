/*
 * Checks the grid builder and its helpers without a database. BuildVenueGrid turns GridSettings, a
 * day's VenueGridData and the current time into a table with two header rows and one row per
 * venue. Its first three columns hold name, type and status, and the slot columns after them are
 * filled by blocks. Each test builds a one-venue data set, adds bookings or occupancy, and reads
 * back cells, colours and blockSpans() through runs(). Slots are ten minutes wide from column 3,
 * so on an 08:00 grid 09:00 is column 9.
 */
#include "frontdesk/venues/VenueGrid.h"
#include "frontdesk/venues/VenueGridView.h"

#include <QtTest>

using namespace vadu::frontdesk;

Q_DECLARE_METATYPE(QColor)

namespace {

const QDate kGridDay(2026, 12, 12);

// dayOffset moves the date off kGridDay, so bookings can start the day before or end the day
// after.
QDateTime gridAt(int h, int m, int dayOffset = 0) {
    return QDateTime(kGridDay.addDays(dayOffset), QTime(h, m));
}

GridSettings hours(const QString& start, const QString& end) {
    GridSettings s;
    s.cellsStart = start;
    s.cellsEnd = end;
    return s;
}

// A single venue V1 on kGridDay, with no bookings or occupancy unless a test adds them.
VenueGridData oneVenue(const QString& status = "KX", const QString& isStop = "n",
                       const QString& vouCode = {}) {
    VenueGridData d;
    d.day = kGridDay;
    d.venues.push_back({"V1", "1号场", "羽毛球场", status, isStop, vouCode});
    return d;
}

GridBooking booking(const QDateTime& b, const QDateTime& e, const QString& client = "张三") {
    return {"CD1", "V1", client, "M1", "139", "备注", b, e};
}

// The slot columns of row 2 filled by a block, as "first-last" runs.
QStringList runs(const VenueGrid& g) {
    QStringList out;
    for (const GridSpan& s : g.blockSpans())
        out << QStringLiteral("%1-%2").arg(s.column).arg(s.column + s.span - 1);
    return out;
}

} // namespace

class TstVenueGrid : public QObject {
    Q_OBJECT

private slots:
    void shape() {
        const VenueGrid all = BuildVenueGrid(GridSettings{}, oneVenue(), QTime(9, 0));
        // Default settings cover the whole day: 3 leading columns plus 144 ten-minute slots gives
        // 147. The rows are the two headers and the one venue.
        QCOMPARE(all.columnCount, 147);
        QCOMPARE(all.rowCount, 3);
        const VenueGrid day = BuildVenueGrid(hours("08:00", "22:00"), oneVenue(), QTime(9, 0));
        // 08:00 to 22:00 is 14 hours of six slots each, so 84 slots follow the 3 leading columns.
        QCOMPARE(day.columnCount, 84 + 3);
        QCOMPARE(day.at(0, 0).text, QString("         <场地/时间>"));
        QCOMPARE(day.at(0, 3).text, QString("08:00"));
        QCOMPARE(day.at(0, 9).text, QString("09:00"));
        QCOMPARE(day.at(1, 0).text, QString("场地"));
        QCOMPARE(day.at(2, 0).text, QString("1号场"));
        QCOMPARE(day.at(2, 1).text, QString("羽毛球场"));
        QCOMPARE(day.at(2, 2).text, QString("空闲"));
        const SlotTable table = buildSlotTable(hours("08:00", "22:00"));
        QCOMPARE(SlotColumnOfTime(table, "08:00"), 3);
        // A time inside a slot maps to that slot's column: 09:07 lies in 09:00-09:10, column 9.
        QCOMPARE(SlotColumnOfTime(table, "09:07"), 9);
        QCOMPARE(SlotColumnOfTime(table, "22:00"), 87); // one past the last slot
        // A time before the grid's start yields 0, the same as the first label column, rather than
        // a negative column.
        QCOMPARE(SlotColumnOfTime(table, "07:50"), 0);
    }

    void statusWords_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("word");
        // clang-format off
        QTest::newRow("free") << "KX" << "空闲";
        QTest::newRow("booked") << "YD" << "预订";
        // Statuses without a word, such as XP or an empty status, leave the status cell blank.
        QTest::newRow("XP") << "XP" << "";
        QTest::newRow("null") << "" << "";
        // clang-format on
    }
    void statusWords() {
        QFETCH(QString, status);
        QFETCH(QString, word);
        QCOMPARE(BuildVenueGrid(GridSettings{}, oneVenue(status), QTime(9, 0)).at(2, 2).text, word);
    }

    // Bookings on an 08:00-22:00 grid (09:00 is column 9, each slot one column).
    void bookings_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<bool>("labelled");
        // clang-format off
        QTest::newRow("09:00-10:30") << "08:00" << gridAt(9, 0) << gridAt(10, 30) << QStringList{"9-17"} << true;
        QTest::newRow("07:30-08:30") << "08:00" << gridAt(7, 30) << gridAt(8, 30) << QStringList{"3-5"} << true;
        // 10:05 falls in column 15's slot and 10:55 in column 20's, so the block stops at 19.
        QTest::newRow("10:05-10:55") << "08:00" << gridAt(10, 5) << gridAt(10, 55) << QStringList{"15-19"} << true;
        // Begin and end share column 15; the block still takes that one cell but gets no label or
        // code.
        QTest::newRow("10:00-10:05") << "08:00" << gridAt(10, 0) << gridAt(10, 5) << QStringList{"15-15"} << false;
        // A grid at 08:05 shifts the slots five minutes: 09:00 lies in 08:55-09:05, column 8, and
        // 10:00 in column 14, giving 8-13.
        QTest::newRow("grid at 08:05") << "08:05" << gridAt(9, 0) << gridAt(10, 0) << QStringList{"8-13"} << true;
        QTest::newRow("08:05, past the grid's end") << "08:05" << gridAt(21, 30) << gridAt(23, 0) << QStringList{"83-85"} << true;
        QTest::newRow("08:05, into the next day") << "08:05" << gridAt(21, 30) << gridAt(1, 0, 1) << QStringList{"83-85"} << true;
        // A booking begun before the grid is cut to column 3; its end at 09:00 is column 8 on this
        // grid, so the block is 3-7.
        QTest::newRow("08:05, from the day before") << "08:05" << gridAt(20, 0, -1) << gridAt(9, 0) << QStringList{"3-7"} << true;
        QTest::newRow("08:05, begun before the grid") << "08:05" << gridAt(7, 0) << gridAt(8, 30) << QStringList{"3-4"} << true;
        // Running past 22:00 on an 08:00 grid fills up to the last slot, column 86.
        QTest::newRow("past the grid's end") << "08:00" << gridAt(21, 0) << gridAt(23, 0) << QStringList{"81-86"} << true;
        QTest::newRow("into the next day") << "08:00" << gridAt(21, 30) << gridAt(1, 0, 1) << QStringList{"84-86"} << true;
        QTest::newRow("from the day before") << "08:00" << gridAt(20, 0, -1) << gridAt(9, 0) << QStringList{"3-8"} << true;
        // clang-format on
    }
    void bookings() {
        QFETCH(QString, start);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, blocks);
        QFETCH(bool, labelled);
        VenueGridData d = oneVenue();
        d.bookings.push_back(booking(begin, end));
        const VenueGrid g = BuildVenueGrid(hours(start, "22:00"), d, QTime(9, 0));
        QCOMPARE(runs(g), blocks);
        // The block's first cell carries the label, title, hint and code; the code is the
        // booking's vouCode followed by ",RE".
        const GridSpan s = g.blockSpans().front();
        const GridCell& first = g.at(2, s.column);
        QCOMPARE(g.colourAt(2, s.column), kBookingColour);
        QCOMPARE(first.label, labelled ? QString("张三") : QString());
        QCOMPARE(first.code, labelled ? QString("CD1,RE") : QString());
        if (labelled) {
            QCOMPARE(first.title, QString("1号场->张三"));
            QVERIFY(first.hint.startsWith("场地名称:1号场\r\n预订客人:张三\r\n会员卡号:M1"));
            QVERIFY(first.hint.endsWith("\r\n备    注:备注"));
            // The last cell of the block carries the same code, so either end of the block leads
            // back to the booking.
            QCOMPARE(g.at(2, s.column + s.span - 1).code, QString("CD1,RE"));
        }
    }

    // A booking running past the grid's end (or into the next day) fills only its own slots,
    // on a grid starting off the ten minutes too: an earlier booking of the venue stays shown.
    // A booking wholly before the grid's start or after its end fills nothing.
    void bookingsKeepToTheirSlots_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("blocks");
        // clang-format off
        QTest::newRow("08:05, 21:30-23:00") << "08:05" << gridAt(21, 30) << gridAt(23, 0) << QStringList{"8-16", "83-85"};
        QTest::newRow("08:05, overnight") << "08:05" << gridAt(21, 30) << gridAt(2, 0, 1) << QStringList{"8-16", "83-85"};
        QTest::newRow("08:05, after the grid") << "08:05" << gridAt(22, 10) << gridAt(23, 0) << QStringList{"8-16"};
        // Ending exactly at the grid's 08:05 start fills nothing, like bookings wholly before or
        // after the grid.
        QTest::newRow("08:05, ends at its start") << "08:05" << gridAt(7, 0) << gridAt(8, 5) << QStringList{"8-16"};
        QTest::newRow("08:00, after the grid") << "08:00" << gridAt(22, 30) << gridAt(23, 30) << QStringList{"9-17"};
        QTest::newRow("08:00, before the grid") << "08:00" << gridAt(6, 0) << gridAt(7, 0) << QStringList{"9-17"};
        // clang-format on
    }
    void bookingsKeepToTheirSlots() {
        QFETCH(QString, start);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, blocks);
        VenueGridData d = oneVenue();
        d.bookings.push_back(booking(gridAt(9, 0), gridAt(10, 30), "甲"));
        GridBooking late = booking(begin, end, "乙");
        late.vouCode = "CD2";
        d.bookings.push_back(late);
        const VenueGrid g = BuildVenueGrid(hours(start, "22:00"), d, QTime(9, 0));
        QCOMPARE(runs(g), blocks);
        const int first = g.blockSpans().front().column;
        // The first block is still the earlier booking, labelled and coded as CD1.
        QCOMPARE(g.at(2, first).label, QString("甲"));
        QCOMPARE(g.at(2, first).code, QString("CD1,RE"));
    }

    // A later booking overwriting part of an earlier one wins those cells.
    void laterBookingWins() {
        VenueGridData d = oneVenue();
        d.bookings.push_back(booking(gridAt(9, 0), gridAt(10, 0), "甲"));
        GridBooking b = booking(gridAt(9, 30), gridAt(10, 30), "乙");
        b.vouCode = "CD2";
        d.bookings.push_back(b);
        const VenueGrid g = BuildVenueGrid(hours("08:00", "22:00"), d, QTime(9, 0));
        // 甲 alone would be 9-14 and 乙 is 12-17; the overlap 12-14 goes to 乙, leaving 甲 with 9-11
        // and its code kept at column 11.
        QCOMPARE(runs(g), (QStringList{"9-11", "12-17"}));
        QCOMPARE(g.at(2, 12).label, QString("乙"));
        QCOMPARE(g.at(2, 11).code, QString("CD1,RE"));
    }

    void venueStates() {
        const GridSettings s = hours("08:00", "22:00");
        VenueGrid g = BuildVenueGrid(s, oneVenue("KX", "y"), QTime(9, 0));
        // A stopped venue fills its whole row, columns 3 to 86, with the label in the first cell
        // and the code ",TY" after an empty vouCode.
        QCOMPARE(runs(g), QStringList{"3-86"});
        QCOMPARE(g.colourAt(2, 40), kStoppedColour);
        QCOMPARE(g.at(2, 3).label, QString("停用"));
        QCOMPARE(g.at(2, 50).title, QString("1号场->已停用"));
        QCOMPARE(g.at(2, 50).code, QString(",TY"));

        // A ZY venue with no bill number also fills the whole row, coded ",ZY".
        g = BuildVenueGrid(s, oneVenue("ZY"), QTime(9, 0));
        QCOMPARE(runs(g), QStringList{"3-86"});
        QCOMPARE(g.at(2, 3).label, QString("占用"));
        QCOMPARE(g.at(2, 3).code, QString(",ZY"));

        // Occupied by a bill: the span of its line on the venue, no label.
        VenueGridData d = oneVenue("ZY", "n", "KD1");
        // With a bill number the venue shows only its occupancy line: 09:00-10:00 is columns 9-14,
        // coded with the bill and ",ZY".
        d.occupancy.push_back({"KD1", "V1", "", gridAt(9, 0), gridAt(10, 0)});
        g = BuildVenueGrid(s, d, QTime(9, 0));
        QCOMPARE(runs(g), QStringList{"9-14"});
        QCOMPARE(g.colourAt(2, 9), kOccupiedColour);
        QCOMPARE(g.at(2, 9).label, QString());
        QCOMPARE(g.at(2, 9).code, QString("KD1,ZY"));
        QVERIFY(g.at(2, 9).hint.contains("开始时间:2026-12-12 09:00:00"));
        // Still timing: the start cell only.
        d.occupancy.front().end = QDateTime();
        g = BuildVenueGrid(s, d, QTime(9, 0));
        QCOMPARE(runs(g), QStringList{"9-9"});
        QCOMPARE(g.at(2, 9).code, QString());
        // No line of the bill on the venue: nothing.
        d.occupancy.clear();
        // A ZY venue with a bill number but no occupancy line shows no block at all, unlike the
        // whole-row case without a bill number.
        QVERIFY(runs(BuildVenueGrid(s, d, QTime(9, 0))).isEmpty());
    }

    void balloons() {
        // Titles up to 100 characters pass unchanged; longer ones are cut to 97 characters plus
        // "...", keeping the total at 100.
        QCOMPARE(balloonTitle(QString(100, 'a')), QString(100, 'a'));
        QCOMPARE(balloonTitle(QString(101, 'a')), QString(97, 'a') + "...");
        GridCell booking;
        booking.title = "1号场->张三";
        booking.hint = "场地名称:1号场\r\n预订客人:<张三>";
        booking.code = "CD1,RE";
        const QString html = balloonHtml(booking);
        QVERIFY(html.contains("bgcolor=\"#0000ff\""));
        // The hint's "\r\n" becomes <br>, and angle brackets are escaped.
        QVERIFY(html.contains("场地名称:1号场<br>预订客人:&lt;张三&gt;"));
        booking.code = "KD1,ZY";
        // The blue background follows the ",RE" booking code; the occupancy code ",ZY" does not
        // get it.
        QVERIFY(!balloonHtml(booking).contains("#0000ff"));
    }

    void currentSlot_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("column");
        QTest::newRow("07:55 before the grid") << QTime(7, 55) << 0;
        QTest::newRow("08:00") << QTime(8, 0) << 3;
        // 09:17 lies in the 09:10 slot, column 10. 22:00 is past the last slot, so no column is
        // marked (0).
        QTest::newRow("09:17") << QTime(9, 17) << 10;
        QTest::newRow("21:59") << QTime(21, 59) << 86;
        QTest::newRow("22:00 after the grid") << QTime(22, 0) << 0;
    }
    void currentSlot() {
        QFETCH(QTime, now);
        QFETCH(int, column);
        const VenueGrid g = BuildVenueGrid(hours("08:00", "22:00"), oneVenue(), now);
        QCOMPARE(g.markColumn, column);
        // The mark ":" goes in header row 1 at the marked column, while column 2 of that row keeps
        // its heading.
        if (column)
            QCOMPARE(g.at(1, column).text, QString(":"));
        QCOMPARE(g.at(1, 2).text, QString("状态"));
    }
};

// QTEST_APPLESS_MAIN runs these tests without an application object, and the grid functions are
// called directly.
QTEST_APPLESS_MAIN(TstVenueGrid)
#include "tst_venue_grid.moc"
