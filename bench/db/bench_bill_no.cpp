// Document numbers: Pro_Sys_GetBillNo against the bare counter update it performs, each in its
// own write transaction, on a new SQLite database in a temporary folder (or on PostgreSQL when
// VADU_BENCH_PG names a database as host:port/database, with VADU_BENCH_PG_USER and
// VADU_BENCH_PG_PASSWORD).
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/procedures/BillNo.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

using namespace vadu::db;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int count = vadu::bench::intArgument(argc, argv, 1, 5000);
    const vadu::bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;

    const QDate today = QDate::currentDate();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        Transaction tx;
        Pro_Sys_GetBillNo(QStringLiteral("XD"), today);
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
    return vadu::bench::exitCode();
}
