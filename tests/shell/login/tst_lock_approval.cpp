/*
 * Tests the lock screen, checkApproval, the approval dialog and the retry delays that slow down
 * repeated wrong passwords. FakeRetryClock points both shared delays, approvalRetryDelay and
 * unlockRetryDelay, at a clock the test moves by hand. It resets them when built and again when
 * destroyed, so no test waits in real time or inherits failures from another test. Waits are
 * observed through each dialog's RetryGate: the interval of its timer shows the wait, and
 * recheck() does what the timer would do once the clock has moved. Logged failures are counted as
 * SYS_LOG rows with DO_TH '6' for each module name.
 */
#include "ShellUsers.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "shell/approval/Approval.h"
#include "shell/approval/RetryDelay.h"
#include "shell/approval/RetryGate.h"
#include "shell/approval/TFrmPub_shEnter.h"
#include "shell/lock/TLockScreen_frm.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <array>

using namespace vadu;
using namespace vadu::shell;
using Kind = ApprovalResult::Kind;

// Declaring the metatype lets ApprovalResult::Kind serve as a QTest data column in approval_data.
Q_DECLARE_METATYPE(vadu::shell::ApprovalResult::Kind)

namespace {

using std::chrono::milliseconds;

// Both password delays of the desk on a clock the test moves, each starting afresh.
class FakeRetryClock {
public:
    // Each delay gets a time function that reads now_ through this, and reset() clears any
    // failures counted earlier.
    FakeRetryClock() {
        for (RetryDelay* d : delays()) {
            d->setNow([this] { return now_; });
            d->reset();
        }
    }
    // An empty function hands the delays back to their own clock, and the second reset leaves no
    // failures behind for the next test.
    ~FakeRetryClock() {
        for (RetryDelay* d : delays()) {
            d->setNow({});
            d->reset();
        }
    }
    // Copying is deleted because the installed lambdas capture this, and a copy's destructor would
    // also unhook and reset the shared delays.
    FakeRetryClock(const FakeRetryClock&) = delete;
    FakeRetryClock& operator=(const FakeRetryClock&) = delete;
    void advance(RetryDelay::Clock::duration by) { now_ += by; }

private:
    static std::array<RetryDelay*, 2> delays() {
        return {&approvalRetryDelay(), &unlockRetryDelay()};
    }
    RetryDelay::Clock::time_point now_{std::chrono::hours(1)};
};

// Counts the wrong-try rows (DO_TH '6') that one module has written.
int approvalLogRows(const char* module) {
    return db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = :m AND DO_TH = '6'",
                      {{"m", QString::fromUtf8(module)}})
        .toInt();
}

} // namespace

class TestLockApproval : public QObject {
    Q_OBJECT
private slots:
    void lockScreenRefusesEverythingButTheUsersPassword() {
        TPubDM dm;
        test::TestDatabase db;
        FakeRetryClock clock;
        test::addRole("R1");
        test::addUser("u1", "C100", "R1", "secret");
        test::addUser("u2", "C200", "R1", "other");
        QVERIFY(dm.openLogin("u1"));
        ScriptedMessages boxes;
        TLockScreen_frm lock("u1");
        lock.show();
        // The user field is disabled and holds the locked user's id, so only the password can be
        // changed.
        QVERIFY(!lock.cteEmpCode()->isEnabled());
        QCOMPARE(lock.cteEmpCode()->text(), QString("u1"));

        // Esc, a close request (Alt+F4) and reject() leave it open.
        QTest::keyClick(&lock, Qt::Key_Escape);
        QVERIFY(lock.isVisible());
        // close() returns false because the close event is refused, and the window stays shown.
        QVERIFY(!lock.close());
        QVERIFY(lock.isVisible());
        lock.reject();
        QVERIFY(lock.isVisible());

        // Wrong passwords, another user's password included, as often as typed: each one is
        // logged and holds 登录 for a growing wait, during which neither the button nor Enter
        // tries anything.
        const int waits[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000, 30000};
        int i = 0;
        // The list includes another user's password, a case change, an empty text and a quoted
        // text; each one fails the same way.
        for (const char* pw :
             {"other", "Secret", "", "' or '1'='1", "x", "y", "z", "1", "2", "3"}) {
            lock.ctePasswd()->setText(pw);
            lock.btnOk()->click();
            QVERIFY(lock.isVisible());
            QVERIFY(!lock.btnOk()->isEnabled());
            QCOMPARE(lock.retryGate()->timer()->interval(), waits[i]);
            // The right password sent by Return during the wait is not tried at all: the screen
            // stays shown and no box is counted.
            lock.ctePasswd()->setText("secret");
            QTest::keyClick(lock.ctePasswd(), Qt::Key_Return);
            QVERIFY(lock.isVisible());
            // With a 1000 ms wait, for example, 999 ms still keeps the button disabled, and the
            // remaining 1 ms enables it again.
            clock.advance(milliseconds(waits[i] - 1));
            lock.retryGate()->recheck();
            QVERIFY(!lock.btnOk()->isEnabled());
            clock.advance(milliseconds(1));
            lock.retryGate()->recheck();
            QVERIFY(lock.btnOk()->isEnabled());
            ++i;
        }
        // There are exactly ten boxes, one for each wrong password, because the Return presses
        // made during the waits showed nothing.
        QCOMPARE(int(boxes.shown().size()), 10);
        QCOMPARE(boxes.lastTitle(), QString("提示"));
        QCOMPARE(boxes.lastText(), QString("密码错误!"));
        QCOMPARE(approvalLogRows("锁屏"), 10);
        // The rows are written under the logged-in user u1, even for the try that used u2's
        // password.
        QCOMPARE(db::scalar("SELECT MIN(SU_ID) FROM SYS_LOG").toString(), QString("u1"));
        // The log memo must never hold a typed password.
        QVERIFY(!db::exists("SELECT 1 FROM SYS_LOG WHERE Memo LIKE '%secret%' OR "
                            "Memo LIKE '%other%'"));

        // A password changed after login: only the new one unlocks.
        db::execute("UPDATE Sys_user SET SU_PS = :ps, isDisabled = 'y' WHERE SU_ID = 'u1'",
                    {{"ps", db::PasswordHash::make("changed", 1000)}});
        // The last wait is already over, so this old password is really tried, refused and logged
        // as the eleventh row.
        lock.ctePasswd()->setText("secret");
        QTest::keyClick(lock.ctePasswd(), Qt::Key_Return);
        QVERIFY(lock.isVisible());
        // Advancing by 30 s covers the longest possible wait, so the next try is let through.
        clock.advance(std::chrono::seconds(30));
        lock.ctePasswd()->setText("changed");
        QTest::keyClick(lock.ctePasswd(), Qt::Key_Return);
        // Only the password is compared here: the disabled flag set above does not stop the
        // unlock.
        QVERIFY(lock.isUnlocked());
        QVERIFY(!lock.isVisible());
        // Unlocking writes nothing and clears the count.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG").toInt(), 11);
        QCOMPARE(unlockRetryDelay().failures(), 0);
    }

    // 1 s, doubling to 30 s at most; a success or a quiet quarter of an hour starts afresh.
    void retryDelayGrows() {
        FakeRetryClock clock;
        RetryDelay& d = unlockRetryDelay();
        // A fresh delay asks for no wait, and the first failure asks for 1000 ms.
        QCOMPARE(d.remaining(), milliseconds(0));
        QCOMPARE(d.fail(), milliseconds(1000));
        clock.advance(milliseconds(400));
        // After 400 ms of the 1000 ms wait, 600 ms remain.
        QCOMPARE(d.remaining(), milliseconds(600));
        QCOMPARE(d.fail(), milliseconds(2000)); // a try made anyway still counts
        for (int wait : {4000, 8000, 16000, 30000, 30000})
            QCOMPARE(d.fail(), milliseconds(wait));
        // A hundred further failures still leave the wait at the 30 s cap.
        for (int n = 0; n < 100; ++n) // no overflow however long it goes on
            d.fail();
        QCOMPARE(d.remaining(), milliseconds(30000));
        // Quiet time just over 15 minutes drops the count, so the next failure starts again at 1
        // s.
        clock.advance(std::chrono::minutes(15) + milliseconds(1));
        QCOMPARE(d.failures(), 0);
        QCOMPARE(d.fail(), milliseconds(1000));
        // succeed() clears both the wait and the count.
        d.succeed();
        QCOMPARE(d.remaining(), milliseconds(0));
        QCOMPARE(d.fail(), milliseconds(1000));
    }

    void approval_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("approver");
        // boss: role with every flag; clerk: role without; free: empty password, no role row;
        // super: super user whose role lacks the flags; off: disabled.
        const char* modes[] = {"BillCancel",   "ItemCancel", "ItemGive",
                               "ChangeNumber", "Discount",   "TheCheckOut"};
        // In each of the six modes, the holder of the flagged role is approved and the clerk is
        // refused.
        for (const char* m : modes) {
            // clang-format off
            QTest::addRow("%s: holder", m) << m << "boss" << "pw1" << Kind::Approved << "boss";
            QTest::addRow("%s: without the flag", m) << m << "clerk" << "pw2" << Kind::NoRight << "";
            // clang-format on
        }
        // clang-format off
        QTest::newRow("card number, id returned") << "BillCancel" << " C900 " << "pw1" << Kind::Approved << "boss";
        QTest::newRow("user id in other case") << "ItemGive" << "BOSS" << "pw1" << Kind::Approved << "boss";
        QTest::newRow("password trimmed") << "ItemGive" << "boss" << " pw1 " << Kind::Approved << "boss";
        QTest::newRow("wrong password") << "ItemGive" << "boss" << "pw9" << Kind::NoRight << "";
        // The super-user mark does not make up for a role without the flag.
        QTest::newRow("super user without the flag") << "Discount" << "super" << "pw3" << Kind::NoRight << "";
        QTest::newRow("disabled user") << "ItemGive" << "off" << "pw4" << Kind::NoRight << "";
        QTest::newRow("no mode") << "" << "boss" << "pw1" << Kind::UnknownMode << "";
        QTest::newRow("user without a role row") << "BillCancel" << "free" << "" << Kind::NoRight << "";
        QTest::newRow("empty stored password, empty field") << "ItemGive" << "open" << "" << Kind::Approved << "open";
        QTest::newRow("empty password of a user who has one") << "ItemGive" << "boss" << "" << Kind::WrongPassword << "";
        QTest::newRow("spaces for an empty stored password") << "ItemGive" << "open" << "   " << Kind::WrongPassword << "";
        QTest::newRow("empty user") << "ItemGive" << "  " << "pw1" << Kind::NeedUser << "";
        QTest::newRow("unknown user, empty password") << "ItemGive" << "nobody" << "" << Kind::NoRight << "";
        QTest::newRow("quote in user") << "ItemGive" << "' or '1'='1" << "x" << Kind::NoRight << "";
        QTest::newRow("unknown mode: nobody approves") << "Whatever" << "boss" << "pw1" << Kind::UnknownMode << "";
        // Mode names are compared by exact case, so "itemgive" is an unknown mode.
        QTest::newRow("mode in other case") << "itemgive" << "boss" << "pw1" << Kind::UnknownMode << "";
        // clang-format on
    }
    void approval() {
        QFETCH(QString, mode);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(Kind, kind);
        QFETCH(QString, approver);
        test::TestDatabase db;
        // The third argument "y" sets all six approval flags on the role. Each role's DiscountRate
        // is 0.8, which the dialog test reads back.
        test::addRole("BOSS", "n", "y");
        test::addRole("CLERK", "n", "n");
        test::addUser("boss", "C900", "BOSS", "pw1");
        test::addUser("clerk", "C901", "CLERK", "pw2");
        test::addUser("super", "C902", "CLERK", "pw3", "n", "y");
        test::addUser("off", "C903", "BOSS", "pw4", "y");
        // This user points at a role that has no row, so it is refused even though its password is
        // empty. Login lets such a user in.
        test::addUser("free", "", "NOROLE", "");
        test::addUser("open", "", "BOSS", "");
        const ApprovalResult r = checkApproval(mode, user, password);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.userId, approver);
    }

    // A blank user is answered with a message before any password is tried, so no wait starts. The
    // approved dialog writes the trimmed card back into its field and hands back the user id, the
    // result and the role's discount rate.
    void approvalDialogHandsBackTheApprover() {
        test::TestDatabase db;
        FakeRetryClock clock;
        test::addRole("BOSS", "n", "y");
        test::addUser("boss", "C900", "BOSS", "pw1");
        ScriptedMessages boxes;
        {
            TFrmPub_shEnter dlg;
            dlg.AuthMode = "Discount";
            dlg.show();
            dlg.cteEmpCode()->setText(" ");
            dlg.btnOk()->click();
            QCOMPARE(boxes.lastText(), QString("请输入用户名"));
            QCOMPARE(boxes.lastTitle(), QString("提示信息"));
            QVERIFY(dlg.btnOk()->isEnabled()); // no password was tried
            dlg.cteEmpCode()->setText(" C900 ");
            dlg.ctePasswd()->setText("bad");
            QTest::keyClick(dlg.ctePasswd(), Qt::Key_Return);
            QCOMPARE(boxes.lastText(), QString("密码不正确或没有此功能的操作权限!"));
            QVERIFY(dlg.isVisible());
            // The single failure above asked for a 1 s wait, so the button has to be rechecked
            // before pw1 can be tried.
            clock.advance(std::chrono::seconds(1));
            dlg.retryGate()->recheck(); // what the gate's timer does when the wait is over
            dlg.ctePasswd()->setText("pw1");
            dlg.btnOk()->click();
            QVERIFY(!dlg.isVisible());
            QCOMPARE(dlg.cteEmpCode()->text(), QString("C900"));
            QCOMPARE(dlg.AuthUserId, QString("boss"));
            QCOMPARE(dlg.AuthResult, QString("boss"));
            QCOMPARE(dlg.AuthDiscountRate.toDouble(), 0.8);
        }
        {
            // Closed with the window button: "n" and no approver.
            TFrmPub_shEnter dlg;
            dlg.AuthMode = "ItemGive";
            dlg.show();
            dlg.cteEmpCode()->setText("boss");
            dlg.ctePasswd()->setText("bad");
            dlg.btnOk()->click();
            // A dialog closed after a failure reports "n" and leaves AuthUserId empty.
            dlg.close();
            QCOMPARE(dlg.AuthResult, QString("n"));
            QCOMPARE(dlg.AuthUserId, QString());
        }
    }

    // Every wrong try is logged (mode and user, never the password) and holds 登录 for a
    // growing wait, also in the next approval dialog; Enter does not get round it. A mode
    // outside the table is refused for everybody, without counting as a guess.
    void approvalGuessesWaitAndAreLogged() {
        TPubDM dm;
        test::TestDatabase db;
        FakeRetryClock clock;
        test::addRole("BOSS", "n", "y");
        test::addUser("boss", "C900", "BOSS", "pw1");
        test::addUser("clerk", "C901", "BOSS", "pw2");
        // The logged-in user clerk owns the log rows, while the memo names the mode and the user
        // who was tried.
        QVERIFY(dm.openLogin("clerk"));
        ScriptedMessages boxes;
        {
            TFrmPub_shEnter dlg;
            dlg.AuthMode = "ItemCancel";
            dlg.show();
            dlg.cteEmpCode()->setText("boss");
            // Two failures by Return wait 1 s and then 2 s. A third by click brings the count to
            // three rows.
            for (int wait : {1000, 2000}) {
                dlg.ctePasswd()->setText("guess");
                QTest::keyClick(dlg.ctePasswd(), Qt::Key_Return);
                QVERIFY(!dlg.btnOk()->isEnabled());
                QCOMPARE(dlg.retryGate()->timer()->interval(), wait);
                // While waiting even the right password is not tried.
                boxes.clear();
                dlg.ctePasswd()->setText("pw1");
                QTest::keyClick(dlg.ctePasswd(), Qt::Key_Return);
                QVERIFY(boxes.shown().empty());
                QVERIFY(dlg.isVisible());
                clock.advance(milliseconds(wait));
                dlg.retryGate()->recheck();
                QVERIFY(dlg.btnOk()->isEnabled());
            }
            dlg.ctePasswd()->setText("guess");
            dlg.btnOk()->click();
            dlg.close();
        }
        QCOMPARE(approvalLogRows("审核登录"), 3);
        QCOMPARE(db::scalar("SELECT MAX(Memo) FROM SYS_LOG").toString(),
                 QString("审核失败[ItemCancel] 用户:boss"));
        QCOMPARE(db::scalar("SELECT MAX(SU_ID) FROM SYS_LOG").toString(), QString("clerk"));
        QVERIFY(!db::exists("SELECT 1 FROM SYS_LOG WHERE Memo LIKE '%guess%'"));
        {
            // The next dialog still waits out the third failure (4 s).
            TFrmPub_shEnter dlg;
            dlg.AuthMode = "ItemCancel";
            dlg.show();
            // The delay is shared, so a new dialog opens disabled until the third failure's 4 s
            // wait has passed.
            QVERIFY(!dlg.btnOk()->isEnabled());
            clock.advance(std::chrono::seconds(4));
            dlg.retryGate()->recheck();
            dlg.cteEmpCode()->setText("boss");
            dlg.ctePasswd()->setText("pw1");
            dlg.btnOk()->click();
            QCOMPARE(dlg.AuthUserId, QString("boss"));
        }
        // The successful approval in the second dialog cleared the failure count.
        QCOMPARE(approvalRetryDelay().failures(), 0);
        {
            // An unknown mode: nobody, with a clear answer and nothing to wait for.
            TFrmPub_shEnter dlg;
            dlg.AuthMode = "Everything";
            dlg.show();
            dlg.cteEmpCode()->setText("boss");
            dlg.ctePasswd()->setText("pw1");
            dlg.btnOk()->click();
            // An unknown mode gets its own message, leaves the button enabled and adds no log row,
            // so the count stays at three.
            QCOMPARE(boxes.lastText(), QString("没有此功能的操作权限!"));
            QVERIFY(dlg.AuthUserId.isEmpty());
            QVERIFY(dlg.btnOk()->isEnabled());
            dlg.close();
            QCOMPARE(dlg.AuthResult, QString("n"));
        }
        QCOMPARE(approvalLogRows("审核登录"), 3);
    }
};

QTEST_MAIN(TestLockApproval)
#include "tst_lock_approval.moc"
