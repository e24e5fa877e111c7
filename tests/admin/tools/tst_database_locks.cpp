#include "admin/backup/BackupTempFile.h"
#include "admin/backup/DatabaseBackup.h"
#include "db/Database.h"
#include "db/DatabaseLockFile.h"
#include "db/Sql.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/pages/PageServices.h"
#include "framework/pages/PictureSlot.h"
#include "framework/report/ReportModel.h"
#include "framework/report/designer/PropertyPanel.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vadu;

namespace {

// A file as /proc/locks names it: "major:minor:inode", the device numbers in hex.
QString lockIdOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing %1").arg(path);
    return QStringLiteral("%1:%2:%3")
        .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
        .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
        .arg(quint64(st.st_ino));
}

quint64 inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// The record locks this process holds, as /proc/locks lists them without the leading number
// ("POSIX ADVISORY READ 4242 08:01:1234 128 128").
QStringList ownLocks() {
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QStringList held;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QStringList parts =
            QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() >= 8 && parts.value(1) == QLatin1String("POSIX") && parts.value(4) == pid)
            held << parts.mid(1).join(QLatin1Char(' '));
    }
    return held;
}

// Whether `locks` hold a read lock on the file `id` from byte `first` to `last`.
bool holdsReadLock(const QStringList& locks, const QString& id, const QString& first,
                   const QString& last) {
    for (const QString& lock : locks) {
        const QStringList parts = lock.split(QLatin1Char(' '));
        if (parts.value(2) == QLatin1String("READ") && parts.value(4) == id &&
            parts.value(5) == first && parts.value(6) == last)
            return true;
    }
    return false;
}

// The two locks an idle SQLite connection in WAL mode keeps as long as it is open: a read
// lock on the database file's shared range, which stops another process from taking the file
// out of WAL mode, and one on the shared-memory file's "in use" byte, which stops another
// process from deleting the WAL as the last user. Closing any descriptor of the process on
// either file drops them.
QString missingConnectionLocks(const QString& file) {
    const QStringList locks = ownLocks();
    QStringList missing;
    if (!holdsReadLock(locks, lockIdOf(file), QStringLiteral("1073741826"),
                       QStringLiteral("1073742335")))
        missing << QStringLiteral("the database's shared lock");
    if (!holdsReadLock(locks, lockIdOf(file + QStringLiteral("-shm")), QStringLiteral("128"),
                       QStringLiteral("128")))
        missing << QStringLiteral("the shared memory's in-use lock");
    if (missing.isEmpty())
        return {};
    return missing.join(QStringLiteral(", ")) + QStringLiteral(" missing from: ") +
           locks.join(QStringLiteral("; "));
}

// A second process on the database: opens it, reads, closes (as a read-only sqlite3 query
// would).
int openAndClose(const QString& file) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        return 2;
    const int rc =
        sqlite3_exec(handle, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return rc == SQLITE_OK ? 0 : 3;
}

// A second copy of the program taking the database's lock.
int takeLock(const QString& file) {
    QString error;
    if (db::holdDatabaseLock(file, &error))
        return 0;
    std::fprintf(stdout, "%s\n", error.toUtf8().constData());
    return 1;
}

// A second copy of the program: it takes the database's lock and, when it gets it, opens the
// database as the program would.
int secondCopy(const QString& file) {
    const int refused = takeLock(file);
    return refused != 0 ? refused : openAndClose(file);
}

test::ChildRun runChild(const QStringList& args) {
    return test::runEach({args}, 60000).front();
}

} // namespace

class TstDatabaseLocks : public QObject {
    Q_OBJECT

private slots:
    // A chooser listing the program folder opens none of the database's files, so the
    // program's locks on them survive it, and a second process that opens and closes the
    // database afterwards leaves the WAL in place under the running program.
    void chooserKeepsTheDatabaseLocks() {
        if (test::TestDatabase::usingPostgres())
            QSKIP("SQLite's own locks");
        test::TestDatabase fixture;
        const QString file = db::Database::databaseName();
        db::execute(QStringLiteral("CREATE TABLE t_locks (a INTEGER)"));
        db::execute(QStringLiteral("INSERT INTO t_locks VALUES (1)"));
        const QString wal = file + QStringLiteral("-wal");
        QVERIFY(QFileInfo::exists(wal));
        const QString before = missingConnectionLocks(file);
        QVERIFY2(before.isEmpty(), qPrintable(before));
        const quint64 walInode = inodeOf(wal);

        {
            framework::FileChooserDialog chooser(nullptr, QStringLiteral("备份数据库"),
                                                 fixture.programFolder());
            chooser.show();
            // Listed, with the icons and types of every file.
            QTRY_VERIFY([&] {
                for (auto* view : chooser.findChildren<QAbstractItemView*>()) {
                    if (!view->isVisible() || !view->model())
                        continue;
                    QStringList names;
                    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                        names << view->model()->index(r, 0, view->rootIndex()).data().toString();
                    if (names.contains(QStringLiteral("vadu.db-wal")))
                        return true;
                }
                return false;
            }());
            QTest::qWait(200);
            chooser.reject();
        }
        const QString after = missingConnectionLocks(file);
        QVERIFY2(after.isEmpty(), qPrintable(after));

        const test::ChildRun second = runChild({QStringLiteral("--open-close"), file});
        QVERIFY2(second.finished && second.exitCode == 0, second.errors.constData());
        QVERIFY(QFileInfo::exists(wal));
        QCOMPARE(inodeOf(wal), walInode);
        db::execute(QStringLiteral("INSERT INTO t_locks VALUES (2)"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_locks")).toInt(), 2);
    }

    // The cleanup of a backup's stale temporary files never opens the database under such a
    // name (a hard link named like one): it stays, and the program keeps its SQLite locks.
    void staleTempCleanupLeavesTheDatabase() {
        if (test::TestDatabase::usingPostgres())
            QSKIP("SQLite's own locks");
        test::TestDatabase fixture;
        const QString file = db::Database::databaseName();
        db::execute(QStringLiteral("CREATE TABLE t_locks (a INTEGER)"));
        db::execute(QStringLiteral("INSERT INTO t_locks VALUES (1)"));
        QTemporaryDir away;
        const QString temp =
            QDir(away.path()).filePath(QStringLiteral("b.db.vadu-Ab12Cd34Ef56.tmp"));
        QVERIFY(admin::isBackupTempName(QFileInfo(temp).fileName()));
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(temp).constData()),
                 0);
        const QString before = missingConnectionLocks(file);
        QVERIFY2(before.isEmpty(), qPrintable(before));
        QCOMPARE(admin::removeStaleBackupTemps(away.path()), 0);
        QVERIFY(QFileInfo::exists(temp));
        const QString after = missingConnectionLocks(file);
        QVERIFY2(after.isEmpty(), qPrintable(after));
    }

    void namesOfTheDatabaseLeaveItsLocks_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("name"); // in the program folder; "~/" from elsewhere
        const char* const ways[] = {"open chooser",     "save chooser", "photo",
                                    "designer picture", "restore",      "second copy"};
        const char* const names[] = {"vadu.db",   "vadu.db-shm", "vadu.db-wal",    "~/link.db",
                                     "~/hard.db", "~/hard.shm",  "TooL/../vadu.db"};
        for (const char* way : ways)
            for (const char* name : names) {
                // A second copy is given a database, not its journals.
                if (qstrcmp(way, "second copy") == 0 &&
                    (QByteArray(name).contains("shm") || QByteArray(name).contains("wal")))
                    continue;
                QTest::addRow("%s: %s", way, name)
                    << QString::fromLatin1(way) << QString::fromLatin1(name);
            }
    }

    // Whatever name leads to the running program's database or its journals, by a symbolic
    // or a hard link, every chooser refuses it, no picture load or restore opens it, and a
    // second copy of the program reaching it is refused before it opens it: the program keeps
    // its SQLite locks, and a process that opens and closes the database afterwards leaves
    // the WAL in place.
    void namesOfTheDatabaseLeaveItsLocks() {
        QFETCH(QString, way);
        QFETCH(QString, name);
        if (test::TestDatabase::usingPostgres())
            QSKIP("SQLite's own locks");
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        const QString file = db::Database::databaseName();
        const QString wal = file + QStringLiteral("-wal");
        db::execute(QStringLiteral("CREATE TABLE t_locks (a INTEGER)"));
        db::execute(QStringLiteral("INSERT INTO t_locks VALUES (1)"));
        QString error;
        QVERIFY2(db::holdDatabaseLock(file, &error), qPrintable(error));
        const QDir home(fixture.programFolder());
        QVERIFY(home.mkpath(QStringLiteral("TooL")));
        QTemporaryDir away;
        const QDir elsewhere(away.path());
        QVERIFY(QFile::link(file, elsewhere.filePath(QStringLiteral("link.db"))));
        for (const auto& [target, at] :
             {std::pair{file, QStringLiteral("hard.db")},
              std::pair{file + QStringLiteral("-shm"), QStringLiteral("hard.shm")}})
            QCOMPARE(::link(QFile::encodeName(target).constData(),
                            QFile::encodeName(elsewhere.filePath(at)).constData()),
                     0);
        const QString path = name.startsWith(QLatin1String("~/")) ? elsewhere.filePath(name.mid(2))
                                                                  : home.filePath(name);
        QVERIFY(QFileInfo::exists(wal));
        const QString before = missingConnectionLocks(file);
        QVERIFY2(before.isEmpty(), qPrintable(before));
        const quint64 walInode = inodeOf(wal);

        QString refusal; // what the program said
        if (way == QLatin1String("open chooser") || way == QLatin1String("save chooser")) {
            const bool save = way == QLatin1String("save chooser");
            framework::FileChooserDialog chooser(
                nullptr, QStringLiteral("选择"), fixture.programFolder(),
                save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            chooser.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            chooser.show();
            chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            chooser.accept();
            QVERIFY2(chooser.isVisible() && chooser.result() != QDialog::Accepted,
                     "the chooser took the name");
            refusal = msgs.lastText();
        } else if (way == QLatin1String("photo")) {
            QVERIFY(!framework::readPictureFile(path, &refusal));
        } else if (way == QLatin1String("designer picture")) {
            report::ReportTemplate layout;
            layout.bands.push_back({});
            layout.bands.back().objects.push_back({.kind = report::ObjectKind::Picture});
            report::PropertyPanel properties(&layout, {});
            properties.showSelection({.band = 0, .object = 0});
            const auto saved = framework::setOpenFileChooser(
                [&](QWidget*, const QString&, const QString&) { return path; });
            for (QPushButton* b : properties.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("选择图片..."))
                    b->click();
            framework::setOpenFileChooser(saved);
            QVERIFY(layout.bands.back().objects.back().picture.isEmpty());
            refusal = msgs.lastText();
        } else if (way == QLatin1String("restore")) {
            const admin::BackupOutcome outcome = admin::restoreDatabase(path);
            QVERIFY(outcome.refusal);
            refusal = outcome.refusal->text;
        } else {
            const test::ChildRun second = runChild({QStringLiteral("--second-copy"), path});
            QVERIFY2(second.finished, second.errors.constData());
            refusal = second.exitCode == 1
                          ? QString::fromUtf8(second.output)
                          : QStringLiteral("the second copy ran (%1)").arg(second.exitCode);
        }
        const QString after = missingConnectionLocks(file);
        QVERIFY2(after.isEmpty(), qPrintable(after));
        const test::ChildRun other = runChild({QStringLiteral("--open-close"), file});
        QVERIFY2(other.finished && other.exitCode == 0, other.errors.constData());
        QVERIFY(QFileInfo::exists(wal));
        QCOMPARE(inodeOf(wal), walInode);
        db::execute(QStringLiteral("INSERT INTO t_locks VALUES (2)"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM t_locks")).toInt(), 2);
        const QString expected = way == QLatin1String("second copy")
                                     ? QStringLiteral("不能同时运行两个程序")
                                     : QStringLiteral("本程序自己的文件");
        QVERIFY2(refusal.contains(expected), qPrintable(refusal));
        db::releaseDatabaseLock();
        QFile::remove(db::identityLockFileOf(file));
    }

    // Every copy meets the others in the one lock folder, whatever its temporary folder says;
    // where that folder cannot be written no lock is taken and the refusal names the folder.
    void lockFolderThatCannotBeWrittenRefusesTheStart() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("vadu.db"));
        QFile(file).open(QIODevice::WriteOnly);
        const QString system = db::identityLockFolder();
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        const QString withOtherTemp = db::identityLockFolder();
        qputenv("TMPDIR", tmp);
        QCOMPARE(withOtherTemp, system);
        for (const QString& folder : {dir.filePath(QStringLiteral("missing")), file}) {
            db::setIdentityLockFolder(folder);
            QString error;
            const bool held = db::holdDatabaseLock(file, &error);
            db::setIdentityLockFolder(system);
            if (held)
                db::releaseDatabaseLock();
            QVERIFY2(!held, qPrintable(folder));
            QVERIFY2(error.startsWith(QStringLiteral("锁文件夹[%1]不能写入").arg(folder)) &&
                         error.endsWith(QStringLiteral("程序不能启动!")),
                     qPrintable(error));
            QVERIFY(!QFileInfo::exists(db::lockFileOf(file)));
        }
    }

    void secondCopyIsRefused_data() {
        QTest::addColumn<QString>("other"); // how the second copy names the database
        QTest::newRow("the database's name") << QString();
        QTest::newRow("a symbolic link to it") << QStringLiteral("symbolic");
        QTest::newRow("a hard link beside it") << QStringLiteral("hard");
        QTest::newRow("a hard link in another folder") << QStringLiteral("hard elsewhere");
    }

    // A second copy of the program on the same SQLite database is refused with a message, by
    // whatever name it reaches the file, while the first one runs; once that has ended, the
    // next copy starts.
    void secondCopyIsRefused() {
        QFETCH(QString, other);
        QTemporaryDir dir;
        QTemporaryDir away;
        const QString file = dir.filePath(QStringLiteral("vadu.db"));
        QFile(file).open(QIODevice::WriteOnly);
        if (other.isEmpty()) {
            other = file;
        } else if (other == QLatin1String("symbolic")) {
            other = dir.filePath(QStringLiteral("other.db"));
            QVERIFY(QFile::link(file, other));
        } else {
            other = (other == QLatin1String("hard") ? dir : away).filePath(QStringLiteral("o.db"));
            QCOMPARE(
                ::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()),
                0);
        }
        QString error;
        QVERIFY2(db::holdDatabaseLock(file, &error), qPrintable(error));
        QVERIFY(db::holdDatabaseLock(file, &error)); // held already
        const auto secondRefused = [&] {
            const test::ChildRun refused = runChild({QStringLiteral("--take-lock"), other});
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(
                QString::fromUtf8(refused.output).contains(QStringLiteral("不能同时运行两个程序")),
                refused.output.constData());
        };
        secondRefused();
        if (QTest::currentTestFailed())
            return;
        // Held already by any of its names, and still held against others.
        QVERIFY2(db::holdDatabaseLock(other, &error), qPrintable(error));
        secondRefused();
        if (QTest::currentTestFailed())
            return;
        db::releaseDatabaseLock();
        QCOMPARE(runChild({QStringLiteral("--take-lock"), other}).exitCode, 0);
        QFile::remove(db::identityLockFileOf(file));
    }
};

int main(int argc, char* argv[]) {
    if (argc > 2 && qstrcmp(argv[1], "--open-close") == 0)
        return openAndClose(QFile::decodeName(argv[2]));
    if (argc > 2 && qstrcmp(argv[1], "--take-lock") == 0)
        return takeLock(QFile::decodeName(argv[2]));
    if (argc > 2 && qstrcmp(argv[1], "--second-copy") == 0)
        return secondCopy(QFile::decodeName(argv[2]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstDatabaseLocks test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_database_locks.moc"
