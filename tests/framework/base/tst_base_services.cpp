/*
 * Tests the base screen services on a test database. It covers the business date from the program
 * clock and the start-time parameter, and the program ending on a bad start time. It also covers
 * the clock offset kept by SyncLocalClock, local time across zone changes, the operation log,
 * parameters, rights, bill numbers and the dialog base. Database tests build their own
 * TestDatabase and TPubDM, and FixedClock sets the program clock while it exists. Helpers write
 * the start time and reload it into the data module, and add a cashier role and user for the login
 * tests.
 */
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/UserSet.h"
#include "framework/Clock.h"
#include "framework/LocalTime.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/PubDM.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "framework/screens/TBase_frm.h"
#include "framework/services/DatabaseServices.h"
#include "support/TestDatabase.h"

#include <QPushButton>
#include <QtTest>

using namespace vadu;
using db::execute;
using db::scalar;

namespace {

// Stores the start time in sys_Parameter, then reloads the data module so the screen sees the new
// value.
void setStartTime(TPubDM& dm, const QString& start) {
    execute(QStringLiteral("UPDATE sys_Parameter SET StartTime = :s"), {{"s", start}});
    dm.reloadParameter();
}

// Role 10 grants isEditPrice with a lowercase y and isItemCancel with an uppercase Y. The user ID
// has a trailing blank, which login and the log must handle.
void addCashier() {
    execute(QStringLiteral("INSERT INTO Sys_Roles (SR_ID, SR_NM, isEditPrice, isItemCancel) "
                           "VALUES ('10', '收银', 'y', 'Y')"));
    execute(QStringLiteral("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) "
                           "VALUES ('u1 ', '张三', '10', 'n')"));
}

} // namespace

class TstBaseServices : public QObject {
    Q_OBJECT

private slots:
    void businessDateFollowsTheServerClockAndStartTime() {
        test::TestDatabase fixture;
        TPubDM dm;
        setStartTime(dm, QStringLiteral("06:00"));
        db::userset::setValue(QStringLiteral("Emp"), QStringLiteral("BanCiCode"),
                              QStringLiteral("02"));
        TBase_frm screen;
        // One second before the 06:00 start, the business day is still the previous calendar day:
        // 2026-05-02 05:59:59 gives 2026-05-01.
        FixedClock clock(QDateTime(QDate(2026, 5, 2), QTime(5, 59, 59)));
        QVERIFY(screen.GetBusinessDate());
        QCOMPARE(screen.BusinessDate, QStringLiteral("2026-05-01"));
        QCOMPARE(screen.ShiftCode, QStringLiteral("02"));
        QCOMPARE(screen.MachineName, GetMachineName());
        // At exactly 06:00 the business day becomes the calendar day.
        clock.set(QDateTime(QDate(2026, 5, 2), QTime(6, 0)));
        QVERIFY(screen.GetBusinessDate());
        QCOMPARE(screen.BusinessDate, QStringLiteral("2026-05-02"));
    }

    void badStartTimeShowsTheBoxAndEndsTheFrontDesk() {
        test::TestDatabase fixture;
        TPubDM dm;
        TBase_frm screen;
        FixedClock clock(QDateTime(QDate(2026, 5, 2), QTime(5, 0)));
        QVERIFY(screen.GetBusinessDate()); // missing BanCiCode reads as "n"
        QCOMPARE(screen.ShiftCode, QStringLiteral("n"));
        int ended = 0;
        // Replaces the end-of-program handler with a counter so the test keeps running. The
        // previous handler is restored at the end.
        const auto previous = setProgramEndHandler([&] { ++ended; });
        // 6:00 lacks the leading zero and abcde is not a time, so both count as bad.
        for (const QString& bad : {QStringLiteral("6:00"), QStringLiteral("abcde")}) {
            setStartTime(dm, bad);
            // Set beforehand to show that the failed call leaves the shift code alone.
            screen.ShiftCode = QStringLiteral("keep");
            ScriptedMessages boxes;
            QVERIFY(!screen.GetBusinessDateOrEndProgram());
            QCOMPARE(boxes.lastTitle(), QStringLiteral("提示"));
            QCOMPARE(boxes.shown().front().icon, QMessageBox::Warning);
            QCOMPARE(boxes.lastText(),
                     QStringLiteral("系统管理的系统设置\"营业日开始时间\"不正确!"));
            QCOMPARE(screen.BusinessDate, QStringLiteral("2026-05-02")); // server date, unadjusted
            QCOMPARE(screen.ShiftCode, QStringLiteral("keep"));
        }
        QCOMPARE(ended, 2);
        setProgramEndHandler(previous);
    }

    void syncKeepsTheOffsetWithoutSettingTheClock() {
        {
            test::TestDatabase fixture;
            // Against the test database, the server clock is within a minute of the local one.
            QVERIFY(qAbs(Clock::serverNow().secsTo(QDateTime::currentDateTime())) < 60);
        }
        const QDateTime ahead = QDateTime::currentDateTime().addSecs(3600);
        // Keeps a one-hour offset in the program clock, leaving the system clock as it was.
        SyncLocalClock(ahead);
        QVERIFY(qAbs(Clock::now().secsTo(ahead)) < 5);
        Clock::setFixed({}); // back to no offset
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // The local time of instants around changes of daylight time (and in a zone without
    // them), one after the other as a running clock reads them: the kept offset never outlives
    // a change, so each agrees with the C library's local time to the millisecond.
    void localTimeFollowsTheZoneAcrossDaylightChanges_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("change"); // UTC
        // clang-format off
        QTest::newRow("Berlin spring") << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC);
        QTest::newRow("Berlin autumn") << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC);
        QTest::newRow("New York spring") << QByteArray("America/New_York") << QDateTime(QDate(2026, 3, 8), QTime(7, 0), Qt::UTC);
        QTest::newRow("Shanghai midnight") << QByteArray("Asia/Shanghai") << QDateTime(QDate(2026, 6, 30), QTime(16, 0), Qt::UTC);
        // clang-format on
    }

    void localTimeFollowsTheZoneAcrossDaylightChanges() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        // Saved so the zone can be restored afterwards, or unset if it was unset before.
        const QByteArray before = qgetenv("TZ");
        const bool had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        // Millisecond steps around the change, in increasing order as a running clock would see
        // them: just before, at, just after, across a second boundary, and an hour later.
        for (const qint64 step : {-1500, -1, 0, 1, 999, 1000, 3600000}) {
            const qint64 at = change.toMSecsSinceEpoch() + step;
            const QDateTime expected = QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime);
            const QDateTime local = localTimeAt(at);
            QCOMPARE(local.date(), expected.date());
            QCOMPARE(local.time(), expected.time());
            // The returned value still stands for the same instant.
            QCOMPARE(local.toMSecsSinceEpoch(), at);
        }
        if (had)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
    }

    void operationLogFollowsTheTransaction() {
        test::TestDatabase fixture;
        addCashier();
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("u1 ")));
        TBase_frm screen;
        {
            // Leaving this scope without a commit discards the log row along with the transaction.
            db::Transaction tx;
            screen.WriteOperationLog(QStringLiteral("会员入场"), QStringLiteral("6"),
                                     QStringLiteral("取消会员入场"));
        } // rolled back
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_LOG")).toInt(), 0);
        screen.WriteOperationLog(QStringLiteral("会员资料"), QStringLiteral("3"));
        const auto row = db::firstRow(QStringLiteral("SELECT * FROM SYS_LOG"));
        QVERIFY(row);
        QCOMPARE(row->value("SU_ID").toString(), QStringLiteral("u1")); // trimmed
        QCOMPARE(row->value("MA_NM").toString(), QStringLiteral("会员资料"));
        QCOMPARE(row->value("DO_TH").toString(), QStringLiteral("3"));
        // No memo is stored as the empty text, not NULL.
        QVERIFY(!row->value("Memo").isNull());
        QCOMPARE(row->value("Memo").toString(), QString());
        QVERIFY(!row->value("DoDate").isNull());
    }

    void parametersRightsAndExistence() {
        test::TestDatabase fixture;
        addCashier();
        TPubDM dm;
        TBase_frm screen;
        // A missing code and a NULL value both read as empty text.
        QCOMPARE(screen.GetIniSetValue(QStringLiteral("999999")), QString());
        execute(QStringLiteral("INSERT INTO Sys_iniSet (iniCode, iniName, iniValue, MK_ID) "
                               "VALUES ('990001', 'x', NULL, '001')"));
        QCOMPARE(screen.GetIniSetValue(QStringLiteral("990001")), QString());
        execute(QStringLiteral("UPDATE Sys_iniSet SET iniValue = '5' WHERE iniCode = '990001'"));
        QCOMPARE(screen.GetIniSetValue(QStringLiteral("990001")), QStringLiteral("5"));

        QVERIFY(!screen.HasFunctionRight(QStringLiteral("isEditPrice"))); // nobody logged in
        QVERIFY(dm.openLogin(QStringLiteral("u1 ")));
        QVERIFY(screen.HasFunctionRight(QStringLiteral("isEditPrice")));
        QVERIFY(!screen.HasFunctionRight(QStringLiteral("isItemCancel"))); // "Y" does not grant
        QVERIFY(!screen.HasFunctionRight(QStringLiteral("isShouYaJin")));
        // An unknown column denies the right rather than throwing.
        QVERIFY(!screen.HasFunctionRight(QStringLiteral("NoSuchColumn")));
        QVERIFY(dm.openLogin(QStringLiteral("admin"))); // the super user
        for (const char* flag : {"isItemXiaDan", "isItemCancel", "isBillCancel", "isEditPrice",
                                 "isShouYaJin", "isCheckOut"})
            QVERIFY(screen.HasFunctionRight(QString::fromLatin1(flag)));

        // Bound as a parameter, the quoted text is matched as a literal ID and finds nothing.
        const QString quoted = QStringLiteral("x' OR '1'='1");
        QVERIFY(!screen.SqlHasRows(QStringLiteral("SELECT 1 FROM Sys_user WHERE SU_ID = :id"),
                                   {{"id", quoted}}));
        QVERIFY(screen.SqlHasRows(QStringLiteral("SELECT 1 FROM Sys_user WHERE SU_ID = :id"),
                                  {{"id", QStringLiteral("admin")}}));
        // A statement the database rejects raises DbError instead of returning false.
        QVERIFY_THROWS_EXCEPTION(db::DbError, screen.SqlHasRows(QStringLiteral("SELECT nonsense")));

        const QString a = screen.GetNextBillNo(QStringLiteral("KD"));
        const QString b = screen.GetNextBillNo(QStringLiteral("KD"));
        QVERIFY(!a.isEmpty());
        QVERIFY(a != b);
        {
            // The date part is the program clock's, not the database server's.
            FixedClock clock(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
            // The number is the prefix, the date as yyMMdd, then a five-digit count starting at
            // 00001: 2025-12-31 gives KD25123100001.
            QCOMPARE(screen.GetNextBillNo(QStringLiteral("KD")), QStringLiteral("KD25123100001"));
            // The free function takes the date directly, and 2026-01-01 starts its own count at
            // 00001.
            QCOMPARE(GetNextBillNo(QStringLiteral("KD"), QDate(2026, 1, 1)),
                     QStringLiteral("KD26010100001"));
        }

        // An unset user setting reads as n.
        QCOMPARE(screen.ReadUserSetIni(QStringLiteral("Report"), QStringLiteral("CellsStartTime")),
                 QStringLiteral("n"));
        QCOMPARE(screen.GetDefaultPrinter(), GetDefaultPrinter());
    }

    void delayKeepsEventsFlowing() {
        bool fired = false;
        QTimer::singleShot(10, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        // DelayMs processes events while waiting, so the 10 ms timer fires inside the 60 ms wait.
        DelayMs(60);
        QVERIFY(fired);
        QVERIFY(t.elapsed() >= 55);
    }

    void escapeAndTheDialogBase() {
        TBaseDialog_frm dlg;
        // The dialog base has no close button, and its OK button reads 确定.
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dlg.btnOK->text(), QStringLiteral("确定"));
        // Posted with a zero timer so the key press runs inside exec's event loop. Escape rejects
        // the dialog.
        QTimer::singleShot(0, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // The Cancel button also rejects.
        QTimer::singleShot(0, [&] { dlg.btnCancel->click(); });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TstBaseServices)
#include "tst_base_services.moc"
