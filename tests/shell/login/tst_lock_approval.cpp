#include "ShellUsers.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "shell/approval/Approval.h"
#include "shell/approval/TFrmPub_shEnter.h"
#include "shell/lock/TLockScreen_frm.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::shell;
using Kind = ApprovalResult::Kind;

Q_DECLARE_METATYPE(vadu::shell::ApprovalResult::Kind)

class TestLockApproval : public QObject {
    Q_OBJECT
private slots:
    void lockScreenRefusesEverythingButTheUsersPassword() {
        test::TestDatabase db;
        test::addRole("R1");
        test::addUser("u1", "C100", "R1", "secret");
        test::addUser("u2", "C200", "R1", "other");
        ScriptedMessages boxes;
        TLockScreen_frm lock("u1");
        lock.show();
        QVERIFY(!lock.cteEmpCode()->isEnabled());
        QCOMPARE(lock.cteEmpCode()->text(), QString("u1"));

        // Esc, a close request (Alt+F4) and reject() leave it open.
        QTest::keyClick(&lock, Qt::Key_Escape);
        QVERIFY(lock.isVisible());
        QVERIFY(!lock.close());
        QVERIFY(lock.isVisible());
        lock.reject();
        QVERIFY(lock.isVisible());

        // Wrong passwords, another user's password included, as often as typed.
        for (const char* pw :
             {"other", "Secret", "", "' or '1'='1", "x", "y", "z", "1", "2", "3"}) {
            lock.ctePasswd()->setText(pw);
            lock.btnOk()->click();
            QVERIFY(lock.isVisible());
        }
        QCOMPARE(int(boxes.shown().size()), 10);
        QCOMPARE(boxes.lastTitle(), QString("提示"));
        QCOMPARE(boxes.lastText(), QString("密码错误!"));

        // A password changed after login: only the new one unlocks.
        db::execute("UPDATE Sys_user SET SU_PS = :ps, isDisabled = 'y' WHERE SU_ID = 'u1'",
                    {{"ps", db::PasswordHash::make("changed", 1000)}});
        lock.ctePasswd()->setText("secret");
        QTest::keyClick(lock.ctePasswd(), Qt::Key_Return);
        QVERIFY(lock.isVisible());
        lock.ctePasswd()->setText("changed");
        QTest::keyClick(lock.ctePasswd(), Qt::Key_Return);
        QVERIFY(lock.isUnlocked());
        QVERIFY(!lock.isVisible());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG").toInt(), 0);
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
        for (const char* m : modes) {
            QTest::addRow("%s: holder", m) << m << "boss"
                                           << "pw1" << Kind::Approved << "boss";
            QTest::addRow("%s: without the flag", m) << m << "clerk"
                                                     << "pw2" << Kind::NoRight << "";
        }
        QTest::newRow("card number, id returned") << "BillCancel"
                                                  << " C900 "
                                                  << "pw1" << Kind::Approved << "boss";
        QTest::newRow("user id in other case") << "ItemGive"
                                               << "BOSS"
                                               << "pw1" << Kind::Approved << "boss";
        QTest::newRow("password trimmed") << "ItemGive"
                                          << "boss"
                                          << " pw1 " << Kind::Approved << "boss";
        QTest::newRow("wrong password") << "ItemGive"
                                        << "boss"
                                        << "pw9" << Kind::NoRight << "";
        QTest::newRow("super user without the flag") << "Discount"
                                                     << "super"
                                                     << "pw3" << Kind::NoRight << "";
        QTest::newRow("disabled user") << "ItemGive"
                                       << "off"
                                       << "pw4" << Kind::NoRight << "";
        QTest::newRow("no mode: any enabled user") << ""
                                                   << "clerk"
                                                   << "pw2" << Kind::Approved << "clerk";
        QTest::newRow("no mode: user without a role row") << ""
                                                          << "free"
                                                          << "" << Kind::Approved << "free";
        QTest::newRow("empty password of a user who has one") << "ItemGive"
                                                              << "boss"
                                                              << "" << Kind::WrongPassword << "";
        QTest::newRow("spaces for an empty stored password") << ""
                                                             << "free"
                                                             << "   " << Kind::WrongPassword << "";
        QTest::newRow("empty user") << "ItemGive"
                                    << "  "
                                    << "pw1" << Kind::NeedUser << "";
        QTest::newRow("unknown user, empty password") << "ItemGive"
                                                      << "nobody"
                                                      << "" << Kind::NoRight << "";
        QTest::newRow("quote in user") << ""
                                       << "' or '1'='1"
                                       << "x" << Kind::NoRight << "";
        QTest::newRow("unknown mode has no flag") << "Whatever"
                                                  << "clerk"
                                                  << "pw2" << Kind::Approved << "clerk";
    }
    void approval() {
        QFETCH(QString, mode);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(Kind, kind);
        QFETCH(QString, approver);
        test::TestDatabase db;
        test::addRole("BOSS", "n", "y");
        test::addRole("CLERK", "n", "n");
        test::addUser("boss", "C900", "BOSS", "pw1");
        test::addUser("clerk", "C901", "CLERK", "pw2");
        test::addUser("super", "C902", "CLERK", "pw3", "n", "y");
        test::addUser("off", "C903", "BOSS", "pw4", "y");
        test::addUser("free", "", "NOROLE", "");
        const ApprovalResult r = checkApproval(mode, user, password);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.userId, approver);
    }

    void approvalDialogHandsBackTheApprover() {
        test::TestDatabase db;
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
            dlg.cteEmpCode()->setText(" C900 ");
            dlg.ctePasswd()->setText("bad");
            QTest::keyClick(dlg.ctePasswd(), Qt::Key_Return);
            QCOMPARE(boxes.lastText(), QString("密码不正确或没有此功能的操作权限!"));
            QVERIFY(dlg.isVisible());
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
            dlg.close();
            QCOMPARE(dlg.AuthResult, QString("n"));
            QCOMPARE(dlg.AuthUserId, QString());
        }
    }
};

QTEST_MAIN(TestLockApproval)
#include "tst_lock_approval.moc"
