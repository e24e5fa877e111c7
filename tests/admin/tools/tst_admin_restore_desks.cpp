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
#include <QFileInfo>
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
#include <sys/stat.h>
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
    // that folder. Only this program's own temporary names go: one being written (locked),
    // and any other file, even a ".tmp" that holds a database or a dump, stays.
    void staleTemporaryBackupsAreRemoved() {
        test::TestDatabase fixture;
        const QDir dir(fixture.programFolder());
        const QString staleSqlite = dir.filePath(QStringLiteral("a.dat.vadu-aaaaaaaaaaaa.tmp"));
        const QString staleDump = dir.filePath(QStringLiteral("b.dat.vadu-bbbbbbbbbbbb.tmp"));
        const QString staleEmpty = dir.filePath(QStringLiteral("c.dat.vadu-cccccccccccc.tmp"));
        const QString busy = dir.filePath(QStringLiteral("d.dat.vadu-dddddddddddd.tmp"));
        const QStringList foreign = {
            dir.filePath(QStringLiteral("notes.tmp")),
            dir.filePath(QStringLiteral("a.dat.tmp")), // another program's database
            dir.filePath(QStringLiteral("b.dat.tmp")), // another program's dump
            dir.filePath(QStringLiteral("c.dat.tmp")), // another program's empty file
            dir.filePath(QStringLiteral("e.dat.vadu-short.tmp")),
            dir.filePath(QStringLiteral("f.dat.vadu-ffffffffffff.tmp.keep")),
        };
        restoreDesksWrite(staleSqlite, QByteArray("SQLite format 3\0", 16) + "pages");
        restoreDesksWrite(staleSqlite + QStringLiteral("-wal"), "log");
        restoreDesksWrite(staleDump, "PGDMP\x01\x0e");
        restoreDesksWrite(staleEmpty, {});
        restoreDesksWrite(busy, "PGDMP\x01\x0e");
        restoreDesksWrite(foreign[0], "meeting notes");
        restoreDesksWrite(foreign[1], QByteArray("SQLite format 3\0", 16) + "pages");
        restoreDesksWrite(foreign[2], "PGDMP\x01\x0e");
        restoreDesksWrite(foreign[3], {});
        restoreDesksWrite(foreign[4], {});
        restoreDesksWrite(foreign[5], {});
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
        for (const QString& kept : foreign)
            QVERIFY2(QFile::exists(kept), qPrintable(kept));
        QCOMPARE(dir.entryList({QStringLiteral("new.dat.*")}, QDir::Files), QStringList());
    }

    // A backup is written only through the file it created. A link planted at the chosen name
    // is replaced, not followed; a file that another account swaps in at the temporary name
    // before the copy begins receives nothing, and the backup is reported as not done.
    void backupWritesOnlyItsOwnFile() {
        test::TestDatabase fixture;
        const QDir dir(fixture.programFolder());
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        restoreDesksWrite(victim, "keep me");
        const QString file = dir.filePath(QStringLiteral("linked.dat"));
        QVERIFY(QFile::link(victim, file));
        const admin::BackupOutcome linked = admin::backupDatabase(file);
        QVERIFY2(linked.ok(), qPrintable(linked.message()));
        QVERIFY(!QFileInfo(file).isSymLink());
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray head = f.read(16);
            QVERIFY(head.startsWith("SQLite format 3") || head.startsWith("PGDMP"));
            QFile v(victim);
            QVERIFY(v.open(QIODevice::ReadOnly));
            QCOMPARE(v.readAll(), QByteArray("keep me"));
        }

        // The first report comes once the temporary file exists and before anything is
        // written: the other account moves it aside and puts its own file at the name.
        const QString target = dir.filePath(QStringLiteral("swapped.dat"));
        QString planted;
        QString movedAside;
        const admin::BackupOutcome swapped =
            admin::backupDatabase(target, [&](const QString&, int) {
                if (!planted.isEmpty())
                    return;
                const QStringList temps =
                    dir.entryList({QStringLiteral("swapped.dat.vadu-*.tmp")}, QDir::Files);
                QCOMPARE(temps.size(), 1);
                planted = dir.filePath(temps.front());
                movedAside = elsewhere.filePath(QStringLiteral("moved-aside"));
                QVERIFY(QFile::rename(planted, movedAside));
                restoreDesksWrite(planted, {});
            });
        QVERIFY(!planted.isEmpty());
        QVERIFY(!swapped.ok());
        QVERIFY2(swapped.message().contains(admin::BackupTempFile::swappedText(planted)),
                 qPrintable(swapped.message()));
        QCOMPARE(QFileInfo(planted).size(), 0);
        QVERIFY(!QFile::exists(target));
        // What was written went into the file the backup created.
        QFile aside(movedAside);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        const QByteArray head = aside.read(16);
        QVERIFY(head.startsWith("SQLite format 3") || head.startsWith("PGDMP"));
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

    // SQLite: a restore opens its copy of the chosen file and its scratch database by name, so
    // it keeps them in a folder that only this account can write into. Another account that
    // can write the database's folder puts links at every temporary name it finds there while
    // the restore runs: to a backup of its own, whose rows must not come back, and to a file of
    // its own, which must not be written. Neither is followed, and the chosen backup's rows come
    // back. Where other accounts may move what is in the folder, the restore refuses at once.
    void restoreKeepsItsFilesPrivate() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::SQLite)
            QSKIP("PostgreSQL restores into a schema of the database");
        const QDir dir(fixture.programFolder());
        QTemporaryDir elsewhere;
        const auto hint = [](const char* text) {
            db::execute(QStringLiteral("DELETE FROM sys_TongYongHint"));
            db::execute(QStringLiteral("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm) VALUES "
                                       "(1, '%1')")
                            .arg(QLatin1String(text)));
        };
        const auto shownHint = [] {
            return db::scalar(QStringLiteral("SELECT Hint_Nm FROM sys_TongYongHint")).toString();
        };
        const auto bytes = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        hint("planted");
        const QString planted = elsewhere.filePath(QStringLiteral("planted.dat"));
        QVERIFY(admin::backupDatabase(planted).ok());
        const QByteArray plantedBytes = bytes(planted);
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        restoreDesksWrite(victim, "keep me");
        hint("chosen");
        const QString chosen = dir.filePath(QStringLiteral("chosen.dat"));
        QVERIFY(admin::backupDatabase(chosen).ok());
        hint("after");

        QStringList linked;
        QStringList privateFolders;
        const admin::BackupOutcome restored =
            admin::restoreDatabase(chosen, [&](const QString&, int) {
                for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot)) {
                    if (e.isSymLink() || !e.fileName().contains(QLatin1String(".vadu-")))
                        continue;
                    if (e.isDir()) {
                        struct stat st {};
                        QCOMPARE(::lstat(QFile::encodeName(e.filePath()).constData(), &st), 0);
                        QCOMPARE(st.st_mode & 0777, mode_t(0700));
                        QCOMPARE(st.st_uid, ::geteuid());
                        if (!privateFolders.contains(e.fileName()))
                            privateFolders << e.fileName();
                        continue;
                    }
                    QVERIFY(QFile::remove(e.filePath()));
                    QVERIFY(QFile::link(planted, e.filePath()));
                    for (const char* journal : {"-wal", "-shm", "-journal"})
                        QFile::link(victim, e.filePath() + QLatin1String(journal));
                    linked << e.fileName();
                }
            });
        QVERIFY2(restored.ok(), qPrintable(restored.message()));
        QVERIFY2(linked.isEmpty(), qPrintable(linked.join(QLatin1Char(' '))));
        QCOMPARE(privateFolders.size(), 1);
        QCOMPARE(shownHint(), QStringLiteral("chosen"));
        QCOMPARE(bytes(victim), QByteArray("keep me"));
        QCOMPARE(bytes(planted), plantedBytes);
        QVERIFY(!QFileInfo::exists(dir.filePath(privateFolders.front())));

        hint("after");
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QVERIFY(QFile::setPermissions(dir.path(), owner | QFile::ReadOther | QFile::WriteOther |
                                                      QFile::ExeOther));
        const admin::BackupOutcome refused = admin::restoreDatabase(chosen);
        QVERIFY(QFile::setPermissions(dir.path(), owner));
        QVERIFY(refused.refused());
        QVERIFY2(refused.message().contains(QFileInfo(dir.path()).canonicalFilePath()),
                 qPrintable(refused.message()));
        QCOMPARE(shownHint(), QStringLiteral("after"));
        QCOMPARE(dir.entryList({QStringLiteral("*.vadu-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

    // SQLite: the private folders of restores that ended half-way (the program was killed) go
    // at the next restore, with the temporary files in them. One that a running restore holds
    // locked, and one holding any other file, stay.
    void leftPrivateFoldersGo() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::SQLite)
            QSKIP("PostgreSQL restores into a schema of the database");
        const QDir dir(fixture.programFolder());
        const QString file = dir.filePath(QStringLiteral("b.dat"));
        QVERIFY(admin::backupDatabase(file).ok());
        const auto folder = [&](const char* name, const QStringList& files) {
            const QString path = dir.filePath(QLatin1String(name));
            [&] { QVERIFY(dir.mkdir(QLatin1String(name))); }();
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            for (const QString& f : files)
                restoreDesksWrite(path + QLatin1Char('/') + f, "pages");
            return path;
        };
        const QString stale = folder("vadu.db.vadu-restore-aaaaaa",
                                     {QStringLiteral("vadu.db.vadu-aaaaaaaaaaaa.tmp"),
                                      QStringLiteral("vadu.db.vadu-aaaaaaaaaaaa.tmp-journal"),
                                      QStringLiteral("vadu.db.vadu-bbbbbbbbbbbb.tmp-wal")});
        const QString busy = folder("vadu.db.vadu-restore-bbbbbb",
                                    {QStringLiteral("vadu.db.vadu-cccccccccccc.tmp")});
        const QString foreign = folder("vadu.db.vadu-restore-cccccc", {QStringLiteral("notes")});
        const QString otherName = folder("other.db.vadu-restore-dddddd", {});
        const int held = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        const admin::BackupOutcome restored = admin::restoreDatabase(file);
        ::close(held);
        QVERIFY2(restored.ok(), qPrintable(restored.message()));
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(busy + QStringLiteral("/vadu.db.vadu-cccccccccccc.tmp")));
        QVERIFY(QFileInfo::exists(foreign + QStringLiteral("/notes")));
        QVERIFY(QFileInfo::exists(otherName));
    }

    // PostgreSQL: the scratch schemas that cut-off restores left behind are dropped when a
    // program starts, unless another desk holds the restore lock right then (it may be
    // restoring into one); other schemas are never touched.
    void leftScratchSchemasGoAtStart() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("scratch schemas are PostgreSQL's");
        const auto schemaExists = [](const QString& name) {
            return db::exists(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :n"),
                              {{"n", name}});
        };
        const QString left = db::restore_gate::scratchSchemaPrefix() + "00000000000000aa";
        const QString other = QStringLiteral("zz_restore_notes");
        for (const QString& schema : {left, other}) {
            db::execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
            db::execute(QStringLiteral("CREATE TABLE %1.t (x INTEGER)").arg(schema));
        }
        QString error;
        QVERIFY2(db::Database::openAnother(QStringLiteral("restorer"), &error), qPrintable(error));
        {
            QSqlQuery restorer(QSqlDatabase::database(QStringLiteral("restorer")));
            QVERIFY(restorer.exec(QStringLiteral("SELECT pg_advisory_lock(720102)")));
            db::restore_gate::removeLeftScratchesAtStart();
            QVERIFY(schemaExists(left));
            QVERIFY(restorer.exec(QStringLiteral("SELECT pg_advisory_unlock(720102)")));
        }
        db::Database::closeAnother(QStringLiteral("restorer"));
        db::restore_gate::removeLeftScratchesAtStart();
        QVERIFY(!schemaExists(left));
        QVERIFY(schemaExists(other));
        db::execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(other));
        // The lock was given back: transactions go on.
        QCOMPARE(restoreDesksTransactionError(), QString());
    }

    // PostgreSQL: a connection cut while a restore reads the backup's rows is reported as a
    // lost connection, not as a damaged file, and the live data stays as it was.
    void cutConnectionIsToldAsSuch() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("the server connection is PostgreSQL's");
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("cut.dat"));
        const admin::BackupOutcome backup = admin::backupDatabase(file);
        QVERIFY2(backup.ok(), qPrintable(backup.message()));
        const int logs = db::scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_LOG")).toInt();
        const qint64 pid = db::scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QString error;
        QVERIFY2(db::Database::openAnother(QStringLiteral("cutter"), &error), qPrintable(error));
        bool cut = false;
        const admin::BackupOutcome outcome =
            admin::restoreDatabase(file, [&](const QString& step, int) {
                if (cut || !step.startsWith(QStringLiteral("正在读入备份的数据")))
                    return;
                cut = true;
                QSqlQuery q(QSqlDatabase::database(QStringLiteral("cutter")));
                QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
                QThread::msleep(200);
            });
        db::Database::closeAnother(QStringLiteral("cutter"));
        QVERIFY(cut);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.message().startsWith(QStringLiteral("恢复时与数据库服务器的连接已断开")),
                 qPrintable(outcome.message()));
        QVERIFY(!outcome.message().contains(QStringLiteral("备份文件已损坏")));
        // The next statement reconnects; the live data is there.
        db::Database::ensureConnected();
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_LOG")).toInt(), logs);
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
