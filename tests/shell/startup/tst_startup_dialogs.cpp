/*
 * Qt Test cases for the startup dialogs: the connection-settings dialog and the settings file it
 * writes, the text built from a driver's failure message, the admin password checks and dialog,
 * and the splash window. Before each test, init points the home variable at one temporary
 * directory, so settings are written there. After each test, cleanup removes the settings file, so
 * every test starts without a stored connection. Dialogs are driven by setting widget text and
 * clicking their buttons. Where a message box appears, a live ScriptedMessages records it so its
 * title can be checked.
 */
#include "db/Database.h"
#include "db/UserSet.h"
#include "framework/MessageBox.h"
#include "shell/startup/ConnectionFailure.h"
#include "shell/startup/TFrmPub_AdminPassword.h"
#include "shell/startup/TFrmPub_UntDBconfig.h"
#include "shell/startup/TSplash_frm.h"
#include "support/Screenshots.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::shell;

class TstStartupDialogs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row. The settings path follows
    // this variable, as refusedWriteKeepsTheDialogOpen shows by pointing it at a missing folder.
    void init() { qputenv("VADU_HOME", home_.path().toLocal8Bit()); }
    void cleanup() {
        // The path is taken while the variable is still set, so it names the file inside home_
        // that the test may have written.
        QFile::remove(db::userset::path());
        qunsetenv("VADU_HOME");
    }

    void connectionDialogSavesTrimmedValues() {
        TFrmPub_UntDBconfig dialog;
        // The title is compared exactly, including its two trailing spaces.
        QCOMPARE(dialog.windowTitle(), QString("连接到服务器  "));
        // Without a close-button hint the dialog is left only through its buttons, which the Esc
        // check below confirms.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        dialog.show(); // no UserSet.ini: four empty fields
        for (QLineEdit* e :
             {dialog.EdtSvrName, dialog.EdtDBName, dialog.EdtUserName, dialog.EdtPassWord})
            QVERIFY(e->text().isEmpty());
        QCOMPARE(dialog.EdtPassWord->echoMode(), QLineEdit::Password);
        // Each field gets leading or trailing blanks, so the stored values show that applying
        // trims all four fields, the password included.
        dialog.EdtSvrName->setText("  db.club:5432 ");
        dialog.EdtDBName->setText(" club");
        dialog.EdtUserName->setText("desk ");
        dialog.EdtPassWord->setText(" secret ");
        dialog.btnapply->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Read from the settings file rather than from the dialog, so the check covers what was
        // actually written.
        const db::ConnectionSettings s = db::userset::readConnection();
        QCOMPARE(s.server, QString("db.club:5432"));
        QCOMPARE(s.database, QString("club"));
        QCOMPARE(s.user, QString("desk"));
        QCOMPARE(s.password, QString("secret"));

        TFrmPub_UntDBconfig again; // shows what was stored, but never the password
        again.show();
        QCOMPARE(again.EdtSvrName->text(), QString("db.club:5432"));
        QCOMPARE(again.EdtDBName->text(), QString("club"));
        QCOMPARE(again.EdtUserName->text(), QString("desk"));
        QCOMPARE(again.EdtPassWord->text(), QString());
        QVERIFY(!again.EdtPassWord->placeholderText().isEmpty()); // says one is stored
        QTest::keyClick(&again, Qt::Key_Escape);                  // only the buttons close it
        QVERIFY(again.isVisible());
        // Cancel both rejects and hides the dialog, unlike Esc.
        again.btnCancel->click();
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QVERIFY(!again.isVisible());
    }

    // An empty password box keeps the stored password only for the same server, database and
    // login: pointing a desk at another server never sends it the club's password.
    void emptyPasswordBoxKeepsThePasswordOnlyForTheSameLogin_data() {
        // Each row types a server, database, user and password over the stored connection, then
        // gives the password expected afterwards. An empty expected password means the stored one
        // was dropped.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // clang-format off
        QTest::newRow("nothing changed") << "db.club:5432" << "club" << "desk" << "" << "secret";
        // Blanks around the same three values still count as the same login, and a password box
        // holding only blanks counts as empty.
        QTest::newRow("blanks only") << " db.club:5432 " << "club " << " desk" << "  " << "secret";
        QTest::newRow("another server") << "evil.example" << "club" << "desk" << "" << "";
        // Only the port differs, and that alone is enough to drop the stored password.
        QTest::newRow("another port") << "db.club:5433" << "club" << "desk" << "" << "";
        QTest::newRow("another database") << "db.club:5432" << "other" << "desk" << "" << "";
        QTest::newRow("another login") << "db.club:5432" << "club" << "admin" << "" << "";
        // A typed password is trimmed and replaces the stored one.
        QTest::newRow("new password typed") << "db.club:5432" << "club" << "desk" << " new " << "new";
        // A typed password is kept even when the server changes.
        QTest::newRow("another server, password typed") << "db2.club" << "club" << "desk" << "pw2" << "pw2";
        // clang-format on
    }
    void emptyPasswordBoxKeepsThePasswordOnlyForTheSameLogin() {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // The stored connection every row starts from; writeConnection reports failure by
        // returning false.
        QVERIFY(db::userset::writeConnection({"db.club:5432", "club", "desk", "secret"}));
        // SslMode is written on its own, outside the four values above, so the test can check that
        // applying the dialog leaves it as it was.
        QVERIFY(db::userset::setValue("DBConn", "SslMode", "verify-full"));
        TFrmPub_UntDBconfig dialog;
        dialog.show();
        // Even with a password stored, the box opens empty, so an untouched box is the case that
        // keeps it.
        QVERIFY(dialog.EdtPassWord->text().isEmpty());
        dialog.EdtSvrName->setText(server);
        dialog.EdtDBName->setText(database);
        dialog.EdtUserName->setText(user);
        dialog.EdtPassWord->setText(typed);
        dialog.btnapply->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const db::ConnectionSettings s = db::userset::readConnection();
        // The server is trimmed on storing, so the expected value is the row's text trimmed.
        QCOMPARE(s.server, server.trimmed());
        QCOMPARE(s.password, saved);
        QCOMPARE(s.sslMode, QString("verify-full")); // edited by hand only: the dialog keeps it
    }

    void failureLines_data() {
        // Each row pairs a driver message with the text the dialog shows: a line naming the cause,
        // then the driver's first line. An empty message gives an empty text.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("none") << "" << "";
        // Only the first line of the driver's text is kept; the hint and the driver suffix after
        // it are dropped.
        QTest::newRow("refused")
            << "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs "
               "the server running on that host?\nQPSQL: Unable to connect"
            << "上次连接失败:无法连接到服务器(服务器未启动或端口不对)\nconnection to server at "
               "\"127.0.0.1\", port 1 failed: Connection refused";
        QTest::newRow("password")
            << "FATAL:  password authentication failed for user \"desk\""
            << "上次连接失败:登录名或密码错误\nFATAL:  password authentication failed for user "
               "\"desk\"";
        QTest::newRow("database")
            << "FATAL:  database \"club\" does not exist"
            << "上次连接失败:数据库不存在\nFATAL:  database \"club\" does not exist";
        // This message gives a single line, with no copy of the driver's text below it.
        QTest::newRow("no file") << "没有指定数据库文件" << "上次连接失败:没有指定数据库文件";
        // An unrecognised message gets the general cause and still shows the driver's text.
        QTest::newRow("anything else") << "SSL error: bad record" << "上次连接失败:连接失败\nSSL error: bad record";
        QTest::newRow("no TLS") << "server does not support SSL, but SSL was required"
                                << "上次连接失败:服务器没有启用 SSL\nserver does not support SSL, "
                                   "but SSL was required";
        QTest::newRow("no root certificate")
            << "root certificate file \"/x/root.crt\" does not exist\nEither provide the file or "
               "change sslmode to disable server certificate verification."
            << "上次连接失败:服务器证书验证失败\nroot certificate file \"/x/root.crt\" does not "
               "exist";
        QTest::newRow("no SCRAM")
            << "channel binding required but not supported by server's authentication request"
            << "上次连接失败:服务器没有用 SCRAM 验证密码,密码未发送\nchannel binding required but "
               "not supported by server's authentication request";
        // clang-format on
    }
    void failureLines() {
        QFETCH(QString, driver);
        QFETCH(QString, line);
        QCOMPARE(connectionFailureText(driver), line);
    }

    // The dialog that follows a failed attempt says under its fields why it failed.
    void connectionDialogShowsWhyTheLastAttemptFailed() {
        QString error;
        // Port 1 on the loopback address is expected to refuse, so open fails and fills error with
        // a real driver message.
        QVERIFY(!db::Database::open({"127.0.0.1:1", "club", "desk", "pw"}, &error));
        TFrmPub_UntDBconfig dialog;
        // setLastError is called before show, and the label must be visible once the dialog is
        // shown.
        dialog.setLastError(error);
        dialog.show();
        QVERIFY(dialog.lblLastError->isVisible());
        QVERIFY2(dialog.lblLastError->text().startsWith("上次连接失败:无法连接到服务器"),
                 qPrintable(dialog.lblLastError->text()));
        // A server's message is shown as it is, never as markup.
        TFrmPub_UntDBconfig marked;
        // The label is set to plain text, so the span tag stays in its text instead of being
        // rendered.
        marked.setLastError("FATAL:  <span style=\"font-size:40px\">连接成功</span>");
        QCOMPARE(marked.lblLastError->textFormat(), Qt::PlainText);
        QVERIFY(marked.lblLastError->text().contains("<span"));
        TFrmPub_UntDBconfig first; // no failure to report
        first.show();
        QVERIFY(!first.lblLastError->isVisible());
        // The shot is taken while the dialog shows a real failure under its fields.
        test::shoot(dialog, QStringLiteral("connection-dialog"));
        dialog.btnCancel->click();
        first.btnCancel->click();
    }

    void refusedWriteKeepsTheDialogOpen() {
        // A folder that does not exist makes the settings write fail; cleanup's remove then finds
        // no file.
        qputenv("VADU_HOME", home_.filePath("no-such-folder").toLocal8Bit());
        // Records the boxes shown, so the title of the write error can be checked.
        ScriptedMessages boxes;
        TFrmPub_UntDBconfig dialog;
        dialog.show();
        dialog.EdtDBName->setText("club");
        dialog.btnapply->click();
        QVERIFY(dialog.isVisible());
        // The result is still 0, the value a dialog holds before it is accepted or rejected.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(boxes.lastTitle(), QString("操作错误"));
        dialog.btnCancel->click();
    }

    void adminPasswordEntries_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("empty") << "" << "" << "请输入密码!";
        QTest::newRow("different") << "abc" << "abd" << "两次输入的密码不一致,请重新输入!";
        QTest::newRow("same") << "abc" << "abc" << "";
        // clang-format on
    }
    void adminPasswordEntries() {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, refusal);
        // checkEntries returns a framework::Check that tests false when nothing is refused;
        // otherwise its text is the refusal.
        const framework::Check refused = TFrmPub_AdminPassword::checkEntries(password, again);
        QCOMPARE(refused ? refused->text : QString(), refusal);
    }

    void adminPasswordDialogRefusesAMismatch() {
        ScriptedMessages boxes;
        TFrmPub_AdminPassword dialog;
        dialog.show();
        dialog.edtPassword->setText("abc");
        dialog.edtAgain->setText("xyz");
        // A mismatch shows a box and keeps the dialog open, clearing only the second box. The
        // first box stays typed, which is why retyping the second alone is accepted below.
        dialog.btnOK->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(boxes.lastTitle(), QString("操作提示"));
        QVERIFY(dialog.edtAgain->text().isEmpty());
        dialog.edtAgain->setText("abc");
        dialog.btnOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.password(), QString("abc"));
    }

    void splashIsTheFixedSizeBorderlessWindow() {
        TSplash_frm splash;
        // 914 by 633 is checked as the window's fixed size.
        QCOMPARE(splash.size(), QSize(914, 633));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // The extra screenshots are taken only when a shot directory is set, so an ordinary run
        // checks just the size and flags.
        if (!test::shotDir().isEmpty()) {
            test::shoot(splash, QStringLiteral("splash"));
            TFrmPub_UntDBconfig dialog;
            dialog.show();
            test::shoot(dialog, QStringLiteral("dbconfig"));
            TFrmPub_AdminPassword pw;
            pw.show();
            test::shoot(pw, QStringLiteral("adminpw"));
        }
    }

private:
    // One directory serves the whole run: cleanup removes its settings file after each test, and
    // QTemporaryDir deletes the directory when the test object goes.
    QTemporaryDir home_;
};

QTEST_MAIN(TstStartupDialogs)
#include "tst_startup_dialogs.moc"
