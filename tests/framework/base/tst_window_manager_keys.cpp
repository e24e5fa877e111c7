#include "framework/X11KeyRelay.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/screens/TDoHelp_frm.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;

// Keys on a real X server under a real window manager, which the offscreen tests cannot show:
// the manager gives a new window the keyboard a moment after it is shown. scripts/test runs it
// on Xvfb with openbox (VADU_TEST_WINDOW_MANAGER set, the xcb platform); elsewhere it is skipped.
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
};

QTEST_MAIN(TstWindowManagerKeys)
#include "tst_window_manager_keys.moc"
