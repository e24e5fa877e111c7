#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/X11KeyRelay.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/screens/TDoHelp_frm.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;

namespace {

// Types `keys` (xdotool's key names) on the X server, a key at a time.
void pressKeys(const QStringList& keys) {
    QProcess typist;
    typist.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    QVERIFY2(typist.waitForStarted(), "xdotool is missing");
    QTRY_VERIFY(typist.state() == QProcess::NotRunning);
}

// Whether the X server runs a window manager, as scripts/test says.
bool underWindowManager() {
    return qEnvironmentVariable("VADU_TEST_WINDOW_MANAGER") != QLatin1String("none");
}

} // namespace

// Keys on a real X server, which the offscreen tests cannot show: a window manager gives a new
// window the keyboard a moment after it is shown, and without one nothing gives the keyboard
// back when a window goes. scripts/test runs it on Xvfb with openbox, then without a window
// manager (VADU_TEST_WINDOW_MANAGER set, the xcb platform); elsewhere it is skipped.
class TstWindowManagerKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            qEnvironmentVariableIsEmpty("VADU_TEST_WINDOW_MANAGER"))
            QSKIP("needs an X server with a window manager (scripts/test runs it on Xvfb with "
                  "openbox)");
        // As the program's application object does.
        relayKeysToOpeningModalWindows();
    }

    // A code typed fast into a box whose first key opens the pick list reaches the list's
    // search box whole, every time.
    void fastKeysReachThePickList_data() {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("50 ms a key") << 50;
        QTest::newRow("20 ms a key") << 20;
    }
    void fastKeysReachThePickList() {
        QFETCH(int, delayMs);
        if (!underWindowManager())
            QSKIP("typed under a window manager");
        test::TestDatabase fixture;
        QWidget window;
        auto* page = new framework::TBasePage_frm(QStringLiteral("页"), &window);
        (new QVBoxLayout(&window))->addWidget(page);
        auto* code = new QLineEdit(page->pnlMain);
        code->setReadOnly(true);
        auto* pick = new QToolButton(page->pnlMain);
        page->mainLayout()->addWidget(code);
        page->mainLayout()->addWidget(pick);
        framework::openPickerByKeys(code, pick);
        connect(pick, &QToolButton::clicked, page, [page] {
            page->PickFromSql(QStringLiteral("SELECT '01', '甲' UNION ALL SELECT '02', '乙'"),
                              {QStringLiteral("编码"), QStringLiteral("名称")}, {0, 1});
        });
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        for (int round = 0; round < 5; ++round) {
            code->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), code);
            QProcess typist;
            typist.start(QStringLiteral("xdotool"),
                         {QStringLiteral("type"), QStringLiteral("--delay"),
                          QString::number(delayMs), QStringLiteral("02")});
            QVERIFY2(typist.waitForStarted(), "xdotool is missing");
            // Once the keys are typed and the list has settled, what its search box got.
            QString seen;
            int settled = 0;
            QTimer watch;
            watch.setInterval(50);
            connect(&watch, &QTimer::timeout, [&] {
                auto* list = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget());
                if (!list || typist.state() != QProcess::NotRunning || ++settled < 6)
                    return;
                seen = list->edtSearch->text();
                list->reject();
            });
            watch.start();
            QTRY_VERIFY_WITH_TIMEOUT(!seen.isNull(), 10000);
            QCOMPARE(seen, QString("02"));
            QTRY_VERIFY(QApplication::activeWindow() == &window);
        }
    }

    // Without a window manager (the kiosk desk), each kind of dialog closed by a real key gives
    // the keyboard back to the page's box it came from: a screen's pick list, a file chooser,
    // an input box, a message box.
    void dialogsGiveTheKeyboardBack_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("pick list, Esc") << 0;
        QTest::newRow("file chooser, Esc") << 1;
        QTest::newRow("input box, Esc") << 2;
        QTest::newRow("message box, Enter") << 3;
        QTest::newRow("file chooser chosen, then a message box") << 4;
    }
    void dialogsGiveTheKeyboardBack() {
        QFETCH(int, kind);
        if (underWindowManager())
            QSKIP("the window manager gives the keyboard back itself");
        test::TestDatabase fixture;
        const MessageHandler scripted = setMessageHandler({});
        QWidget window;
        auto* page = new framework::TBasePage_frm(QStringLiteral("页"), &window);
        (new QVBoxLayout(&window))->addWidget(page);
        auto* box = new QLineEdit(page->pnlMain);
        page->mainLayout()->addWidget(box);
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);

        const auto pressInNextModal = [page](const QString& key) {
            QTimer::singleShot(0, page, [key] {
                QTRY_VERIFY(QApplication::activeModalWidget() &&
                            QApplication::activeModalWidget()->isActiveWindow());
                pressKeys({key});
            });
        };
        pressInNextModal(kind >= 3 ? QStringLiteral("Return") : QStringLiteral("Escape"));
        QTemporaryDir folder;
        switch (kind) {
        case 0:
            page->PickFromSql(QStringLiteral("SELECT '01', '甲'"),
                              {QStringLiteral("编码"), QStringLiteral("名称")}, {0, 1});
            break;
        case 1:
            framework::chooseExistingFile(page, QStringLiteral("恢复数据库"), QDir::tempPath(),
                                          QStringLiteral("*.dat"));
            break;
        case 2: {
            QInputDialog input(page);
            input.setLabelText(QStringLiteral("请输入密码"));
            input.exec();
            break;
        }
        case 3:
            ShowInfoMsg(QStringLiteral("备份成功"));
            break;
        default:
            // The box comes up at once after the chooser went, before the X server said who
            // has the keyboard now.
            QVERIFY(!framework::chooseFileToWrite(page, QStringLiteral("备份数据库"),
                                                  folder.filePath(QStringLiteral("a.dat")),
                                                  QStringLiteral("*.dat"))
                         .isEmpty());
            pressInNextModal(QStringLiteral("Return"));
            ShowInfoMsg(QStringLiteral("备份成功"));
        }
        setMessageHandler(scripted);

        QTRY_COMPARE(QApplication::activeWindow(), &window);
        pressKeys({QStringLiteral("7")});
        QTRY_COMPARE(box->text(), QString("7"));
    }
};

QTEST_MAIN(TstWindowManagerKeys)
#include "tst_window_manager_keys.moc"
