// Document numbers: Pro_Sys_GetBillNo against the bare counter update it performs, each in its
// own write transaction, on a new SQLite database in a temporary folder (or on PostgreSQL when
// VADU_BENCH_PG names a database as host:port/database, with VADU_BENCH_PG_USER and
// VADU_BENCH_PG_PASSWORD).
#include "app/Schemas.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/procedures/BillNo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace vadu::db;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir dir;
    ConnectionSettings settings{QString(), dir.filePath(QStringLiteral("bench.db")), {}, {}};
    const QString pg = qEnvironmentVariable("VADU_BENCH_PG");
    if (!pg.isEmpty()) {
        const int slash = pg.indexOf(QLatin1Char('/'));
        settings = {pg.left(slash), pg.mid(slash + 1), qEnvironmentVariable("VADU_BENCH_PG_USER"),
                    qEnvironmentVariable("VADU_BENCH_PG_PASSWORD")};
    }
    QString error;
    if (!Database::open(settings, &error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        return 1;
    }
    vadu::app::registerAllSchemas();
    migrate();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        Transaction tx;
        Pro_Sys_GetBillNo(QStringLiteral("XD"));
        tx.commit();
    }
    const qint64 procedureMs = timer.elapsed();

    execute(QStringLiteral("INSERT INTO Sys_BillCounter (bill_no, Period, LastSerial) "
                           "VALUES ('ZZ', '', 0)"));
    timer.restart();
    for (int i = 0; i < count; ++i) {
        Transaction tx;
        execute(QStringLiteral("UPDATE Sys_BillCounter SET LastSerial = LastSerial + 1 "
                               "WHERE bill_no = 'ZZ' AND Period = ''"));
        scalar(QStringLiteral("SELECT LastSerial FROM Sys_BillCounter WHERE bill_no = 'ZZ' AND "
                              "Period = ''"));
        tx.commit();
    }
    const qint64 bareMs = timer.elapsed();

    std::printf("%d numbers: Pro_Sys_GetBillNo %.3f ms each, bare counter update %.3f ms each\n",
                count, double(procedureMs) / count, double(bareMs) / count);
    Database::close();
    return 0;
}
