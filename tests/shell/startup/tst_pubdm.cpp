/*
 * Tests TPubDM, the data module reached through PubDM(). It covers how machine names are
 * normalized, the connect-and-retry loop in DataModuleCreate, and the lock held on a SQLite file
 * that the opening creates. It also reads and writes the login, parameter and workstation rows by
 * field name. Tests that need DataModuleCreate to connect by itself close the fixture's connection
 * and write UserSet first. Its callback stands for the connection dialog, and its result and
 * IsConnected report whether a connection was made.
 */
#include "db/Database.h"
#include "db/DatabaseLockFile.h"
#include "db/DbError.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "db/UserSet.h"
#include "framework/PubDM.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vadu;
using namespace vadu::db;

class TstPubDM : public QObject {
    Q_OBJECT

private slots:
    void machineName_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("lower case") << "desk-a" << "DESK-A";
        QTest::newRow("blanks") << "  front1 " << "FRONT1";
        // Names are trimmed, upper-cased and cut to their first 15 characters, so
        // "reception-computer-2" becomes RECEPTION-COMPU.
        QTest::newRow("cut to 15") << "reception-computer-2" << "RECEPTION-COMPU";
        QTest::newRow("none") << "" << "";
        // clang-format on
    }
    void machineName() {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QCOMPARE(normalizeMachineName(raw), name);
    }

    void connectionLoopRetriesUntilSavedValuesWork() {
        test::TestDatabase fixture;
        Database::close();
        QFile::remove(userset::path()); // no UserSet.ini at all
        int shown = 0;
        TPubDM dm;
        // Constructing a TPubDM makes it the object that PubDM() returns.
        QCOMPARE(PubDM(), &dm);
        // The callback runs each time the saved values fail to connect: once for the missing file,
        // twice more for saves that still fail, and the third save works, so it runs 3 times.
        const bool ok = dm.DataModuleCreate([&] {
            ++shown;
            if (shown < 3) // "保存" with values that still do not connect
                return userset::writeConnection({"127.0.0.1:1", "nodb", "x", "y"});
            return userset::writeConnection(
                {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()});
        });
        QVERIFY(ok);
        QVERIFY(dm.IsConnected());
        QCOMPARE(shown, 3);
        QVERIFY(dm.AdoConn().isOpen());
    }

    // A SQLite database that the opening creates is locked by its identity too, once it
    // exists: another name of it (a hard link made later) cannot start a second copy.
    void newDatabaseFileIsLockedByItsIdentity() {
        test::TestDatabase fixture;
        Database::close();
        // The file sits in the fixture's program folder and is created by DataModuleCreate.
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("new.db"));
        QVERIFY(userset::writeConnection({QString(), file, QString(), QString()}));
        TPubDM dm;
        QVERIFY(dm.DataModuleCreate({}));
        // A non-empty lock path shows the created file has an identity to lock by.
        const QString lock = identityLockFileOf(file);
        QVERIFY(!lock.isEmpty());
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY2(fd >= 0, qPrintable(lock));
        // flock with LOCK_NB fails at once when another open file description holds the lock, so
        // free is false while the module holds it.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        // The lock and the connection are released and the lock file removed before the verdict,
        // so a failing check leaves nothing behind.
        releaseDatabaseLock();
        Database::close();
        QFile::remove(lock);
        QVERIFY2(!free, "nobody holds the lock named after the new file");
    }

    void cancelEndsTheLoopUnconnected() {
        test::TestDatabase fixture;
        Database::close();
        QVERIFY(userset::writeConnection({"127.0.0.1:1", "nodb", "x", "y"}));
        int shown = 0;
        TPubDM dm;
        // Returning false stands for closing the dialog; the loop ends after one dialog with no
        // connection.
        QVERIFY(!dm.DataModuleCreate([&] {
            ++shown;
            return false; // "关闭"
        }));
        QVERIFY(!dm.IsConnected());
        QCOMPARE(shown, 1);
        QVERIFY(!Database::isOpen());
    }

    void rowsReadByFieldName() {
        test::TestDatabase fixture;
        TPubDM dm;
        execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled, isEditPrice) "
                "VALUES ('10', '收银', 'y', 'y')");
        execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, isDisabled, SU_IME) "
                "VALUES ('u1', '张三', '10', 'n', 'n', 'ime')");
        // u2 has no role, so the login's role columns come back empty.
        execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID) VALUES ('u2', '李四', NULL)");
        QVERIFY(dm.openLogin("u1"));
        QCOMPARE(dm.qryLogin().value("SU_NM").toString(), QString("张三"));
        QCOMPARE(dm.qryLogin().value("SR_NM").toString(), QString("收银"));
        QCOMPARE(dm.qryLogin().value("isEditPrice").toString(), QString("y"));
        // Both tables have isDisabled; the user's 'n' is read, not the role's 'y'.
        QCOMPARE(dm.qryLogin().value("isDisabled").toString(), QString("n")); // the user's
        QVERIFY(dm.openLogin("u2"));
        QVERIFY(dm.qryLogin().contains("isEditPrice")); // role columns present, empty
        QVERIFY(dm.qryLogin().value("isEditPrice").isNull());
        // An unknown user makes openLogin return false and clears the previously loaded row.
        QVERIFY(!dm.openLogin("nobody"));
        QVERIFY(dm.qryLogin().isEmpty());

        dm.reloadParameter();
        // reloadParameter loads the parameter row with its StartTime default.
        QCOMPARE(dm.qryParameter().value("StartTime").toString(), QString("00:00"));

        insertLocalConfigIfMissing("DESK-A");
        dm.openLocalConfig("DESK-A");
        // Field names are looked up without regard to case, so mainform reads the MainForm column.
        QCOMPARE(dm.qrySys_LocalConfig().value("mainform").toString(), QString("1"));
        dm.setLocalConfigValue("MainForm", "2");
        QCOMPARE(dm.qrySys_LocalConfig().value("MainForm").toString(), QString("2"));
        // A field name that is not a plain column, and the MC_NM key column, are both refused with
        // DbError, and the table keeps MainForm 2.
        QVERIFY_THROWS_EXCEPTION(DbError, dm.setLocalConfigValue("MainForm = '0' --", "x"));
        QVERIFY_THROWS_EXCEPTION(DbError, dm.setLocalConfigValue("MC_NM", "OTHER"));
        QCOMPARE(scalar("SELECT MainForm FROM Sys_LocalConfig").toString(), QString("2"));
    }
};

QTEST_GUILESS_MAIN(TstPubDM)
#include "tst_pubdm.moc"
