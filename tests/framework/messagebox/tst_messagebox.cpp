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

    // Stored text (a member's name, a memo) is shown as it is: markup in it stays visible
    // characters and never styles the box.
    void theRealBoxShowsPlainText() {
        const QString name =
            QStringLiteral("<span style=\"color:red;font-size:40px\">审核已通过</span>");
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            shown = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        ShowInfoMsg(QStringLiteral("会员 %1 已入场").arg(name));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, QStringLiteral("会员 %1 已入场").arg(name));
    }
};

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
