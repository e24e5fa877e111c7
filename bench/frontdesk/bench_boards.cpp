// The front-desk boards at club scale: 500 wristbands with 200 open bills among 1,000,000 past
// visits, and 500 lockers with their rentals among 500,000 past ones. Measures the two reads
// of each board's refresh against the bare SELECTs, the whole refresh (reads, layout and fill
// on the tile canvas, offscreen) and "租用查询" for today (a locker rental is measured by
// bench_locker_rental). A new SQLite database in a temporary folder, or
// PostgreSQL when VADU_BENCH_PG names a database as host:port/database (VADU_BENCH_PG_USER,
// VADU_BENCH_PG_PASSWORD). Arguments: past visits (default 1000000), past rentals (default
// 500000), repetitions (default 20).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/TSY_CWGHire.h"
#include "frontdesk/boards/TSY_ShouPaiKaiDan.h"
#include "frontdesk/lockers/TSY_CWGHireLog.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// The fixed business day. Past visits and rentals are dated before it, and open bills and open
// rentals fall on it. The clock below is fixed at 11:00 on this day, after every open bill's
// 9:00–9:59 time.
const QDate kToday(2026, 12, 12);

// Executes the prepared statement and prints the driver's error on failure. A false return makes
// generate stop at once, skipping both the commit and ANALYZE.
bool run(QSqlQuery& q) {
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// Fills every table the boards and the hire log read inside one transaction. It then runs ANALYZE
// so the planner has statistics before any timing starts.
void generate(int visits, int rentals) {
    db::Transaction tx;
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) VALUES "
                "('A', '男宾', 1)");
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) VALUES "
                "('B', '女宾', 2)");
    db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) VALUES "
                "('G', '大柜', 1)");
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName) VALUES ('01', '金卡')");
    QSqlQuery q(db::Database::connection());
    q.prepare(
        "INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, OrderID, Status) "
        "VALUES (?, ?, ?, ?, ?)");
    // 500 wristbands S0000–S0499: the first 300 are type A and the other 200 are type B.
    for (int i = 0; i < 500; ++i) {
        const QString code = QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
        q.addBindValue(code);
        q.addBindValue(i < 300 ? "A" : "B");
        q.addBindValue(code);
        q.addBindValue(i);
        // Two of every five wristbands (i % 5 = 0 or 1) are in use, which gives 200. These are the
        // same wristbands the open bills below take.
        q.addBindValue(i % 5 < 2 ? "ZY" : "KX");
        if (!run(q))
            return;
    }
    q.prepare("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, OrderID, "
              "Status, vouCode) "
              "VALUES (?, 'G', ?, ?, ?, '')");
    for (int i = 0; i < 500; ++i) {
        q.addBindValue(QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("%1号柜").arg(i));
        q.addBindValue(i);
        // The same two-in-five pattern marks 200 of the 500 lockers rented.
        q.addBindValue(i % 5 < 2 ? "CZ" : "KX");
        if (!run(q))
            return;
    }
    q.prepare("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
              "MemberName, "
              "CardYuE, CardJiFen, XFMoneyTotal, JiFenTotal) VALUES (?, ?, '1', '01', '1', ?, "
              "100000, 0, 0, 0)");
    // Members M000000–M001999. Visits and rentals cycle through them with i % 2000.
    for (int i = 0; i < 2000; ++i) {
        q.addBindValue(QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("X%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("会员%1").arg(i));
        if (!run(q))
            return;
    }
    // Past visits, closed; then the 200 open bills on the wristbands in use.
    q.prepare("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, CardCode, ShouPaiCode, "
              "CreateDateTime, "
              "isCheckOut, isLC) VALUES (?, ?, 'SP', ?, ?, ?, 'y', 'y')");
    // 300 closed visits per day, counting back from yesterday. For example, i = 0..299 falls on
    // kToday − 1 and i = 300 on kToday − 2, so 1,000,000 visits reach back 3,334 days.
    for (int i = 0; i < visits; ++i) {
        const QDateTime t = QDateTime(kToday.addDays(-1 - i / 300), QTime(10, 0));
        q.addBindValue(QStringLiteral("KD%1").arg(i, 10, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDateTime(t));
        q.addBindValue(QStringLiteral("M%1").arg(i % 2000, 6, 10, QLatin1Char('0')));
        // Past visits cycle over all 500 wristbands, so every wristband has a long history.
        q.addBindValue(QStringLiteral("S%1").arg(i % 500, 4, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDateTime(t));
        if (!run(q))
            return;
    }
    q.prepare("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, CardCode, ShouPaiCode, "
              "CreateDateTime) "
              "VALUES (?, ?, 'SP', ?, ?, ?)");
    // Only the in-use wristbands (i % 5 < 2) get an open bill, giving 200 bills. Their columns for
    // checked-out and left are not set here.
    for (int i = 0; i < 500; ++i) {
        if (i % 5 >= 2)
            continue;
        // Creation times spread over 9:00–9:59. For example, i = 61 gives 9:01.
        const QDateTime t(kToday, QTime(9, i % 60));
        q.addBindValue(QStringLiteral("KDOPEN%1").arg(i, 4, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDateTime(t));
        q.addBindValue(QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDateTime(t));
        if (!run(q))
            return;
    }
    // Past rentals, stopped; the open ones on the rented lockers; a few made today.
    q.prepare(
        "INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, ChuWuGuiCode, "
        "BegDate, EndDate, HireType, HireMoney, HireTotal, opvouCode, CreateUser, CreateDateTime, "
        "shUser, shDate) VALUES (?, ?, ?, '1', '01', ?, ?, ?, 'CZ', 10, 10, '', 'admin', ?, ?, ?)");
    const int open = 200;
    // The 200 open rentals come after the past ones, at indices rentals..rentals+199.
    for (int i = 0; i < rentals + open; ++i) {
        const bool isOpen = i >= rentals;
        // An open rental j = i − rentals maps to locker j / 2 × 5 + j % 2. For example, j = 0 → 0,
        // 1 → 1, 2 → 5, 3 → 6, 199 → 496. These are exactly the lockers marked CZ above. Past
        // rentals cycle i % 500.
        const int locker = isOpen ? (i - rentals) / 2 * 5 + (i - rentals) % 2 : i % 500;
        // Past rentals are 200 per day back from yesterday. Open ones start on kToday and each
        // runs 30 days.
        const QDate d = isOpen ? kToday : kToday.addDays(-1 - i / 200);
        q.addBindValue(QStringLiteral("CW%1").arg(i, 10, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDate(d));
        q.addBindValue(QStringLiteral("M%1").arg(i % 2000, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("G%1").arg(locker, 4, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDate(d));
        q.addBindValue(db::toDbDate(d.addDays(30)));
        q.addBindValue(db::toDbDateTime(QDateTime(d, QTime(10, 0))));
        // Open rentals keep an empty shUser and a null shDate. The bare locker read selects these
        // by COALESCE(shUser, '') = ''. Past ones carry 'admin' and an end stamp.
        q.addBindValue(isOpen ? QVariant(QString()) : QVariant(QStringLiteral("admin")));
        q.addBindValue(isOpen ? QVariant()
                              : db::toDbDateTime(QDateTime(d.addDays(30), QTime(10, 0))));
        if (!run(q))
            return;
    }
    // Commits before ANALYZE, so the statistics cover every inserted row.
    tx.commit();
    db::execute("ANALYZE");
}

// Runs a bare SELECT and reads its rows with every value, as the board reads them (the
// PostgreSQL driver converts a value only when it is asked for).
int countRows(const QString& sql) {
    // Forward-only, so the driver does not keep rows that have already been read.
    QSqlQuery q(db::Database::connection());
    q.setForwardOnly(true);
    q.exec(sql);
    // The column count is read once. Every row then reads that many values.
    const int columns = q.record().count();
    int n = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, so the board widgets can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Positional arguments 1–3, with the defaults given here.
    const int visits = bench::intArgument(argc, argv, 1, 1000000);
    const int rentals = bench::intArgument(argc, argv, 2, 500000);
    const int reps = bench::intArgument(argc, argv, 3, 20);
    bench::BenchDatabase database;
    // Exits with 1 when no database could be opened.
    if (!database.isOpen())
        return 1;
    FixedClock clock(QDateTime(kToday, QTime(11, 0)));
    QElapsedTimer gen;
    gen.start();
    generate(visits, rentals);
    std::printf("generated %d visits and %d rentals in %.0f ms\n", visits, rentals,
                gen.elapsed() * 1.0);

    for (BoardKind kind : {BoardKind::Wristband, BoardKind::Locker}) {
        const char* name = kind == BoardKind::Wristband ? "wristband" : "locker";
        size_t tiles = 0, holders = 0;
        // Each read is timed on its own as a median over reps runs. The counts are kept from the
        // last run.
        const double resources =
            bench::medianMs(reps, [&] { tiles = readBoardResources(kind).size(); });
        const double holderRead =
            bench::medianMs(reps, [&] { holders = readBoardHolders(kind).size(); });
        // The sum of the two medians is compared with the single median of both bare SELECTs.
        const double reads = resources + holderRead;
        std::printf("%s board: resources %.2f ms, holders %.2f ms\n",
                    kind == BoardKind::Wristband ? "wristband" : "locker", resources, holderRead);
        // The bare reads are the two plain SELECTs for the same board, timed together in one run.
        const double bare = bench::medianMs(reps, [&] {
            if (kind == BoardKind::Wristband) {
                countRows(
                    "SELECT ShouPaiTypeCode, ShouPaiCode, ShouPaiName, Status FROM Bas_ShouPai "
                    "ORDER BY OrderID, ShouPaiCode");
                countRows("SELECT ShouPaiCode, vouCode, CreateDateTime FROM SY_OpenOrder WHERE "
                          "isCancel = 'n' AND isCheckOut = 'n' AND ShouPaiCode <> ''");
            } else {
                countRows(
                    "SELECT ChuWuGuiTypeCode, ChuWuGuiCode, ChuWuGuiName, Status FROM Bas_ChuWuGui "
                    "ORDER BY OrderID, ChuWuGuiCode");
                countRows("SELECT ChuWuGuiCode, vouCode, BegDate, EndDate FROM SY_ChuWu WHERE "
                          "COALESCE(shUser, '') = ''");
            }
        });
        // The ratio's divisor is at least 0.001 ms, so a bare median of zero cannot divide by
        // zero. For example, reads 3.0 and bare 1.5 print 2.00x.
        std::printf("%s board reads: %zu tiles, %zu holders, %.2f ms, bare %.2f ms (%.2fx)\n", name,
                    tiles, holders, reads, bare, reads / std::max(bare, 0.001));
        std::unique_ptr<TSY_BoardPage> page;
        if (kind == BoardKind::Wristband)
            page = std::make_unique<TSY_ShouPaiKaiDan>();
        else
            page = std::make_unique<TSY_CWGHire>();
        // The page is sized, shown and given its pending events before any timing. The first show
        // is therefore not part of the refresh figures.
        page->setLayoutWidth(1280);
        page->resize(1280, 900);
        page->show();
        QCoreApplication::processEvents();
        // The whole refresh: the reads, layout and fill as one call.
        const double refresh = bench::medianMs(reps, [&] { page->actOKExecute(); });
        const double layout = bench::medianMs(reps, [&] { page->LayoutTiles(); });
        // The fill has no median of its own. It is the median of layout plus fill minus the layout
        // median, for example 5.0 − 2.0 = 3.0 ms. Noise between the two medians can make it small
        // or negative.
        const double fill = bench::medianMs(reps,
                                            [&] {
                                                page->LayoutTiles();
                                                page->FillTiles();
                                            }) -
                            layout;
        std::printf(
            "%s board refresh (reads, layout, fill): %.2f ms (layout %.2f ms, fill %.2f ms)\n",
            name, refresh, layout, fill);
    }

    // A hire-log filter covering only kToday, from and to.
    HireLogFilter today;
    today.hireFrom = kToday;
    today.hireTo = kToday;
    int rows = 0;
    const double query = bench::medianMs(reps, [&] {
        // hireLogQuery returns the SQL text and its bind values, which are bound together before
        // the query runs.
        const auto [sql, binds] = hireLogQuery(today);
        db::Sql q(sql);
        q.bind(binds);
        q.exec();
        // Reset on each run, so the printed count is one run's rows and not a total over reps.
        rows = 0;
        while (q.next())
            ++rows;
    });
    std::printf("租用查询 today: %d rows, %.2f ms\n", rows, query);
    // The exit code comes from the bench support, not from the timings above.
    return bench::exitCode();
}
