// Checked-out bills at club scale: by default 2,000,000 checkouts over 2,000 days (about 1,000
// a day), each with its bill, two lines and a payment row. Measures the page's query of today
// (reading every row) and the three detail queries of one checkout. A new SQLite database in
// a temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as
// host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments: checkouts
// (default 2000000), days (default 2000), repetitions (default 20).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "orderdesk/checkouts/CheckedOutQuery.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

const QDate kToday(2026, 12, 12);

void generate(int checkouts, int days) {
    const bool sqlite = db::Database::dialect().isSqlite();
    db::Transaction tx;
    // Checkout i is dated (i mod days) days before today, at 10:00 plus i mod 600 minutes.
    const QString when =
        sqlite ? QStringLiteral("datetime('2026-12-12 10:00:00', '-' || (i % :days) || ' days', "
                                "'+' || (i % 600) || ' minutes')")
               : QStringLiteral("TIMESTAMP '2026-12-12 10:00:00' - (i % :days) * INTERVAL '1 day' "
                                "+ (i % 600) * INTERVAL '1 minute'");
    const bench::SeriesFill series;
    auto fill = [&](const QString& insert, const QString& select) {
        series(insert, select, checkouts, {{"days", days}});
    };
    const QString id = series.padded(QStringLiteral("i"), 9);
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, CardCode, "
         "MemberType, ShouPaiCode, isCheckOut, ckvouCode, CreateDateTime)",
         QStringLiteral("'B' || %1, %2, 'SP', '0', '', 'M' || %1, '1', 'S' || (i % 300), 'y', "
                        "'J' || %1, %2")
             .arg(id, when));
    fill("INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, ItemMoney, TotalMoney, "
         "RealMoney, SSMoney, CheckTimes, CheckOutUser, CheckOutDateTime, CreateUser, "
         "CreateDateTime, isCheckOut)",
         QStringLiteral("'J' || %1, %2, 'B' || %1, 100, 100, 100, 100, 1, 'admin', %2, 'admin', "
                        "%2, 'y'")
             .arg(id, when));
    fill("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney)",
         QStringLiteral("'J' || %1, 'Cash', 100").arg(id));
    for (const char* line : {"1", "2"})
        fill("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
             "Itemprice, price, Discount, MoneyTotal, isCheckOut, ckvouCode, CreateDateTime)",
             QStringLiteral("'L%3' || %1, 'B' || %1, '0001', '01', 1, 50, 50, 1, 50, 'y', "
                            "'J' || %1, %2")
                 .arg(id, when, QString::fromLatin1(line)));
    tx.commit();
    if (!sqlite)
        db::execute(QStringLiteral("ANALYZE"));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int checkouts = bench::intArgument(argc, argv, 1, 2000000);
    const int days = bench::intArgument(argc, argv, 2, 2000);
    const int reps = bench::intArgument(argc, argv, 3, 20);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer timer;
    timer.start();
    generate(checkouts, days);
    std::printf("generated %d checkouts over %d days in %.1f s\n", checkouts, days,
                timer.elapsed() / 1000.0);

    CheckedOutFilter today;
    today.from = today.to = kToday;
    QVariantMap binds;
    const QString list = checkedOutListSql(today, binds);
    int rows = 0;
    const double listMs = bench::medianMs(reps, [&] { rows = bench::readAllRows(list, binds); });
    std::printf("query of today (%d rows): %.2f ms\n", rows, listMs);

    const QString checkout = QStringLiteral("J%1").arg(0, 9, 10, QLatin1Char('0'));
    const double detailMs = bench::medianMs(reps, [&] {
        bench::readAllRows(checkedOutLinesSql(), {{"ckvouCode", checkout}});
        bench::readAllRows(checkedOutPaymentsSql(), {{"vouCode", checkout}});
        bench::readAllRows(checkedOutDepositsSql(), {{"vouCode", checkout}});
    });
    std::printf("detail queries of one checkout: %.2f ms\n", detailMs);
    return bench::exitCode();
}
