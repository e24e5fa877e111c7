// Trainer bookings at club scale: 50 trainers among 2,000 staff, past bookings (default
// 200,000) and 200 bookings today. Measures the trainer board of one day (load and build:
// 50 trainers × 144 slots), the booking list's opening query (bookings covering today), and a
// two-trainer booking (overlap test included) against the bare overlap reads and inserts.
// A new SQLite database in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a
// database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments:
// past bookings (default 200000), repetitions (default 20).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/services/DatabaseServices.h"
#include "orderdesk/trainerbook/TrainerBoard.h"
#include "orderdesk/trainerbook/TrainerBooking.h"
#include "orderdesk/trainerbook/TrainerBookingFilter.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

const QDate kToday(2026, 12, 12);

// Prints the driver's error text to stderr and returns false, so generate stops at the first row
// that fails, before its commit.
bool run(QSqlQuery& q) {
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// "HR" plus five digits: staff(7) is "HR00007".
QString staff(int i) {
    return QStringLiteral("HR%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Trainers are the staff numbers 0..49.
void generate(int pastBookings) {
    db::Transaction tx;
    // One prepared statement on the benchmark connection, rebound for each row, and run inside the
    // open transaction.
    QSqlQuery q(db::Database::connection());
    q.prepare("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isTrainer, OrderID) "
              "VALUES (?, ?, '01', '01', ?, ?)");
    // 2000 staff with OrderID equal to their number; only numbers 0 to 49 have isTrainer 'y'.
    for (int i = 0; i < 2000; ++i) {
        q.addBindValue(staff(i));
        q.addBindValue(QStringLiteral("员工%1").arg(i));
        q.addBindValue(i < 50 ? "y" : "n");
        q.addBindValue(i);
        if (!run(q))
            return;
    }
    q.prepare("INSERT INTO SY_PrivateTeachOrder (vouCode, vouDate, pnl, Status, OrderClient, "
              "Phone, CardCode, BegDateTime, EndDateTime, Memo, QxUser) VALUES (?, ?, ?, ?, ?, "
              "'139', '', ?, ?, '', '')");
    // The first pastBookings rows lie on earlier days and the last 200 on kToday.
    for (int i = 0; i < pastBookings + 200; ++i) {
        const bool today = i >= pastBookings;
        const int n = today ? i - pastBookings : i;
        // Past bookings are 200 a day going backwards: n 0 to 199 fall on the day before kToday, n
        // 200 to 399 on the day before that.
        const QDate d = today ? kToday : kToday.addDays(-1 - n / 200);
        // The start is 8 + (n / 50) % 13 o'clock at minute (n % 6) × 10: n = 57 gives 9 + 0 = 9
        // and 57 % 6 = 3, so 09:30.
        const QDateTime b(d, QTime(8 + (n / 50) % 13, (n % 6) * 10));
        q.addBindValue(QStringLiteral("SD%1").arg(i, 10, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDateTime(QDateTime(d, QTime(0, 0))));
        // The trainer is n % 50, so today's 200 bookings give each trainer four.
        q.addBindValue(staff(n % 50));
        // Today's bookings all have status '0'; among the past ones every third (n % 3 == 0) gets
        // '2'.
        q.addBindValue(today || n % 3 ? "0" : "2");
        q.addBindValue(QStringLiteral("客人%1").arg(n % 1000));
        q.addBindValue(db::toDbDateTime(b));
        // 3000 seconds, so each booking lasts 50 minutes.
        q.addBindValue(db::toDbDateTime(b.addSecs(3000)));
        if (!run(q))
            return;
    }
    tx.commit();
    // Planner statistics after the commit, so the measured queries are planned on the generated
    // sizes.
    db::execute("ANALYZE");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int past = bench::intArgument(argc, argv, 1, 200000);
    const int reps = bench::intArgument(argc, argv, 2, 20);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    // Fixes the application's clock at 07:00 on kToday, the day the board and the list are asked
    // for.
    FixedClock clock(QDateTime(kToday, QTime(7, 0)));
    generate(past);

    TrainerBoardData data;
    // Each repetition reloads the day; the board is built from the last load.
    const double load = bench::medianMs(reps, [&] { data = LoadBookings(kToday); });
    BookingBoard board;
    const double build = bench::medianMs(
        reps, [&] { board = BuildBookingBoard(GridSettings{}, data, QTime(7, 0)); });
    std::printf("trainer board: %zu trainers, %zu bookings, %d columns: load %.2f ms, build "
                "%.2f ms\n",
                data.trainers.size(), data.bookings.size(), board.columnCount, load, build);

    TrainerBookingFilter filter;
    filter.coveringDay = kToday;
    QVariantMap binds;
    const QString sql = trainerBookingListSql(filter, binds);
    int rows = 0;
    // readAllRows returns the number of rows it read, printed from the last repetition.
    const double list = bench::medianMs(reps, [&] { rows = bench::readAllRows(sql, binds); });
    std::printf("booking list, covering today: %d rows, %.2f ms\n", rows, list);

    // Two-trainer bookings on later days, never colliding.
    int day = 1;
    // day is shared with the bare run below, so each booking, whether operation or bare, lands on
    // a later day than the one before it; no generated booking lies after kToday, so none collide.
    const double book = bench::medianMs(reps, [&] {
        frontdesk::BookingInput in;
        in.venues = QStringList{staff(1), staff(2)};
        in.OrderClient = "客人";
        in.begin = QDateTime(kToday.addDays(day++), QTime(10, 0));
        in.end = in.begin.addSecs(3600);
        bench::expectDone("trainer booking", BookTrainers(in));
    });
    const double bookBare = bench::medianMs(reps, [&] {
        db::Transaction tx;
        const QDateTime b(kToday.addDays(day++), QTime(10, 0));
        // Both trainers' rows carry the same voucher number, taken once per booking.
        const QString number = GetNextBillNo("SD");
        for (int t = 1; t <= 2; ++t) {
            // Two bookings overlap when the existing one starts before the new end and ends after
            // the new begin; only statuses '0' and '3' count.
            db::exists("SELECT 1 FROM SY_PrivateTeachOrder WHERE pnl = :c AND Status IN ('0', "
                       "'3') AND BegDateTime < :e AND EndDateTime > :b",
                       {{"c", staff(t)},
                        {"b", db::toDbDateTime(b)},
                        {"e", db::toDbDateTime(b.addSecs(3600))}});
            db::execute("INSERT INTO SY_PrivateTeachOrder (vouCode, pnl, Status, BegDateTime, "
                        "EndDateTime) VALUES (:v, :c, '0', :b, :e)",
                        {{"v", number},
                         {"c", staff(t)},
                         {"b", db::toDbDateTime(b)},
                         {"e", db::toDbDateTime(b.addSecs(3600))}});
        }
        tx.commit();
    });
    // The ratio is operation time over bare time, e.g. 4 ms against 2 ms prints 2.00x.
    std::printf("two-trainer booking: %.2f ms, bare SQL %.2f ms (%.2fx)\n", book, bookBare,
                book / bookBare);
    return bench::exitCode();
}
