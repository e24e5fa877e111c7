#include "db/UserSet.h"
#include "framework/MessageBox.h"
#include "shell/startup/TFrmPub_AdminPassword.h"
#include "shell/startup/TFrmPub_UntDBconfig.h"
#include "shell/startup/TSplash_frm.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::shell;

class TstStartupDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() { qputenv("VADU_HOME", home_.path().toLocal8Bit()); }
    void cleanup() {
        QFile::remove(db::userset::path());
        qunsetenv("VADU_HOME");
    }

    void connectionDialogSavesTrimmedValues() {
        TFrmPub_UntDBconfig dialog;
        QCOMPARE(dialog.windowTitle(), QString("连接到服务器  "));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        dialog.show(); // no UserSet.ini: four empty fields
        for (QLineEdit* e :
             {dialog.EdtSvrName, dialog.EdtDBName, dialog.EdtUserName, dialog.EdtPassWord})
            QVERIFY(e->text().isEmpty());
        QCOMPARE(dialog.EdtPassWord->echoMode(), QLineEdit::Password);
        dialog.EdtSvrName->setText("  db.club:5432 ");
        dialog.EdtDBName->setText(" club");
        dialog.EdtUserName->setText("desk ");
        dialog.EdtPassWord->setText(" secret ");
        dialog.btnapply->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const db::ConnectionSettings s = db::userset::readConnection();
        QCOMPARE(s.server, QString("db.club:5432"));
        QCOMPARE(s.database, QString("club"));
        QCOMPARE(s.user, QString("desk"));
        QCOMPARE(s.password, QString("secret"));

        TFrmPub_UntDBconfig again; // shows what was stored
        again.show();
        QCOMPARE(again.EdtSvrName->text(), QString("db.club:5432"));
        QCOMPARE(again.EdtPassWord->text(), QString("secret"));
        QTest::keyClick(&again, Qt::Key_Escape); // only the buttons close it
        QVERIFY(again.isVisible());
        again.btnCancel->click();
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QVERIFY(!again.isVisible());
    }

    void refusedWriteKeepsTheDialogOpen() {
        qputenv("VADU_HOME", home_.filePath("no-such-folder").toLocal8Bit());
        ScriptedMessages boxes;
        TFrmPub_UntDBconfig dialog;
        dialog.show();
        dialog.EdtDBName->setText("club");
        dialog.btnapply->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(boxes.lastTitle(), QString("操作错误"));
        dialog.btnCancel->click();
    }

    void adminPasswordEntries_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << ""
                               << ""
                               << "请输入密码!";
        QTest::newRow("different") << "abc"
                                   << "abd"
                                   << "两次输入的密码不一致,请重新输入!";
        QTest::newRow("same") << "abc"
                              << "abc"
                              << "";
    }
    void adminPasswordEntries() {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, refusal);
        QCOMPARE(TFrmPub_AdminPassword::checkEntries(password, again), refusal);
    }

    void adminPasswordDialogRefusesAMismatch() {
        ScriptedMessages boxes;
        TFrmPub_AdminPassword dialog;
        dialog.show();
        dialog.edtPassword->setText("abc");
        dialog.edtAgain->setText("xyz");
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
        QCOMPARE(splash.size(), QSize(914, 633));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        const QString shot = qEnvironmentVariable("VADU_SCREENSHOTS");
        if (!shot.isEmpty()) {
            splash.grab().save(shot + "/splash.png");
            TFrmPub_UntDBconfig dialog;
            dialog.show();
            dialog.grab().save(shot + "/dbconfig.png");
            TFrmPub_AdminPassword pw;
            pw.show();
            pw.grab().save(shot + "/adminpw.png");
        }
    }

private:
    QTemporaryDir home_;
};

QTEST_MAIN(TstStartupDialogs)
#include "tst_startup_dialogs.moc"
