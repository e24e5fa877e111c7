// The minute's reminder poll: Pro_GetTxCount over a club's schedules (by default 100,000 member
// schedules and 1,000 for everyone, spread over the minutes of a day, repeating daily) for an
// hour of minutes, against the bare statements that write the same rows. On a new SQLite
// database in a temporary folder (or on PostgreSQL when VADU_BENCH_PG names a database as
// host:port/database, with VADU_BENCH_PG_USER and VADU_BENCH_PG_PASSWORD).
#include "db/Sql.h"
#include "db/Transaction.h"
#include "shell/reminders/Pro_GetTxCount.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace vadu::db;

namespace {

QString timeOfDay(int minute) {
    return QStringLiteral("%1:%2")
        .arg(minute / 60 % 24, 2, 10, QChar('0'))
        .arg(minute % 60, 2, 10, QChar('0'));
}

void addSchedules(const char* table, bool members, int count) {
    Transaction tx;
    for (int i = 0; i < count; ++i) {
        const QString at = QStringLiteral("2026-01-01 ") + timeOfDay(i % 1440);
        if (members)
            execute(QStringLiteral("INSERT INTO %1 (CardCode, Item_No, CreateDateTime, RepeatType, "
                                   "isStop) VALUES (:c, '1', :at, '每天', 'n')")
                        .arg(QLatin1String(table)),
                    {{"c", QStringLiteral("M%1").arg(i, 7, 10, QChar('0'))}, {"at", at}});
        else
            execute(QStringLiteral("INSERT INTO %1 (Item_No, CreateDateTime, RepeatType, isStop) "
                                   "VALUES ('1', :at, '每天', 'n')")
                        .arg(QLatin1String(table)),
                    {{"at", at}});
    }
    tx.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = vadu::bench::intArgument(argc, argv, 1, 100000);
    const int minutes = 60;
    const vadu::bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    addSchedules("HY_MemberRemindInfo", true, members);
    addSchedules("HY_RemindInfo", false, 1000);

    QElapsedTimer timer;
    timer.start();
    int rows = 0;
    for (int m = 0; m < minutes; ++m)
        rows += vadu::shell::Pro_GetTxCount(QStringLiteral("2026-03-03 ") + timeOfDay(600 + m));
    const qint64 procedureMs = timer.elapsed();

    // The same writes as bare statements: one INSERT ... SELECT per kind and minute.
    timer.restart();
    int bareRows = 0;
    for (int m = 0; m < minutes; ++m) {
        const QString stamp = QStringLiteral("2026-03-04 ") + timeOfDay(600 + m);
        Transaction tx;
        for (const auto& [table, type, card] :
             {std::tuple{"HY_RemindInfo", "1", "''"},
              std::tuple{"HY_MemberRemindInfo", "2", "CardCode"}}) {
            execute(QStringLiteral("INSERT INTO HY_RemindLog (TypeID, Item_No, CardCode, "
                                   "CreateDateTime, TxDateTime, RepeatType, isChuLi, RemindID) "
                                   "SELECT '%1', Item_No, %2, CreateDateTime, :stamp, RepeatType, "
                                   "'n', RemindID FROM %3 WHERE COALESCE(isStop, 'n') <> 'y' AND "
                                   "substr(CreateDateTime, 12, 5) = :minute")
                        .arg(QLatin1String(type), QLatin1String(card), QLatin1String(table)),
                    {{"stamp", stamp}, {"minute", stamp.mid(11, 5)}});
        }
        bareRows += scalar(QStringLiteral("SELECT COUNT(*) FROM HY_RemindLog WHERE TxDateTime = "
                                          ":stamp"),
                           {{"stamp", stamp}})
                        .toInt();
        tx.commit();
    }
    const qint64 bareMs = timer.elapsed();

    std::printf("%d member schedules, %d minutes (%d and %d reminders): Pro_GetTxCount %.3f ms "
                "per minute, bare statements %.3f ms per minute\n",
                members, minutes, rows, bareRows, double(procedureMs) / minutes,
                double(bareMs) / minutes);
    return vadu::bench::exitCode();
}
