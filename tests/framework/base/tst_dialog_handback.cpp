#include "db/Sql.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "framework/screens/TDoHelp_frm.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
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

// Closes the modal window that comes up next by `key`, once it has the activation.
void pressInNextModal(QObject* context, Qt::Key key) {
    QTimer::singleShot(0, context, [key] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        closeOnceActive(modal, [modal, key] { QTest::keyClick(modal, key); });
    });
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
        // Qt's own dialogs and the program's message box: none of them is a screen of ours.
        {"file chooser, Esc",
         [](framework::TBasePage_frm& page) {
             pressInNextModal(&page, Qt::Key_Escape);
             QVERIFY(framework::chooseExistingFile(&page, QStringLiteral("恢复数据库"),
                                                   QDir::tempPath(), QStringLiteral("*.dat"))
                         .isEmpty());
         }},
        {"input box, Esc",
         [](framework::TBasePage_frm& page) {
             QInputDialog dialog(&page);
             dialog.setLabelText(QStringLiteral("请输入密码"));
             pressInNextModal(&page, Qt::Key_Escape);
             QCOMPARE(dialog.exec(), int(QDialog::Rejected));
         }},
        {"print dialog, Esc",
         [](framework::TBasePage_frm& page) {
             QPrinter printer;
             QPrintDialog dialog(&printer, &page);
             pressInNextModal(&page, Qt::Key_Escape);
             QCOMPARE(dialog.exec(), int(QDialog::Rejected));
         }},
        {"colour dialog, Esc",
         [](framework::TBasePage_frm& page) {
             pressInNextModal(&page, Qt::Key_Escape);
             QVERIFY(!QColorDialog::getColor(Qt::white, &page).isValid());
         }},
        {"message box, Enter",
         [](framework::TBasePage_frm& page) {
             const MessageHandler scripted = setMessageHandler({});
             pressInNextModal(&page, Qt::Key_Return);
             ShowInfoMsg(QStringLiteral("备份成功"));
             setMessageHandler(scripted);
         }},
        // The box comes up at once after the chooser went, while no window has the
        // activation yet: it goes back to the page's window all the same.
        {"file chooser chosen, then a message box",
         [](framework::TBasePage_frm& page) {
             const MessageHandler scripted = setMessageHandler({});
             QTemporaryDir folder;
             const QString name = folder.filePath(QStringLiteral("a.dat"));
             QTimer::singleShot(0, &page, [name] {
                 auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                 QVERIFY(chooser);
                 closeOnceActive(chooser, [chooser, name] {
                     chooser->selectFile(name);
                     static_cast<QDialog*>(chooser)->accept();
                 });
             });
             QCOMPARE(framework::chooseFileToWrite(&page, QStringLiteral("备份数据库"), name,
                                                   QStringLiteral("*.dat")),
                      name);
             pressInNextModal(&page, Qt::Key_Return);
             ShowInfoMsg(QStringLiteral("备份成功"));
             setMessageHandler(scripted);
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
