#include "framework/MessageBox.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace vadu;

class TstMessageBox : public QObject {
    Q_OBJECT

private slots:
    void titlesAndIcons() {
        ScriptedMessages msgs;
        ShowWarningMsg(QStringLiteral("a"));
        ShowInfoMsg(QStringLiteral("b"));
        ShowErrorMsg(QString());
        ConfirmMsg(QStringLiteral("c"));
        ConfirmMsgEx(QStringLiteral("c"));
        const auto& s = msgs.shown();
        QCOMPARE(s.size(), size_t(5));
        QCOMPARE(s[0].title, QStringLiteral("操作提示"));
        QCOMPARE(s[0].icon, QMessageBox::Warning);
        QCOMPARE(s[1].title, QStringLiteral("提示信息"));
        QCOMPARE(s[1].icon, QMessageBox::Information);
        QCOMPARE(s[2].title, QStringLiteral("操作错误"));
        QCOMPARE(s[2].icon, QMessageBox::Critical);
        QCOMPARE(s[2].text, QString());
        QCOMPARE(s[3].title, QStringLiteral("操作确认"));
        QVERIFY(s[3].question);
        QCOMPARE(s[3].title, s[4].title);
        QCOMPARE(s[3].icon, s[4].icon);
    }

    void scriptedAnswers() {
        ScriptedMessages msgs(false);
        msgs.answer(true);
        QVERIFY(ConfirmMsg(QStringLiteral("x")));
        QVERIFY(!ConfirmMsg(QStringLiteral("x")));
    }

    void enterAnswersYesOnTheRealBox() {
        QTimer::singleShot(50, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(ConfirmMsg(QStringLiteral("确定吗？")));
    }
};

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
