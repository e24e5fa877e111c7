// The administration tools on a club's data (by default 100,000 members, 5,000,000 ledger rows,
// 1,000,000 visits and 2,000,000 log rows; the four counts can be given as arguments):
//   - backup through the program against the engine's own tool on the same database
//     (sqlite3 ".backup", or pg_dump -Fc);
//   - the JS module reset against bare DELETEs of the same tables;
//   - the operation-log viewer's query of one day.
// On a new SQLite database in a temporary folder (or on PostgreSQL when VADU_BENCH_PG names a
// database as host:port/database, with VADU_BENCH_PG_USER and VADU_BENCH_PG_PASSWORD).
#include "admin/backup/DatabaseBackup.h"
#include "admin/backup/ModuleReset.h"
#include "admin/backup/ModuleTables.h"
#include "admin/oplog/OpLogQuery.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

using namespace vadu;

namespace {

// Inserts `count` generated rows into `table`: `select` reads the row's number i (0..count-1).
void generate(const QString& table, const QString& columns, const QString& select, int count) {
    db::Transaction tx;
    bench::SeriesFill()(QStringLiteral("INSERT INTO %1 (%2)").arg(table, columns), select, count);
    tx.commit();
}

// The visits table of the front desk, standing in while that subsystem is not built.
void ensureVisits() {
    const QStringList tables = db::Database::connection().tables();
    for (const QString& t : tables)
        if (t.compare(QLatin1String("SY_OpenOrder"), Qt::CaseInsensitive) == 0)
            return;
    db::execute(
        QStringLiteral("CREATE TABLE SY_OpenOrder (vouCode VARCHAR(16) NOT NULL PRIMARY KEY, "
                       "CardCode VARCHAR(16), vouDate DATE, Memo VARCHAR(40))"));
}

void fill(int members, int ledger, int visits, int logs) {
    generate(QStringLiteral("HY_Member"),
             QStringLiteral("CardCode, ChipCode, MemberType, CardTypeCode, MemberName"),
             QStringLiteral("'M' || i, 'M' || i, '1', '01', 'member ' || i"), members);
    generate(
        QStringLiteral("HY_Cardio"),
        QStringLiteral("vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode"),
        QStringLiteral("'C' || i, '2024-05-03', 'CZ', 'M' || (i % %1), '1', '01'").arg(members),
        ledger);
    ensureVisits();
    generate(QStringLiteral("SY_OpenOrder"), QStringLiteral("vouCode, CardCode, vouDate"),
             QStringLiteral("'V' || i, 'M' || (i % %1), '2024-05-03'").arg(members), visits);
    // Log rows spread over 200 days (10,000 a day by default).
    generate(QStringLiteral("SYS_LOG"), QStringLiteral("SU_ID, MA_NM, DO_TH, Memo, DoDate"),
             db::Database::dialect().isSqlite()
                 ? QStringLiteral("'u' || (i % 50), 'screen', '3', 'row ' || i, "
                                  "datetime('2024-01-01', '+' || (i % 200) || ' days', '+' || (i % "
                                  "86400) || ' seconds')")
                 : QStringLiteral("'u' || (i % 50), 'screen', '3', 'row ' || i, "
                                  "TIMESTAMP '2024-01-01' + (i % 200) * INTERVAL '1 day' + (i % "
                                  "86400) * INTERVAL '1 second'"),
             logs);
}

// Runs the engine's own backup tool on the open database.
qint64 engineBackup(const QString& file) {
    const QSqlDatabase c = db::Database::connection();
    QProcess p;
    if (db::Database::dialect().isSqlite()) {
        p.start(QStringLiteral("sqlite3"),
                {c.databaseName(), QStringLiteral(".backup '%1'").arg(file)});
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), c.password());
        p.setProcessEnvironment(env);
        QStringList args = {
            QStringLiteral("-Fc"), QStringLiteral("-h"), c.hostName(), QStringLiteral("-U"),
            c.userName(),          QStringLiteral("-f"), file,         c.databaseName()};
        if (c.port() > 0)
            args << QStringLiteral("-p") << QString::number(c.port());
        p.start(QStringLiteral("pg_dump"), args);
    }
    QElapsedTimer t;
    t.start();
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "engine backup failed: %s\n", p.readAllStandardError().constData());
    return t.elapsed();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int ledger = bench::intArgument(argc, argv, 2, 5000000);
    const int visits = bench::intArgument(argc, argv, 3, 1000000);
    const int logs = bench::intArgument(argc, argv, 4, 2000000);
    const bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer timer;
    timer.start();
    fill(members, ledger, visits, logs);
    std::printf("generated %d members, %d ledger rows, %d visits, %d log rows in %lld ms\n",
                members, ledger, visits, logs, timer.elapsed());

    QTemporaryDir dir;
    timer.restart();
    const admin::BackupOutcome ours =
        admin::backupDatabase(dir.filePath(QStringLiteral("ours.dat")));
    const qint64 oursMs = timer.elapsed();
    if (!ours.ok())
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(ours.message()));
    const qint64 toolMs = engineBackup(dir.filePath(QStringLiteral("tool.dat")));
    std::printf("backup: program %lld ms, engine tool %lld ms, ratio %.2f (goal <= 1.2)\n", oursMs,
                toolMs, toolMs > 0 ? double(oursMs) / double(toolMs) : 0.0);

    // The log viewer's day query.
    admin::OpLogFilter f;
    f.begin = f.end = QDate(2024, 3, 1);
    const admin::BoundQuery q = admin::opLogQuery(f);
    timer.restart();
    db::Sql day(q.sql);
    day.bind(q.binds).exec();
    int rows = 0;
    while (day.next())
        ++rows;
    std::printf("log viewer: one day, %d rows of %d, %lld ms (goal < 100)\n", rows, logs,
                timer.elapsed());

    // JS reset against bare deletes of the same tables (filled again in between).
    timer.restart();
    admin::Pro_ClearTableData(QStringLiteral("JS"));
    const qint64 resetMs = timer.elapsed();
    generate(QStringLiteral("SY_OpenOrder"), QStringLiteral("vouCode, CardCode, vouDate"),
             QStringLiteral("'V' || i, 'M' || (i % %1), '2024-05-03'").arg(members), visits);
    timer.restart();
    {
        db::Transaction tx;
        db::execute(QStringLiteral("DELETE FROM SY_OpenOrder"));
        db::execute(QStringLiteral("DELETE FROM SY_ChangDiOrder"));
        tx.commit();
    }
    const qint64 bareMs = timer.elapsed();
    std::printf("JS reset of %d visits: %lld ms, bare deletes %lld ms, ratio %.2f (goal <= 2)\n",
                visits, resetMs, bareMs, bareMs > 0 ? double(resetMs) / double(bareMs) : 0.0);
    return bench::exitCode();
}
