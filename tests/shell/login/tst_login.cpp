/*
 * Tests findLoginUser, LoginController's counting of tries, shift choice and records, and the
 * TEnter_frm dialog built on the controller. addUsers seeds users for each refusal case, and
 * useShifts adds a day shift and a night shift that crosses midnight. LogRecorder collects the
 * controller's log calls as "name/code" rows. Most controllers get a fixed time function; the
 * default controller reads the time through FixedClock and writes to SYS_LOG. Each test opens its
 * own TestDatabase and TPubDM, whose qryLogin holds the logged-in user, and checks UserSet.ini
 * through db::userset.
 */
#include "ShellUsers.h"
#include "db/Sql.h"
#include "db/UserSet.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "shell/login/LoginCheck.h"
#include "shell/login/LoginController.h"
#include "shell/login/TEnter_frm.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::shell;
using Outcome = LoginController::Outcome;

namespace {

// u3 is disabled, u4's role is disabled, u5's role has no row and u2 has an empty password.
void addUsers() {
    test::addRole("R1");
    test::addRole("R2", "y");
    test::addUser("u1", "C100", "R1", "secret");
    test::addUser("u2", "", "R1", "");
    test::addUser("u3", "C300", "R1", "x", "y");
    test::addUser("u4", "C400", "R2", "x");
    test::addUser("u5", "C500", "NOROLE", "x");
    // One user's id is another's card number.
    test::addUser("C200", "", "R1", "pw");
    test::addUser("u6", "C200", "R1", "pw");
}

void useShifts() {
    // Deleting first leaves exactly these two shifts, whatever the test database starts with.
    db::execute("DELETE FROM Sys_BanCi");
    db::execute("INSERT INTO Sys_BanCi (BanCiCode, BanCiName, StartTime, EndTime) VALUES "
                "('01', '白班', '08:00', '20:00')");
    db::execute("INSERT INTO Sys_BanCi (BanCiCode, BanCiName, StartTime, EndTime) VALUES "
                "('02', '夜班', '16:00', '08:00')");
}

struct LogRecorder {
    QStringList rows;
    // The writer captures this, so the recorder must outlive any controller it is given to.
    std::function<void(const QString&, const QString&)> writer() {
        return [this](const QString& name, const QString& code) { rows << name + "/" + code; };
    }
};

QDateTime timeAt(const char* hm) {
    // The day is fixed; only the hour and minute vary between tests.
    return QDateTime(QDate(2026, 3, 3), QTime::fromString(QString::fromLatin1(hm), "HH:mm"));
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void findsTheUser_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("found");
        // clang-format off
        QTest::newRow("by id") << "u1" << "secret" << "u1";
        QTest::newRow("by card number") << "C100" << "secret" << "u1";
        QTest::newRow("wrong password") << "u1" << "Secret" << "";
        QTest::newRow("unknown user") << "nobody" << "secret" << "";
        QTest::newRow("disabled user") << "u3" << "x" << "";
        QTest::newRow("disabled role") << "u4" << "x" << "";
        // A role without a row does not block login, while a disabled role does.
        QTest::newRow("user without a role row") << "u5" << "x" << "u5";
        QTest::newRow("empty stored password") << "u2" << "" << "u2";
        QTest::newRow("empty stored, password typed") << "u2" << "a" << "";
        // A trailing space makes the text match neither an id nor a card.
        QTest::newRow("typed text is not trimmed") << "u1 " << "secret" << "";
        QTest::newRow("empty user text") << "" << "" << "";
        QTest::newRow("id wins over card number") << "C200" << "pw" << "C200";
        QTest::newRow("quote in user") << "' or '1'='1" << "x" << "";
        QTest::newRow("quote in password") << "u1" << "' or '1'='1" << "";
        QTest::newRow("comment in both") << "u1' --" << "' OR 1=1 --" << "";
        QTest::newRow("quote in card") << "C100'" << "secret" << "";
        // clang-format on
    }
    void findsTheUser() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, found);
        test::TestDatabase db;
        addUsers();
        QCOMPARE(findLoginUser(user, password).value_or(QString()), found);
    }

    // An unknown user takes as long to refuse as a known one with a wrong password, so the
    // answer time does not tell which user ids exist.
    void unknownUserTakesAsLongAsAKnownOne() {
        test::TestDatabase fixture;
        addUsers();
        // Each name is timed three times and the fastest run is kept, which cuts scheduling noise.
        // A user that is wrongly accepted returns 0, and QVERIFY(known > 0) then fails.
        const auto fastest = [](const char* user) {
            qint64 best = std::numeric_limits<qint64>::max();
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer timer;
                timer.start();
                if (findLoginUser(QString::fromLatin1(user), "wrong"))
                    return qint64(0); // a wrong password let in: fails below
                best = qMin(best, timer.nsecsElapsed());
            }
            return best;
        };
        const qint64 known = fastest("u1");
        const qint64 unknown = fastest("nobody");
        QVERIFY(known > 0);
        // The unknown user must take more than half the known user's time; for example, 40 ms
        // known needs over 20 ms unknown.
        QVERIFY2(unknown * 2 > known, qPrintable(QStringLiteral("known %1 us, unknown %2 us")
                                                     .arg(known / 1000)
                                                     .arg(unknown / 1000)));
    }

    void threeTriesThenTheProgramEnds() {
        test::TestDatabase db;
        addUsers();
        TPubDM dm;
        LogRecorder log;
        LoginController c([] { return timeAt("10:00"); }, log.writer());
        // Enter in the user field with nothing typed as password costs nothing.
        QCOMPARE(c.enterInUserField("u1", ""), Outcome::FocusPassword);
        QCOMPARE(c.enterInUserField("nobody", ""), Outcome::FocusPassword);
        QCOMPARE(c.triesLeft(), 3);
        QCOMPARE(c.login("u1", "wrong"), Outcome::Refused);
        // With a password typed, Enter in the user field counts like "登录".
        QCOMPARE(c.enterInUserField("u1", "wrong"), Outcome::Refused);
        // Three tries have dropped to one after one login and one Enter in the user field.
        QCOMPARE(c.triesLeft(), 1);
        // The third failure ends the program without logging anyone in or writing a log row.
        QCOMPARE(c.login("u1", "wrong"), Outcome::EndProgram);
        QVERIFY(log.rows.isEmpty());
        QVERIFY(dm.qryLogin().isEmpty());
    }

    void successfulLoginKeepsUserShiftAndLog() {
        test::TestDatabase db;
        addUsers();
        useShifts();
        TPubDM dm;
        LogRecorder log;
        LoginController c([] { return timeAt("17:00"); }, log.writer());
        QCOMPARE(c.login("C100", "wrong"), Outcome::Refused);
        QCOMPARE(c.login("C100", "secret"), Outcome::LoggedIn);
        QCOMPARE(dm.qryLogin().value("SU_ID").toString(), QString("u1"));
        QCOMPARE(dm.qryLogin().value("SU_NM").toString(), QString("u1姓名"));
        // Only the successful login writes a log row, with code 1.
        QCOMPARE(log.rows, QStringList{"用户登录/1"});
        // The card number typed is remembered as the last user; 17:00 is in both shifts.
        QCOMPARE(db::userset::lastEmpCode(), QString("C100"));
        QCOMPARE(db::userset::banCiCode(), QString("02"));
        QCOMPARE(c.shiftCode(), QString("02"));
    }

    // A user text with a line break or another control character is refused before anything
    // is looked up: it costs no try and never reaches UserSet.ini, even when a card number was
    // stored with the same characters.
    void controlCharactersInTheUserTextAreRefused() {
        test::TestDatabase db;
        addUsers();
        // The text holds a newline and ini-style lines, and it is also stored as u9's card number.
        // A lookup would therefore find u9, and the refusal must come before any lookup.
        const QString attack = "C9\n[BackUp]\nPgToolPath=/evil";
        test::addUser("u9", attack, "R1", "pw");
        TPubDM dm;
        ScriptedMessages boxes;
        QVERIFY(db::userset::setValue("Emp", "LastEmpCode", "u1"));
        const auto iniBytes = [] {
            QFile f(db::userset::path());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The ini file's bytes are taken before and after, so any write to it would show.
        const QByteArray before = iniBytes();
        LogRecorder log;
        LoginController c([] { return timeAt("10:00"); }, log.writer());
        // The texts cover CR, tab, ESC, DEL, the C1 control U+0085 and the Unicode line separator
        // U+2028.
        const QString texts[] = {attack,
                                 "u1\r",
                                 "u1\t",
                                 QString("u1") + QChar(0x1b),
                                 QString("u1") + QChar(0x7f),
                                 QString("u1") + QChar(0x85),
                                 QString("u1") + QChar(0x2028)};
        for (const QString& text : texts) {
            QCOMPARE(c.login(text, "pw"), Outcome::BadUserText);
            QCOMPARE(c.enterInUserField(text, "pw"), Outcome::BadUserText);
        }
        // No try was used across the fourteen refusals.
        QCOMPARE(c.triesLeft(), 3);
        QVERIFY(log.rows.isEmpty());
        QVERIFY(dm.qryLogin().isEmpty());
        QCOMPARE(iniBytes(), before);

        // The controller itself shows no box; the message comes from the dialog.
        QVERIFY(boxes.shown().empty());

        // Pasted into the dialog: the message, and the operator stays in the user box.
        TEnter_frm dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.cteEmpCode()->setText(attack);
        dlg.ctePasswd()->setText("pw");
        dlg.btnOk()->click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(boxes.lastText(), QString("用户名或卡号中不能含有换行、制表符等控制字符,请重输!"));
        // The focus goes back to the user box so the operator can retype the name.
        QCOMPARE(QApplication::focusWidget(), dlg.cteEmpCode());
        // UserSet.ini gains no BackUp entry from the pasted text.
        QVERIFY(!db::userset::value("BackUp", "PgToolPath").contains("evil"));
        QCOMPARE(iniBytes(), before);
        // The same box still logs in with a clean user text.
        dlg.cteEmpCode()->setText("u1");
        dlg.ctePasswd()->setText("secret");
        dlg.btnOk()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void programLoginUsesTheServerClockAndTheLog() {
        test::TestDatabase db;
        addUsers();
        useShifts();
        TPubDM dm;
        // The default controller reads 23:30 through FixedClock, which falls in the night shift.
        FixedClock clock(timeAt("23:30"));
        LoginController c;
        QCOMPARE(c.login("u1", "secret"), Outcome::LoggedIn);
        QCOMPARE(db::userset::banCiCode(), QString("02"));
        // The default controller writes its login row to SYS_LOG as module 用户登录 with DO_TH 1, and
        // the count shows it is the only row.
        const auto row = db::firstRow("SELECT SU_ID, MA_NM, DO_TH FROM SYS_LOG");
        QVERIFY(row);
        QCOMPARE(row->value("SU_ID").toString(), QString("u1"));
        QCOMPARE(row->value("MA_NM").toString(), QString("用户登录"));
        QCOMPARE(row->value("DO_TH").toString(), QString("1"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG").toInt(), 1);
    }

    void shiftFromTheServerTime_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("code");
        // clang-format off
        QTest::newRow("23:30") << "23:30" << "02";
        // The night shift runs to 08:00 without including it, so 07:59 is still code 02 while
        // 08:00 is the day shift 01.
        QTest::newRow("07:59") << "07:59" << "02";
        QTest::newRow("08:00") << "08:00" << "01";
        // clang-format on
    }
    void shiftFromTheServerTime() {
        QFETCH(QString, time);
        QFETCH(QString, code);
        test::TestDatabase db;
        addUsers();
        useShifts();
        TPubDM dm;
        // The lambda captures the test's time by reference, and QTime::fromString reads "HH:mm".
        LoginController c([&] { return QDateTime(QDate(2026, 3, 3), QTime::fromString(time)); },
                          {});
        QCOMPARE(c.login("u1", "secret"), Outcome::LoggedIn);
        QCOMPARE(db::userset::banCiCode(), code);
    }

    void noShiftIsWrittenEmpty() {
        test::TestDatabase db;
        addUsers();
        db::execute("DELETE FROM Sys_BanCi");
        TPubDM dm;
        // A stored code that no shift backs is overwritten with an empty one.
        db::userset::setValue("Emp", "BanCiCode", "01");
        LoginController c([] { return timeAt("12:00"); }, {});
        // A user whose password is empty logs in from the user field at once.
        QCOMPARE(c.enterInUserField("u2", ""), Outcome::LoggedIn);
        QCOMPARE(db::userset::banCiCode(), QString());
        QCOMPARE(db::userset::lastEmpCode(), QString("u2"));
    }

    void dialogShowsTwoBoxesThenCloses() {
        test::TestDatabase db;
        addUsers();
        TPubDM dm;
        // The ini file is removed so the test can see the dialog create it.
        QFile::remove(db::userset::path());
        ScriptedMessages boxes;
        LoginController c([] { return timeAt("10:00"); }, {});
        TEnter_frm dlg(c);
        dlg.show();
        // Without UserSet.ini the dialog creates it with an empty last user.
        QVERIFY(QFile::exists(db::userset::path()));
        QCOMPARE(dlg.cteEmpCode()->text(), QString());
        dlg.cteEmpCode()->setText("u1");
        // Each wrong password by click shows one box and keeps the dialog open.
        for (int i = 0; i < 2; ++i) {
            dlg.ctePasswd()->setText("bad");
            dlg.btnOk()->click();
            QVERIFY(dlg.isVisible());
        }
        QCOMPARE(int(boxes.shown().size()), 2);
        QCOMPARE(boxes.lastTitle(), QString("提示"));
        QCOMPARE(boxes.lastText(), QString("用户名/密码错误或用户已停用,请重输!"));
        // The third wrong password, sent by Return, rejects the dialog and shows no third box.
        QTest::keyClick(dlg.ctePasswd(), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(int(boxes.shown().size()), 2);
    }

    void dialogLogsInAndPrefillsTheLastUser() {
        test::TestDatabase db;
        addUsers();
        TPubDM dm;
        db::userset::setValue("Emp", "LastEmpCode", "u1");
        ScriptedMessages boxes;
        LoginController c([] { return timeAt("10:00"); }, {});
        TEnter_frm dlg(c);
        dlg.show();
        // Focus checks only hold once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.cteEmpCode()->text(), QString("u1"));
        // The remembered user leaves only the password to type.
        QCOMPARE(QApplication::focusWidget(), dlg.ctePasswd());
        QTest::keyClicks(QApplication::focusWidget(), "secret");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(boxes.shown().empty());
    }

    // A clerk types the user, Tab, the password and Enter without touching the mouse.
    void dialogTabsFromUserToPasswordToButton() {
        test::TestDatabase db;
        addUsers();
        TPubDM dm;
        db::userset::setValue("Emp", "LastEmpCode", "");
        ScriptedMessages boxes;
        LoginController c([] { return timeAt("10:00"); }, {});
        TEnter_frm dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(QApplication::focusWidget(), dlg.cteEmpCode());
        QTest::keyClicks(QApplication::focusWidget(), "u1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dlg.ctePasswd());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dlg.btnOk());
        // Backtab returns from the button to the password field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClicks(QApplication::focusWidget(), "secret");
        QCOMPARE(dlg.ctePasswd()->text(), QString("secret"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(boxes.shown().empty());
    }

    // Tab onto the 登录 button, then Enter (either key) or Space logs in.
    void focusedButtonLogsInByKey_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void focusedButtonLogsInByKey() {
        QFETCH(int, key);
        test::TestDatabase db;
        addUsers();
        TPubDM dm;
        db::userset::setValue("Emp", "LastEmpCode", "u1");
        ScriptedMessages boxes;
        LoginController c([] { return timeAt("10:00"); }, {});
        TEnter_frm dlg(c);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClicks(QApplication::focusWidget(), "secret");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dlg.btnOk());
        // The key comes from an int column, so it is cast back to Qt::Key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(boxes.shown().empty());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
