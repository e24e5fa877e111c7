#include "admin/backup/BackupTempFile.h"
#include "admin/backup/DatabaseBackup.h"
#include "app/Schemas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Operation.h"
#include "db/RestoreGate.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/UserSet.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vadu;

namespace {

// Child mode: a workstation that backs up into the file its last argument names.
int restoreDesksBackup(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const admin::BackupOutcome outcome = admin::backupDatabase(args.value(4));
    std::printf("%s\n", outcome.ok() ? "ok" : qPrintable(outcome.message()));
    return 0;
}

// Child mode: a workstation that restores the file its last argument names and then goes on
// working (its own restore does not stop it).
int restoreDesksRestore(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    app::registerAllSchemas(); // the restore ends with the schema upgrade
    const admin::BackupOutcome outcome = admin::restoreDatabase(args.value(4));
    if (!outcome.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(outcome.message()));
        return 3;
    }
    try {
        db::Transaction tx;
        db::execute(QStringLiteral("UPDATE sys_Parameter SET StartTime = StartTime"));
        tx.commit();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 4;
    }
    std::printf("ok\n");
    return 0;
}

// A process is gone once it cannot be signalled or is only a zombie waiting to be reaped.
bool restoreDesksProcessGone(qint64 pid) {
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

QString restoreDesksTransactionError() {
    try {
        db::Transaction tx;
        tx.commit();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

void restoreDesksWrite(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class TstAdminRestoreDesks : public QObject {
    Q_OBJECT

private slots:
    // Temporary backups that an ended program left behind are removed by the next backup into
    // that folder; one being written (locked) and files that are no database copy stay.
    void staleTemporaryBackupsAreRemoved() {
        test::TestDatabase fixture;
        const QDir dir(fixture.programFolder());
        const QString staleSqlite = dir.filePath(QStringLiteral("a.dat.tmp"));
        const QString staleDump = dir.filePath(QStringLiteral("b.dat.tmp"));
        const QString staleEmpty = dir.filePath(QStringLiteral("c.dat.tmp"));
        const QString busy = dir.filePath(QStringLiteral("d.dat.tmp"));
        const QString notes = dir.filePath(QStringLiteral("notes.tmp"));
        restoreDesksWrite(staleSqlite, QByteArray("SQLite format 3\0", 16) + "pages");
        restoreDesksWrite(staleSqlite + QStringLiteral("-wal"), "log");
        restoreDesksWrite(staleDump, "PGDMP\x01\x0e");
        restoreDesksWrite(staleEmpty, {});
        restoreDesksWrite(busy, "PGDMP\x01\x0e");
        restoreDesksWrite(notes, "meeting notes");
        const int held = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);

        const QString file = dir.filePath(QStringLiteral("new.dat"));
        const admin::BackupOutcome outcome = admin::backupDatabase(file);
        ::close(held);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QVERIFY(QFile::exists(file));
        for (const QString& gone :
             {staleSqlite, staleSqlite + QStringLiteral("-wal"), staleDump, staleEmpty})
            QVERIFY2(!QFile::exists(gone), qPrintable(gone));
        QVERIFY(QFile::exists(busy));
        QVERIFY(QFile::exists(notes));
        QCOMPARE(dir.entryList({QStringLiteral("new.dat.*")}, QDir::Files), QStringList());
    }

    // PostgreSQL: a client tool ends with the program that started it. A workstation backing
    // up is killed while pg_dump runs (a stand-in that only waits, in the tool folder of the
    // settings); the tool ends too, and the temporary file it leaves is removed by the next
    // backup.
    void clientToolEndsWithTheProgram() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("the client tools are PostgreSQL's");
        QTemporaryDir tools;
        const QString pidFile = tools.filePath(QStringLiteral("pid"));
        const QString script = tools.filePath(QStringLiteral("pg_dump"));
        restoreDesksWrite(
            script,
            QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 120\n").arg(pidFile).toUtf8());
        QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("k.dat"));
        // The tools are taken from the folder the settings name, never from PATH.
        QVERIFY(db::userset::setValue(QStringLiteral("BackUp"), QStringLiteral("PgToolPath"),
                                      tools.path()));
        QProcess desk;
        desk.start(QCoreApplication::applicationFilePath(),
                   test::childArguments(QStringLiteral("--backup"), fixture, {file}));
        QVERIFY(desk.waitForStarted());
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(pidFile) || QFile(pidFile).size() == 0) {
            QVERIFY2(timer.elapsed() < 30000, "the stand-in tool did not start");
            QThread::msleep(20);
        }
        QThread::msleep(50);
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const qint64 tool = f.readAll().trimmed().toLongLong();
        QVERIFY(tool > 0);
        QVERIFY(!restoreDesksProcessGone(tool));
        desk.kill();
        QVERIFY(desk.waitForFinished());
        timer.restart();
        while (!restoreDesksProcessGone(tool) && timer.elapsed() < 5000)
            QThread::msleep(20);
        QVERIFY2(restoreDesksProcessGone(tool), "the tool outlived the program");
        const QStringList left =
            QDir(fixture.programFolder()).entryList({QStringLiteral("k.dat.*.tmp")}, QDir::Files);
        QCOMPARE(left.size(), 1);
        QCOMPARE(admin::removeStaleBackupTemps(fixture.programFolder()), 1);
        QVERIFY(!QFile::exists(QDir(fixture.programFolder()).filePath(left.front())));
    }

    // PostgreSQL: while a restore holds the database, transactions of the other desks are
    // refused in words of ours; a restore waits for the transactions already running.
    void transactionsAreRefusedDuringARestore() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("the restore gate is PostgreSQL's");
        QString error;
        QVERIFY2(db::Database::openAnother(QStringLiteral("restorer"), &error), qPrintable(error));
        {
            QSqlQuery restorer(QSqlDatabase::database(QStringLiteral("restorer")));
            QVERIFY(restorer.exec(QStringLiteral("SET lock_timeout = '300ms'")));
            {
                // A running transaction holds the restore back.
                db::Transaction running;
                QVERIFY(!restorer.exec(QStringLiteral("SELECT pg_advisory_lock(720102)")));
                running.commit();
            }
            QVERIFY(restorer.exec(QStringLiteral("SELECT pg_advisory_lock(720102)")));
            QCOMPARE(restoreDesksTransactionError(), db::restore_gate::restoreRunningText());
            try {
                db::runOperation([] { db::execute(QStringLiteral("DELETE FROM SYS_LOG")); });
                QFAIL("an operation ran during the restore");
            } catch (const db::DbError& e) {
                QCOMPARE(e.message(), db::restore_gate::restoreRunningText());
            }
            QVERIFY(!db::Database::inTransaction());
            QVERIFY(restorer.exec(QStringLiteral("SELECT pg_advisory_unlock(720102)")));
            QCOMPARE(restoreDesksTransactionError(), QString());
        }
        QSqlDatabase::database(QStringLiteral("restorer")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("restorer"));
    }

    // PostgreSQL: after another desk restored a backup, this desk's transactions are refused
    // with the advice to start again (it holds the state from before); the restoring desk
    // itself goes on.
    void desksLearnOfARestore() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("the restore gate is PostgreSQL's");
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("r.dat"));
        const admin::BackupOutcome backup = admin::backupDatabase(file);
        QVERIFY2(backup.ok(), qPrintable(backup.message()));
        QCOMPARE(restoreDesksTransactionError(), QString());
        const std::vector<test::ChildRun> runs = test::runChildren(
            test::childArguments(QStringLiteral("--restore"), fixture, {file}), 1);
        QVERIFY(runs[0].finished);
        QVERIFY2(runs[0].exitCode == 0, runs[0].errors.constData());
        QCOMPARE(runs[0].output.trimmed(), QByteArray("ok"));
        QCOMPARE(restoreDesksTransactionError(), db::restore_gate::restoreDoneText());
        QCOMPARE(restoreDesksTransactionError(), db::restore_gate::restoreDoneText());
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--backup"))
        return restoreDesksBackup(args.mid(2));
    if (args.value(1) == QLatin1String("--restore"))
        return restoreDesksRestore(args.mid(2));
    TstAdminRestoreDesks test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_admin_restore_desks.moc"
