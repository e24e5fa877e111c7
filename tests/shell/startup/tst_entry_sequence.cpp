/*
 * Drives runEntrySequence, the program start, end to end with a scripted operator. Operator builds
 * EntryHooks whose lambdas count connection dialogs, admin password prompts and logins, and answer
 * from preset values. ScriptedMessages records the message boxes shown. Each test first sets up
 * UserSet, or leaves it absent, pointing at a test database or at files under a temporary
 * VADU_HOME, and closes the shared Database connection. It then checks the EntryOutcome, the exit
 * code, what was written to the database and what was shown. The cases are a first and a second
 * start on one workstation, ending the program mid-start, a new SQLite file, wrong or unreachable
 * databases, a cancelled admin password, a failing migration and a database upgraded by a newer
 * program.
 */
#include "app/Schemas.h"
#include "app/Screens.h"
#include "db/AdminPassword.h"
#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/UserSet.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/PubDM.h"
#include "framework/services/BusinessDate.h"
#include "shell/startup/EntrySequence.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace vadu;
using namespace vadu::db;
using namespace vadu::shell;

namespace {

// Scripted operator: counts what was shown and answers from lists.
struct Operator {
    int dialogs = 0;
    int passwordPrompts = 0;
    int logins = 0;
    // Each connection dialog removes the next answer and runs it. Once the list is empty the
    // dialog answers false.
    QList<std::function<bool()>> dialogAnswers;
    // Returned when the admin password is asked for; std::nullopt acts as a cancelled prompt.
    std::optional<QString> adminPassword = QStringLiteral("pw-1");
    // Raw host name. The sequence trims and upper-cases it before use, so "desk-a" and " Desk-A "
    // both become DESK-A.
    QString host = QStringLiteral("desk-a");
    bool loginResult = false;
    // MC_NM as PubDM held it when login ran, which shows the workstation row is open before login.
    QString machineSeenAtLogin;

    // The lambdas capture this, so the Operator must outlive every use of the returned hooks.
    EntryHooks hooks() {
        EntryHooks h;
        h.connectionDialog = [this] {
            ++dialogs;
            return dialogAnswers.isEmpty() ? false : dialogAnswers.takeFirst()();
        };
        h.askAdminPassword = [this] {
            ++passwordPrompts;
            return adminPassword;
        };
        h.hostName = [this] { return host; };
        h.login = [this] {
            ++logins;
            machineSeenAtLogin = PubDM()->qrySys_LocalConfig().value("MC_NM").toString();
            return loginResult;
        };
        // Returns exit code 7 at once without showing a window, so tests can check that the
        // sequence passes the code through.
        h.runMainWindow = [] { return 7; };
        return h;
    }
};

// Writes the fixture's connection values into UserSet so that the sequence's own connection step
// reaches the test database. A failing QVERIFY returns only from this helper.
void pointUserSetAt(const test::TestDatabase& fixture) {
    QVERIFY(userset::writeConnection(
        {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()}));
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file gives an empty QByteArray.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstEntrySequence : public QObject {
    Q_OBJECT

private slots:
    // Registered once for the whole run; tests that add a schema of their own clear the registry
    // and register these again.
    void initTestCase() { app::registerAllSchemas(); }

    void firstAndSecondStart() {
        test::TestDatabase fixture;
        pointUserSetAt(fixture);
        // TestDatabase leaves the shared connection open; closing it makes runEntrySequence
        // connect through UserSet itself.
        Database::close();
        ScriptedMessages boxes;
        {
            Operator op;
            TPubDM dm;
            // UserSet works, so no dialog appears. The missing admin password is asked for once,
            // the workstation row is written, and the login's false ends the start as
            // LoginCancelled.
            const EntryResult r = runEntrySequence(dm, op.hooks());
            QCOMPARE(int(r.outcome), int(EntryOutcome::LoginCancelled));
            QCOMPARE(op.dialogs, 0);
            QCOMPARE(op.passwordPrompts, 1);
            QCOMPARE(op.logins, 1);
            QCOMPARE(op.machineSeenAtLogin, QString("DESK-A"));
            // The parameter row is already loaded when the sequence returns, with its StartTime
            // default.
            QCOMPARE(dm.qryParameter().value("StartTime").toString(), QString("00:00"));
            // Only a hash is stored, and PasswordHash::verify accepts pw-1 against it.
            QVERIFY(PasswordHash::verify(
                "pw-1", scalar("SELECT SU_PS FROM Sys_user WHERE SU_ID = 'admin'")));

            // The new workstation row, column by column.
            const auto row = firstRow("SELECT * FROM Sys_LocalConfig");
            QVERIFY(row);
            const QVariantMap expected{{"MC_NM", "DESK-A"},
                                       {"isDYYJD", "y"},
                                       {"isDefaultCheckMoney", "y"},
                                       {"MainForm", "1"},
                                       {"isOpenEarlyWarning", "n"},
                                       {"SPKDRefreshRate", 3},
                                       {"CDKDRefreshRate", 3},
                                       {"CWGRefreshRate", 3},
                                       {"CheckPrintDevice", ""},
                                       {"isRCDYXP", "n"},
                                       {"RCPrintDevice", ""},
                                       {"isRCSRSP", "y"},
                                       {"isCheckOutLC", "1"},
                                       {"isChuWuGuiSetKX", "1"},
                                       {"isCZDYXP", "y"},
                                       {"isSuccessVoice", "n"},
                                       {"isFaileVoice", "n"},
                                       {"storeCode", ""},
                                       {"StoreSpaceCode", ""},
                                       {"isCardInterFace", "n"},
                                       {"CardInterface", ""},
                                       {"isCashBox", "n"},
                                       {"CashBoxPath", ""},
                                       {"isCustomerDisplay", "n"},
                                       {"CustomerDisplayModel", ""},
                                       {"CustomerDisplayCom", ""},
                                       {"RptPrintDevice", ""}};
            // Values are compared as text, so the integer 3 matches a stored 3 of any type.
            for (auto it = expected.begin(); it != expected.end(); ++it) {
                const QVariant v = row->value(it.key());
                QVERIFY2(!v.isNull(), qPrintable(it.key())); // empty text, never NULL
                QCOMPARE(v.toString(), it.value().toString());
            }
            // Not in the default row and without a column default: lockers stay rented.
            QVERIFY(row->value("isJZCWGKX").isNull());
            // The row has exactly the mapped columns plus isJZCWGKX, so any new column must be
            // added to this map.
            QCOMPARE(row->count(), expected.size() + 1);
            // These edits must survive the second start, which finds the row by machine name
            // instead of inserting another one.
            execute("UPDATE Sys_LocalConfig SET MainForm = '3', storeCode = 'S1'");
        }
        // Once the first run and its TPubDM are gone, the connection is closed, so the second run
        // reconnects from the start.
        QVERIFY(!Database::isOpen());
        {
            Operator op; // second start on the same computer, this time logging in
            // The blanks and case differ, yet the normalized name matches the existing row. The
            // count therefore stays 1, and the edited MainForm and storeCode are read back.
            op.host = QStringLiteral(" Desk-A ");
            op.loginResult = true;
            TPubDM dm;
            const EntryResult r = runEntrySequence(dm, op.hooks());
            QCOMPARE(int(r.outcome), int(EntryOutcome::Ran));
            QCOMPARE(r.exitCode, 7);
            // The admin password now exists, so no prompt appears.
            QCOMPARE(op.passwordPrompts, 0);
            QCOMPARE(scalar("SELECT COUNT(*) FROM Sys_LocalConfig").toInt(), 1);
            QCOMPARE(dm.qrySys_LocalConfig().value("MainForm").toString(), QString("3"));
            QCOMPARE(dm.qrySys_LocalConfig().value("storeCode").toString(), QString("S1"));
        }
        QVERIFY(boxes.shown().empty());
    }

    // A start page that cannot work out the business date puts up its box once the main
    // window is shown and runs, and 确定 on it ends the program (the real window, the real box
    // answered by key); a step that ends the program before the main window ends the start.
    void endingTheProgramDuringTheStart() {
        test::TestDatabase fixture;
        pointUserSetAt(fixture);
        Database::close();
        app::registerAllScreens();
        {
            ScriptedMessages boxes;
            Operator op; // the first start writes the workstation row
            TPubDM dm;
            runEntrySequence(dm, op.hooks());
            // MainForm '3' selects the card admission start page used in the last part. The
            // StartTime '6:00' makes that page show badStartTimeMessage.
            execute("UPDATE Sys_LocalConfig SET MainForm = '3'");
            execute("UPDATE sys_Parameter SET StartTime = '6:00'");
        }
        // The connection is closed and the end handler replaced by an empty one before each later
        // part, so each run starts from the same state.
        Database::close();
        setProgramEndHandler({});

        // The login ends the program: no main window.
        {
            Operator op;
            op.loginResult = true;
            EntryHooks hooks = op.hooks();
            bool windowRan = false;
            // Login requests the end of the program and still returns true. The sequence must
            // notice the request and return Ended without running the main window.
            hooks.login = [] {
                EndProgram();
                return true;
            };
            // The comma expression sets windowRan and then returns 7.
            hooks.runMainWindow = [&windowRan] { return windowRan = true, 7; };
            TPubDM dm;
            const EntryResult r = runEntrySequence(dm, hooks);
            QCOMPARE(int(r.outcome), int(EntryOutcome::Ended));
            QVERIFY(!windowRan);
        }
        Database::close();
        setProgramEndHandler({});

        // The card admission start page: its box comes up over the shown main window.
        QStringList seen;
        bool mainLoopRan = false;
        QTimer poll;
        poll.setInterval(10);
        // Every 10 ms the timer looks for an active modal QMessageBox it has not answered yet,
        // records its text and presses Return on it. Texts already seen are skipped, so each box
        // is answered once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || seen.contains(box->text()))
                return;
            seen << box->text();
            // The box's own loop runs inside the main window's.
            mainLoopRan = QThread::currentThread()->loopLevel() >= 2;
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start();
        // A start that never ends fails here instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // After 30 s this ends the running event loop with code 99.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(30000);
        Operator op;
        EntryHooks hooks = op.hooks();
        // A real login of the admin user through openLogin, so the sequence goes on into the real
        // main window.
        hooks.login = [] { return PubDM()->openLogin(QStringLiteral("admin")); };
        hooks.runMainWindow = nullptr; // the real main window
        TPubDM dm;
        const EntryResult r = runEntrySequence(dm, hooks);
        poll.stop();
        QCOMPARE(int(r.outcome), int(EntryOutcome::Ran));
        // Exit code 0 together with ProgramEndRequested shows that Return on the box ended the
        // program.
        QCOMPARE(r.exitCode, 0);
        QVERIFY(seen.contains(badStartTimeMessage()));
        QVERIFY(mainLoopRan);
        QVERIFY(ProgramEndRequested());
        setProgramEndHandler({});
    }

    // An empty server with a bare file name points UserSet at a SQLite file under VADU_HOME. The
    // sequence creates that file, migrates it and fills it, prompting for the admin password once.
    void newSqliteDatabaseIsCreated() {
        QTemporaryDir home;
        qputenv("VADU_HOME", home.path().toLocal8Bit());
        QVERIFY(userset::writeConnection({"", "club.db", "", ""}));
        Operator op;
        TPubDM dm;
        QCOMPARE(int(runEntrySequence(dm, op.hooks()).outcome), int(EntryOutcome::LoginCancelled));
        QVERIFY(QFile::exists(home.filePath("club.db")));
        QCOMPARE(op.passwordPrompts, 1);
        // Sys_bill having rows shows that the migrations also loaded their data, not only the
        // tables.
        QVERIFY(scalar("SELECT COUNT(*) FROM Sys_bill").toInt() > 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM Sys_LocalConfig WHERE MC_NM = 'DESK-A'").toInt(), 1);
        qunsetenv("VADU_HOME");
    }

    void badDatabasesBringTheDialogBack() {
        QTemporaryDir home;
        qputenv("VADU_HOME", home.path().toLocal8Bit());
        // A file that is not a database, then another program's SQLite database.
        const QByteArray notes("meeting notes, not a database\n");
        writeFile(home.filePath("notes.db"), notes);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(home.filePath("other.db"));
            QVERIFY(other.open());
            QSqlQuery(other).exec("CREATE TABLE Customers (Id INTEGER)");
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        // Read after the connection is closed, so the later comparison shows the start left the
        // file byte for byte as it was.
        const QByteArray otherBefore = readFile(home.filePath("other.db"));
        QVERIFY(userset::writeConnection({"", "notes.db", "", ""}));

        ScriptedMessages boxes;
        Operator op;
        // The first dialog switches UserSet to other.db and reports it saved; the second dialog
        // closes.
        op.dialogAnswers = {[] {
                                return userset::writeConnection({"", "other.db", "", ""});
                            },
                            [] { return false; }}; // then "关闭"
        TPubDM dm;
        QCOMPARE(int(runEntrySequence(dm, op.hooks()).outcome), int(EntryOutcome::NotConnected));
        // One dialog follows the failure to open notes.db, the other follows the refusal of
        // other.db.
        QCOMPARE(op.dialogs, 2);
        QCOMPARE(op.passwordPrompts, 0);
        QCOMPARE(op.logins, 0);
        QVERIFY(!Database::isOpen());
        QCOMPARE(readFile(home.filePath("notes.db")), notes);
        QCOMPARE(readFile(home.filePath("other.db")), otherBefore); // not a byte changed
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(home.filePath("other.db"));
            QVERIFY(other.open());
            QSqlQuery q(other);
            // sqlite_master lists the file's tables; finding only Customers means no migration ran
            // on the foreign file.
            QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type = 'table'"));
            QStringList tables;
            while (q.next())
                tables << q.value(0).toString();
            QCOMPARE(tables, QStringList{"Customers"}); // nothing of ours was written into it
        }
        QSqlDatabase::removeDatabase("other");
        // Only one message box appears during the whole run.
        QCOMPARE(boxes.shown().size(), size_t(1));
        QVERIFY(boxes.lastText().contains("不是本系统的数据库"));
        qunsetenv("VADU_HOME");
    }

    void unreachableServerThenCancel() {
        QTemporaryDir home;
        qputenv("VADU_HOME", home.path().toLocal8Bit()); // no UserSet.ini at all
        Operator op;
        // After this single scripted answer, the empty list makes the second dialog return false,
        // so the start ends as NotConnected. The saved server is port 1 on the local host.
        op.dialogAnswers = {[] {
            return userset::writeConnection({"127.0.0.1:1", "x", "u", "p"});
        }};
        TPubDM dm;
        QCOMPARE(int(runEntrySequence(dm, op.hooks()).outcome), int(EntryOutcome::NotConnected));
        QCOMPARE(op.dialogs, 2); // once for the missing file, once for the wrong server
        QCOMPARE(op.logins, 0);
        qunsetenv("VADU_HOME");
    }

    void cancelledAdminPasswordEndsTheStart() {
        test::TestDatabase fixture;
        pointUserSetAt(fixture);
        Database::close();
        Operator op;
        op.adminPassword = std::nullopt;
        TPubDM dm;
        QCOMPARE(int(runEntrySequence(dm, op.hooks()).outcome),
                 int(EntryOutcome::AdminPasswordCancelled));
        QCOMPARE(op.logins, 0);
        QVERIFY(adminPasswordMissing());
        // The workstation row is written only after the admin password step, so a cancelled prompt
        // leaves Sys_LocalConfig empty.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Sys_LocalConfig").toInt(), 0);
    }

    void migrationFailureIsShown() {
        test::TestDatabase fixture;
        pointUserSetAt(fixture);
        Database::close();
        // The invalid CREATE TABLE makes this migration fail when the sequence applies pending
        // migrations.
        SchemaRegistry::instance().add("zz_broken",
                                       {Migration{"zz_broken/0001-bad", "CREATE TABLE (;\n", {}}});
        ScriptedMessages boxes;
        Operator op;
        TPubDM dm;
        const EntryResult r = runEntrySequence(dm, op.hooks());
        // The registry is restored before any check, so a failing check cannot leave the broken
        // schema for the tests that follow.
        SchemaRegistry::instance().clear();
        app::registerAllSchemas();
        QCOMPARE(int(r.outcome), int(EntryOutcome::Failed));
        QVERIFY(r.exitCode != 0);
        QCOMPARE(op.logins, 0);
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.lastTitle(), QString("操作错误"));
        // The box names the failing migration by its id.
        QVERIFY(boxes.lastText().contains("zz_broken/0001-bad"));
    }

    // A database that a newer program upgraded (a step this program does not know) is refused
    // with the advice to upgrade this workstation, and nothing is written: neither this
    // program's own pending steps nor the workstation row nor the admin password.
    void newerDatabaseIsRefusedUntouched() {
        test::TestDatabase fixture;
        // A recorded migration id that no registered schema knows marks the database as upgraded
        // by a newer program.
        execute("INSERT INTO Sys_SchemaVersion (MigrationId, AppliedAt) "
                "VALUES ('zz_future/0001-day-sums', '2030-01-01 00:00:00')");
        pointUserSetAt(fixture);
        Database::close();
        // A pending migration of this program; the refusal must come before it is applied.
        SchemaRegistry::instance().add(
            "zz_pending",
            {Migration{"zz_pending/0001-table", "CREATE TABLE Zz_Pending (x INT);\n", {}}});
        ScriptedMessages boxes;
        Operator op;
        TPubDM dm;
        const EntryResult r = runEntrySequence(dm, op.hooks());
        SchemaRegistry::instance().clear();
        app::registerAllSchemas();
        QCOMPARE(int(r.outcome), int(EntryOutcome::Failed));
        QCOMPARE(op.logins, 0);
        QCOMPARE(op.passwordPrompts, 0);
        QCOMPARE(boxes.shown().size(), size_t(1));
        // The box text equals exactly what newerDatabaseText builds from the list of unknown ids.
        QCOMPARE(boxes.lastText(), newerDatabaseText({"zz_future/0001-day-sums"}));
        QVERIFY(boxes.lastText().contains("请先升级本工作站的程序"));
        // Only the inserted zz_future row matches; zz_pending was never recorded.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM Sys_SchemaVersion WHERE MigrationId LIKE 'zz_%'").toInt(),
            1);
        // The lookup ignores case because the table would be named Zz_Pending.
        QVERIFY(!Database::connection().tables().contains("zz_pending", Qt::CaseInsensitive));
        QCOMPARE(scalar("SELECT COUNT(*) FROM Sys_LocalConfig").toInt(), 0);
        QVERIFY(adminPasswordMissing());
    }
};

QTEST_MAIN(TstEntrySequence)
#include "tst_entry_sequence.moc"
