// Venues at club scale: 500 venues (60 of them of one type), 200,000 past bookings and 300
// bookings today. Measures a venue opening against the bare statements that write the same
// rows, the venue board's reads and tile picture, a three-venue booking (overlap test included)
// against the bare overlap reads and inserts, the booking grid of one type (60 venues × 144
// slots: load and build), the venue board page's refresh (offscreen) and the booking list of
// today. A new SQLite database in a temporary folder, or PostgreSQL when
// VADU_BENCH_PG names a database as host:port/database (VADU_BENCH_PG_USER,
// VADU_BENCH_PG_PASSWORD). Arguments: past bookings (default 200000), repetitions (default 20).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/TSY_ChangDiKaiDan.h"
#include "frontdesk/venues/BookingList.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueGrid.h"
#include "frontdesk/venues/VenueOpening.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// The fixed day that the generated bookings and the timed steps share: past bookings fall before
// it, and today's 300 bookings and the openings fall on it.
const QDate kToday(2026, 12, 12);

// Executes an already prepared and bound statement and returns true on success; on failure it
// prints the driver's error text to stderr and returns false, and generate() then stops inserting
// at once without reaching its commit.
bool run(QSqlQuery& q) {
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// Zero-pads to four digits, so 7 gives "V0007" and 499 gives "V0499", and the codes sort in the
// same order as their numbers.
QString venueCode(int i) {
    return QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0'));
}

// All rows are written in one transaction. ANALYZE runs only after the commit so that the
// planner's statistics cover the full data before any measurement.
void generate(int pastBookings) {
    db::Transaction tx;
    db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) VALUES "
                "('A', '羽毛球场', 1)");
    db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) VALUES "
                "('B', '网球场', 2)");
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES ('01', '场地')");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, price, "
                "isPriceRule, isBinding, isStop) VALUES ('01', 'CD01', '场地费', '01', 0, 'y', "
                "'n', 'n')");
    QSqlQuery q(db::Database::connection());
    q.prepare("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, OrderID, "
              "Status, ItemCode, vouCode, isStop) VALUES (?, ?, ?, ?, ?, 'CD01', '', 'n')");
    // The first 60 venues (V0000 to V0059) are type A and the other 440 are type B. Every fourth
    // type-A venue (0, 4, …, 56, so 15 venues) starts with status ZY and all others start as KX.
    for (int i = 0; i < 500; ++i) {
        q.addBindValue(venueCode(i));
        q.addBindValue(i < 60 ? "A" : "B");
        q.addBindValue(QStringLiteral("%1号场").arg(i));
        q.addBindValue(i);
        q.addBindValue(i < 60 && i % 4 == 0 ? "ZY" : "KX");
        if (!run(q))
            return;
    }
    q.prepare("INSERT INTO SY_ChangDiOrder (vouCode, vouDate, ChangDiCode, Status, OrderClient, "
              "Phone, CardCode, BegDateTime, EndDateTime, Memo, QxUser) VALUES (?, ?, ?, ?, ?, "
              "'139', '', ?, ?, '', '')");
    // Rows below pastBookings are history, 500 to a day going backwards (n 0 to 499 yesterday, n
    // 500 the day before). The last 300 rows fall on kToday and only on type-A venues (n % 60).
    // The start time is 8 + (n / 60) % 13 hours and (n % 6) × 10 minutes, so n = 125 starts at
    // 10:50.
    for (int i = 0; i < pastBookings + 300; ++i) {
        const bool today = i >= pastBookings;
        const int n = today ? i - pastBookings : i;
        const QDate d = today ? kToday : kToday.addDays(-1 - n / 500);
        const QDateTime b(d, QTime(8 + (n / 60) % 13, (n % 6) * 10));
        // "CD" followed by the row index padded to ten digits, so every generated booking has its
        // own voucher code.
        q.addBindValue(QStringLiteral("CD%1").arg(i, 10, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDate(d));
        q.addBindValue(venueCode(today ? n % 60 : n % 500));
        // Parsed as (today || n % 3) ? "0" : "1". All of today's bookings and two in three past
        // ones get status "0"; past rows with n divisible by 3 get "1".
        q.addBindValue(today || n % 3 ? "0" : "1");
        q.addBindValue(QStringLiteral("客人%1").arg(n % 1000));
        q.addBindValue(db::toDbDateTime(b));
        // Each booking lasts 3000 seconds, that is 50 minutes, so n = 125 runs from 10:50 to
        // 11:40.
        q.addBindValue(db::toDbDateTime(b.addSecs(3000)));
        if (!run(q))
            return;
    }
    tx.commit();
    db::execute("ANALYZE");
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int past = bench::intArgument(argc, argv, 1, 200000);
    const int reps = bench::intArgument(argc, argv, 2, 20);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    // Built before the data is generated and kept alive until main returns, so every timed step
    // runs while it exists. It is set to 7:00 on kToday, the same time the openings below start.
    FixedClock clock(QDateTime(kToday, QTime(7, 0)));
    generate(past);

    // Openings on the type-B venues, one per repetition.
    int next = 100;
    // `next` starts at 100, inside the type-B range, and each repetition takes a new code. This
    // measurement and the bare one that follows therefore never open the same venue twice.
    const double open = bench::medianMs(reps, [&] {
        VenueOpeningInput in;
        in.ChangDiCode = venueCode(next++);
        in.begin = QDateTime(kToday, QTime(7, 0));
        in.end = in.begin.addSecs(3600);
        bench::expectDone("venue opening", openVenueBill(in));
    });
    // The bare counterpart: two bill numbers, the open-order row, the item and unit reads, one
    // order-detail line, and the venue marked ZY with the new bill. All of it runs in one
    // transaction, as the opening does.
    const double openBare = bench::medianMs(reps, [&] {
        db::Transaction tx;
        const QString bill = GetNextBillNo("KD");
        const QString venue = venueCode(next++);
        db::execute("INSERT INTO SY_OpenOrder (vouCode, vouType, ChangDiCode, CreateDateTime, "
                    "isCancel, isLC, isCheckOut, isLock) VALUES (:v, 'CD', :c, :t, 'n', 'n', "
                    "'n', 'n')",
                    {{"v", bill}, {"c", venue}, {"t", db::toDbDateTime(Clock::now())}});
        db::scalar("SELECT ItemCode FROM Bas_ChangDi WHERE ChangDiCode = :c", {{"c", venue}});
        db::scalar("SELECT UnitCode FROM Sp_ItemDetail WHERE ItemCode = 'CD01'");
        db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, "
                    "Status, ChangDiCode) VALUES (:k, :v, 'CD01', 1, 0, '1', :c)",
                    {{"k", GetNextBillNo("XD")}, {"v", bill}, {"c", venue}});
        db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE ChangDiCode = :c",
                    {{"v", bill}, {"c", venue}});
        tx.commit();
    });
    std::printf("venue opening: %.2f ms, bare SQL %.2f ms (%.2fx)\n", open, openBare,
                open / openBare);

    // Three-venue bookings on later days, never colliding.
    int day = 1;
    // Each repetition books V0001 to V0003 from 10:00 to 11:00 one day later than the previous
    // one. `day` is shared with the bare loop, so no booking ever lands on kToday or on a day
    // already used, and the overlap test always finds nothing.
    const double book = bench::medianMs(reps, [&] {
        BookingInput in;
        in.venues = QStringList{venueCode(1), venueCode(2), venueCode(3)};
        in.OrderClient = "客人";
        in.begin = QDateTime(kToday.addDays(day++), QTime(10, 0));
        in.end = in.begin.addSecs(3600);
        bench::expectDone("venue booking", bookVenues(in));
    });
    const double bookBare = bench::medianMs(reps, [&] {
        db::Transaction tx;
        const QDateTime b(kToday.addDays(day++), QTime(10, 0));
        const QString number = GetNextBillNo("CD");
        // For each venue, the overlap read comes before that venue's insert. A booking with status
        // "0" or "3" overlaps when it begins before the new end and ends after the new begin, so a
        // booking that ends exactly at 10:00 does not count.
        for (int v = 1; v <= 3; ++v) {
            db::exists("SELECT 1 FROM SY_ChangDiOrder WHERE ChangDiCode = :c AND Status IN ('0', "
                       "'3') AND BegDateTime < :e AND EndDateTime > :b",
                       {{"c", venueCode(v)},
                        {"b", db::toDbDateTime(b)},
                        {"e", db::toDbDateTime(b.addSecs(3600))}});
            db::execute("INSERT INTO SY_ChangDiOrder (vouCode, ChangDiCode, Status, BegDateTime, "
                        "EndDateTime) VALUES (:v, :c, '0', :b, :e)",
                        {{"v", number},
                         {"c", venueCode(v)},
                         {"b", db::toDbDateTime(b)},
                         {"e", db::toDbDateTime(b.addSecs(3600))}});
        }
        tx.commit();
    });
    std::printf("three-venue booking: %.2f ms, bare SQL %.2f ms (%.2fx)\n", book, bookBare,
                book / bookBare);

    size_t blocks = 0;
    // This first figure times loading and building together. The two measurements after it time
    // each half on its own.
    const double grid = bench::medianMs(reps, [&] {
        const VenueGridData data = LoadVenueGrid("A", kToday);
        const VenueGrid g = BuildVenueGrid(GridSettings{}, data, QTime(9, 0));
        blocks = g.blockSpans().size();
    });
    std::printf("booking grid (60 venues x 144 slots, 300 bookings): %.2f ms, %zu blocks\n", grid,
                blocks);
    VenueGridData loaded;
    // The grid is loaded once outside the build measurement, so the build figure contains no
    // database reads.
    const double load = bench::medianMs(reps, [&] { loaded = LoadVenueGrid("A", kToday); });
    const double build = bench::medianMs(reps, [&] {
        blocks = BuildVenueGrid(GridSettings{}, loaded, QTime(9, 0)).blockSpans().size();
    });
    std::printf("  of which load %.2f ms, build %.2f ms\n", load, build);

    // The venue board's refresh without widgets: both reads and the tile picture of 500 venues.
    size_t tiles = 0;
    const double board = bench::medianMs(reps, [&] {
        // Uses the same 1600 width that the board page is laid out at below, so the two figures
        // describe the same tile picture.
        tiles = buildBoard(BoardKind::Venue, 1600, readBoardResources(BoardKind::Venue),
                           readBoardHolders(BoardKind::Venue))
                    .tiles.size();
    });
    std::printf("venue board (%zu venues): reads and picture %.2f ms\n", tiles, board);

    // The venue board page's whole refresh: the repair, both reads, layout and fill on the
    // tile canvas (offscreen).
    TSY_ChangDiKaiDan page;
    page.setLayoutWidth(1600);
    page.resize(1600, 900);
    // The page is shown and pending events are processed once before timing, so the first layout
    // is not counted in the refresh figure.
    page.show();
    QCoreApplication::processEvents();
    const double refresh = bench::medianMs(reps, [&] { page.actOKExecute(); });
    std::printf("venue board page refresh (%d tiles): %.2f ms\n", page.tileCount(), refresh);

    // The booking list as it opens: the bookings covering today.
    BookingListFilter filter;
    filter.covering = kToday;
    // The SQL and its binds are built once, outside the timing; each repetition only binds,
    // executes and steps through the rows.
    const auto [listSql, listBinds] = bookingListQuery(filter);
    int listed = 0;
    const double list = bench::medianMs(reps, [&] {
        db::Sql q(listSql);
        for (auto it = listBinds.cbegin(); it != listBinds.cend(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        // Reset on every repetition, so the printed count is the row count of the last run alone.
        listed = 0;
        while (q.next())
            ++listed;
    });
    std::printf("booking list for today (%d rows): %.2f ms\n", listed, list);
    return bench::exitCode();
}
