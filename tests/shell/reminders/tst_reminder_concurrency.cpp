/*
 * Checks that two processes polling reminders for the same minutes at once write each minute's
 * reminder log only once and report the same counts. The parent seeds 60 daily and 60 one-off
 * reminders, one of each per minute, then runs this same binary twice with --poll-minutes. Each
 * child opens its own connection, calls Pro_GetTxCount for every minute and prints one "stamp
 * count" line per minute. The parent compares both outputs and then counts HY_RemindLog rows.
 */
#include "db/Database.h"
#include "db/Sql.h"
#include "shell/reminders/Pro_GetTxCount.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QTextStream>
#include <QtTest>

using namespace vadu;

namespace {

QString stampOf(int minute) {
    // The minute is padded to two digits, so minute 5 yields a stamp ending in 09:05.
    return QStringLiteral("2026-03-03 09:%1").arg(minute, 2, 10, QChar('0'));
}

// Child mode: a workstation polling minutes 09:00 to 09:59; prints "stamp count" per minute.
int pollMinutes(const QStringList& args) {
    // Exit code 2 marks a failed database open, which fails the parent's exit-code check.
    if (!test::openChildDatabase(args))
        return 2;
    QTextStream out(stdout);
    for (int m = 0; m < 60; ++m)
        out << stampOf(m) << ' ' << shell::Pro_GetTxCount(stampOf(m)) << '\n';
    db::Database::close();
    return 0;
}

} // namespace

class TestReminderConcurrency : public QObject {
    Q_OBJECT
private slots:
    // Two workstations poll the same minutes at the same time: each minute's reminders are
    // written once and both are told the same number.
    void twoWorkstationsPollTheSameMinutes() {
        test::TestDatabase fixture;
        for (int m = 0; m < 60; ++m) {
            db::execute("INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, isStop) "
                        "VALUES ('1', :at, '每天', 'n')",
                        {{"at", QStringLiteral("2026-03-01 09:%1").arg(m, 2, 10, QChar('0'))}});
            db::execute("INSERT INTO HY_MemberRemindInfo (CardCode, Item_No, CreateDateTime, "
                        "RepeatType, isStop) VALUES ('C1', '2', :at, '永不', 'n')",
                        {{"at", stampOf(m)}});
        }
        // Connection settings are captured before the parent's connection is closed, so it can
        // reopen after the children finish.
        const db::ConnectionSettings settings{fixture.server(), fixture.databaseName(),
                                              fixture.user(), fixture.password()};
        const QStringList args = test::childArguments("--poll-minutes", fixture);
        // The parent's connection is closed while the children run, leaving only the two
        // workstations querying the database.
        db::Database::close();
        const std::vector<test::ChildRun> runs = test::runChildren(args, 2);
        for (const test::ChildRun& run : runs) {
            QVERIFY(run.finished);
            QCOMPARE(run.exitCode, 0);
        }
        const QString outA = QString::fromUtf8(runs[0].output);
        // Both workstations must report identical counts for every minute.
        QCOMPARE(QString::fromUtf8(runs[1].output), outA);
        const QStringList lines = outA.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 60);
        for (const QString& line : lines)
            QVERIFY2(line.endsWith(" 2"), qPrintable(line));

        QVERIFY(db::Database::open(settings));
        // 60 minutes times 2 reminders gives 120 log rows. Any more would mean both children wrote
        // the same minute.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_RemindLog").toInt(), 120);
        // One log row per minute is expected with TypeID '2'.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_RemindLog WHERE TypeID = '2'").toInt(), 60);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Child mode: args.mid(2) drops the program path and the flag, leaving the database arguments.
    if (args.value(1) == QLatin1String("--poll-minutes"))
        return pollMinutes(args.mid(2));
    TestReminderConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reminder_concurrency.moc"
