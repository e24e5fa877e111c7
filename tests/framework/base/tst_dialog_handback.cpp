#include "db/Sql.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "framework/screens/TDoHelp_frm.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <map>

using namespace vadu;

namespace {

// Waits until `window` has the activation (it was shown over the page), then runs `close`.
void closeOnceActive(QWidget* window, const std::function<void()>& close) {
    QVERIFY(QTest::qWaitForWindowActive(window));
    close();
}

// The dialog or pick list the page opens (and closes again), one way each.
using Opening = std::function<void(framework::TBasePage_frm& page)>;

const std::map<QString, Opening>& openings() {
    static const std::map<QString, Opening> all{
        {"dialog by exec, 取消",
         [](framework::TBasePage_frm& page) {
             TBaseDialog_frm dlg(&page);
             QTimer::singleShot(
                 0, &dlg, [&dlg] { closeOnceActive(&dlg, [&dlg] { dlg.btnCancel->click(); }); });
             dlg.exec();
         }},
        {"dialog by exec, Esc",
         [](framework::TBasePage_frm& page) {
             TBaseDialog_frm dlg(&page);
             QTimer::singleShot(0, &dlg, [&dlg] {
                 closeOnceActive(&dlg, [&dlg] { QTest::keyClick(&dlg, Qt::Key_Escape); });
             });
             dlg.exec();
         }},
        {"dialog by open, accepted",
         [](framework::TBasePage_frm& page) {
             TBaseDialog_frm dlg(&page);
             dlg.open();
             closeOnceActive(&dlg, [&dlg] { dlg.accept(); });
         }},
        {"dialog by show, deleted while shown",
         [](framework::TBasePage_frm& page) {
             auto* dlg = new TBaseDialog_frm(&page);
             dlg->show();
             closeOnceActive(dlg, [dlg] { delete dlg; });
         }},
        {"pick list, 取消",
         [](framework::TBasePage_frm& page) {
             QTimer::singleShot(0, &page, [] {
                 auto* pick = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget());
                 QVERIFY(pick);
                 closeOnceActive(pick, [pick] { pick->btnCancel->click(); });
             });
             QVERIFY(!page.PickFromSql(QStringLiteral("SELECT '01', '甲'"),
                                       {QStringLiteral("编码"), QStringLiteral("名称")}, {0, 1}));
         }},
    };
    return all;
}

} // namespace

class TstDialogHandback : public QObject {
    Q_OBJECT

private slots:
    // No window manager runs here (the offscreen platform has none), so nothing but the
    // program gives the page's window its activation back when a dialog or pick list over it
    // closes: the keyboard is back in the page's box it left, however the dialog was shown and
    // went.
    void keyboardComesBackToThePage_data() {
        QTest::addColumn<QString>("opening");
        for (const auto& [name, open] : openings())
            QTest::newRow(qPrintable(name)) << name;
    }
    void keyboardComesBackToThePage() {
        QFETCH(QString, opening);
        test::TestDatabase fixture;
        QWidget window;
        auto* page = new framework::TBasePage_frm(QStringLiteral("页"), &window);
        (new QVBoxLayout(&window))->addWidget(page);
        auto* first = new QLineEdit(page->pnlMain);
        auto* left = new QLineEdit(page->pnlMain);
        page->mainLayout()->addWidget(first);
        page->mainLayout()->addWidget(left);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        left->setFocus();
        QCOMPARE(QApplication::focusWidget(), left);

        openings().at(opening)(*page);

        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), left);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(left->text(), QString("7"));
    }
};

QTEST_MAIN(TstDialogHandback)
#include "tst_dialog_handback.moc"
