#include "db/DbError.h"
#include "db/RestoreGate.h"
#include "db/Transaction.h"
#include "framework/BackgroundRead.h"
#include "framework/MessageBox.h"
#include "support/BoxInsideTransaction.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>

using namespace vadu;

namespace {

// What the real box showed, as read while it was up.
struct ShownBox {
    bool seen = false;
    bool stuck = false; // still up after the key: closed by force
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    QString defaultButton;
};

// Runs `show`, which puts up a modal box, reads the box and presses `key` on it. The box is
// looked for until it is up, so the test never waits on a box nobody answers: a box that the
// key does not close is closed by force and reported as stuck.
ShownBox answerRealBox(const std::function<void()>& show, Qt::Key key) {
    ShownBox out;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (out.seen) {
            out.stuck = true;
            box->done(0);
            return;
        }
        out.seen = true;
        out.title = box->windowTitle();
        out.icon = box->icon();
        out.text = box->text();
        out.format = box->textFormat();
        for (QAbstractButton* b : box->buttons())
            out.buttons << b->text();
        out.buttons.sort();
        if (box->defaultButton())
            out.defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, key);
    });
    poll.start();
    show();
    poll.stop();
    return out;
}

} // namespace

class TstMessageBox : public QObject {
    Q_OBJECT

private slots:
    // Each routine's real box: its title, icon and buttons, and the answer that Enter (the
    // default button) or Escape gives ("" where the routine asks nothing). Escape on the box
    // whose No drops the operator's work stays, never answers No.
    void realBoxes_data() {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("answer");
        const QStringList ok{"确定"};
        const QStringList yesNo{"否(&N)", "是(&Y)"};
        const QStringList yesNoCancel{"取消", "否(&N)", "是(&Y)"};
        // clang-format off
        QTest::newRow("warning") << "ShowWarningMsg" << int(Qt::Key_Return) << "操作提示" << int(QMessageBox::Warning) << ok << "";
        QTest::newRow("information") << "ShowInfoMsg" << int(Qt::Key_Return) << "提示信息" << int(QMessageBox::Information) << ok << "";
        QTest::newRow("error, Escape closes it") << "ShowErrorMsg" << int(Qt::Key_Escape) << "操作错误" << int(QMessageBox::Critical) << ok << "";
        QTest::newRow("confirm, Enter is yes") << "ConfirmMsg" << int(Qt::Key_Return) << "操作确认" << int(QMessageBox::Question) << yesNo << "yes";
        QTest::newRow("confirm, Escape is no") << "ConfirmMsg" << int(Qt::Key_Escape) << "操作确认" << int(QMessageBox::Question) << yesNo << "no";
        QTest::newRow("second confirm, the same box") << "ConfirmMsgEx" << int(Qt::Key_Return) << "操作确认" << int(QMessageBox::Question) << yesNo << "yes";
        QTest::newRow("plain") << "ShowPlainMsg" << int(Qt::Key_Return) << "提示" << int(QMessageBox::Information) << ok << "";
        QTest::newRow("alert") << "ShowAlertMsg" << int(Qt::Key_Return) << "警告" << int(QMessageBox::Warning) << ok << "";
        QTest::newRow("save question, Enter saves") << "AskSaveMsg" << int(Qt::Key_Return) << "操作确认" << int(QMessageBox::Question) << yesNoCancel << "save";
        QTest::newRow("save question, Escape stays") << "AskSaveMsg" << int(Qt::Key_Escape) << "操作确认" << int(QMessageBox::Question) << yesNoCancel << "stay";
        // clang-format on
    }
    void realBoxes() {
        QFETCH(QString, routine);
        QFETCH(int, key);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, answer);
        const auto yesNo = [](bool yes) { return QString(yes ? "yes" : "no"); };
        const auto saveAnswer = [](SaveAnswer a) {
            return QString(a == SaveAnswer::Save      ? "save"
                           : a == SaveAnswer::Discard ? "discard"
                                                      : "stay");
        };
        // Each routine, answering "" where it asks nothing.
        const std::map<QString, std::function<QString(const QString&)>> routines{
            {"ShowWarningMsg", [](const QString& t) { return ShowWarningMsg(t), QString(); }},
            {"ShowInfoMsg", [](const QString& t) { return ShowInfoMsg(t), QString(); }},
            {"ShowErrorMsg", [](const QString& t) { return ShowErrorMsg(t), QString(); }},
            {"ConfirmMsg", [&](const QString& t) { return yesNo(ConfirmMsg(t)); }},
            {"ConfirmMsgEx", [&](const QString& t) { return yesNo(ConfirmMsgEx(t)); }},
            {"AskSaveMsg", [&](const QString& t) { return saveAnswer(AskSaveMsg(t)); }},
            {"ShowPlainMsg", [](const QString& t) { return ShowPlainMsg(t), QString(); }},
            {"ShowAlertMsg", [](const QString& t) { return ShowAlertMsg(t), QString(); }}};
        const QString text = QStringLiteral("确定吗？");
        QString answered;
        const ShownBox shown =
            answerRealBox([&] { answered = routines.at(routine)(text); }, Qt::Key(key));
        QVERIFY(shown.seen);
        QVERIFY(!shown.stuck);
        QCOMPARE(shown.title, title);
        QCOMPARE(int(shown.icon), icon);
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.buttons, buttons);
        QCOMPARE(shown.defaultButton, buttons.size() == 1 ? buttons[0] : QStringLiteral("是(&Y)"));
        QCOMPARE(answered, answer);
    }

    // The window a box was shown over is the active window again once the box is answered,
    // so that its shortcuts answer at once (no window manager hands the activation back).
    void theWindowUnderTheBoxIsActiveAgain() {
        QWidget window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const ShownBox shown =
            answerRealBox([] { ShowInfoMsg(QStringLiteral("保存成功!")); }, Qt::Key_Return);
        QVERIFY(shown.seen);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    // Scripted boxes record what would be shown and answer from the script, then by default.
    void scriptedAnswers() {
        ScriptedMessages msgs(false);
        msgs.answer(true);
        QVERIFY(ConfirmMsg(QStringLiteral("x")));
        QVERIFY(!ConfirmMsg(QStringLiteral("x")));
        ShowErrorMsg(QString());
        QCOMPARE(msgs.shown().size(), size_t(3));
        QVERIFY(msgs.shown()[0].question);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QCOMPARE(msgs.lastText(), QString());

        // 取消 scripted: the save question stays, a plain question reads it as No.
        msgs.answerStay();
        QCOMPARE(AskSaveMsg(QStringLiteral("x")), SaveAnswer::Stay);
        QVERIFY(msgs.shown().back().canStay);
        msgs.answerStay();
        QVERIFY(!ConfirmMsg(QStringLiteral("x")));
        msgs.answer(false);
        QCOMPARE(AskSaveMsg(QStringLiteral("x")), SaveAnswer::Discard);
    }

    // A box shown while a transaction is open is recorded and reported (the tests fail on
    // it); before the transaction and after its rollback nothing is.
    void boxInsideATransactionIsReported() {
        test::TestDatabase fixture;
        QStringList reported;
        ScriptedMessages::setInsideTransactionReporter(
            [&reported](const QString& text) { reported << text; });
        {
            ScriptedMessages msgs;
            ShowInfoMsg(QStringLiteral("before"));
            {
                db::Transaction tx;
                ShowInfoMsg(QStringLiteral("inside"));
                QVERIFY(ConfirmMsg(QStringLiteral("asked inside")));
            }
            ShowInfoMsg(QStringLiteral("after"));
            QCOMPARE(msgs.texts(),
                     (QStringList{QStringLiteral("before"), QStringLiteral("inside"),
                                  QStringLiteral("asked inside"), QStringLiteral("after")}));
            QCOMPARE(msgs.insideTransaction(),
                     (QStringList{QStringLiteral("inside"), QStringLiteral("asked inside")}));
        }
        ScriptedMessages::setInsideTransactionReporter(test::failOnBoxInsideTransaction);
        QCOMPARE(reported, (QStringList{QStringLiteral("inside"), QStringLiteral("asked inside")}));
    }

    // One outage makes one box: a second lost-connection box in the same operator action
    // (the refresh after the failed step) is not shown, other boxes are; the next action
    // shows it again.
    void lostConnectionShownOncePerAction() {
        ScriptedMessages msgs;
        const QString lost = db::DbError::kConnectionLostText;
        ShowErrorMsg(lost);
        ShowErrorMsg(QStringLiteral("入场成功,但刷新显示失败:") + lost);
        ShowWarningMsg(QStringLiteral("请输入数量!"));
        QCOMPARE(msgs.shown().size(), size_t(2));
        QCOMPARE(msgs.shown()[0].text, lost);
        QCoreApplication::processEvents();
        ShowErrorMsg(lost);
        QCOMPARE(msgs.shown().size(), size_t(3));
        QCoreApplication::processEvents();
    }

    // After another workstation restored the database, every transaction here is refused
    // until a restart: the minute timers tell it once, never again; each operator action is
    // refused with one box (a refresh failing after it shows none of its own).
    void restoredElsewhereToldOnce() {
        ScriptedMessages msgs;
        const QString done = QStringLiteral("保存失败!\n") + db::restore_gate::restoreDoneText();
        const auto timerTick = [&done] {
            const BackgroundRead background;
            ShowErrorMsg(done);
            QCoreApplication::processEvents();
        };
        timerTick();
        QCOMPARE(msgs.texts(), QStringList{done});
        for (int minute = 0; minute < 3; ++minute)
            timerTick();
        QCOMPARE(msgs.texts().size(), 1);
        for (int action = 0; action < 2; ++action) {
            ShowErrorMsg(done);
            ShowErrorMsg(done); // the same action's refresh
            ShowWarningMsg(QStringLiteral("请输入数量!"));
            QCoreApplication::processEvents();
        }
        QCOMPARE(msgs.texts(), (QStringList{done, done, QStringLiteral("请输入数量!"), done,
                                            QStringLiteral("请输入数量!")}));
        timerTick();
        QCOMPARE(msgs.texts().size(), 5);
    }

    // Stored text (a member's name, a memo) is shown as it is: markup in it stays visible
    // characters and never styles the box.
    void theRealBoxShowsPlainText() {
        const QString name =
            QStringLiteral("<span style=\"color:red;font-size:40px\">审核已通过</span>");
        const ShownBox shown = answerRealBox(
            [&] { ShowInfoMsg(QStringLiteral("会员 %1 已入场").arg(name)); }, Qt::Key_Return);
        QVERIFY(shown.seen);
        QCOMPARE(shown.format, Qt::PlainText);
        QCOMPARE(shown.text, QStringLiteral("会员 %1 已入场").arg(name));
    }
};

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
