#include "admin/backup/TSys_Init.h"
#include "admin/dictionaries/TSys_JiChuZLfrm.h"
#include "db/Database.h"
#include "db/RestoreGate.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/X11KeyRelay.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/ReloadingComboBox.h"
#include "framework/pickers/TPub_ChangDiChoiceDlg.h"
#include "framework/pickers/TPub_DropDownForm.h"
#include "framework/pickers/TPub_ItemChoiceDlg.h"
#include "framework/screens/TDoHelp_frm.h"
#include "orderdesk/checkout/CheckoutFixture.h"
#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "orderdesk/ordering/TSY_ItemXDDlg.h"
#include "shell/ScreenCatalogue.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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

// Presses `keys` in the modal window that comes up next (of class `kind`, when given), once it
// has the keyboard and the clerk has read it (a question drops the keys pressed in the first
// moment).
void pressInNextModal(QObject* context, const QStringList& keys, const char* kind = nullptr) {
    QTimer::singleShot(0, context, [keys, kind] {
        QTRY_VERIFY(QApplication::activeModalWidget() &&
                    QApplication::activeModalWidget()->isActiveWindow() &&
                    (!kind || QApplication::activeModalWidget()->inherits(kind)));
        QTest::qWait(300);
        pressKeys(keys);
    });
}

// Presses each step's keys in the modal window of the step's class once it has the keyboard and
// the clerk has read it, step after step. It waits without blocking, so that a key whose
// window opens the next one modally (and only returns once that one went) moves the script on.
class ModalKeyScript : public QObject {
public:
    using Step = std::pair<const char*, QStringList>;

    ModalKeyScript(QObject* parent, QList<Step> steps) : QObject(parent), steps_(std::move(steps)) {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, &ModalKeyScript::tick);
        timer_.start();
    }
    ~ModalKeyScript() override {
        for (QProcess* typist : typists_)
            typist->waitForFinished();
    }
    bool done() const { return steps_.isEmpty(); }
    // The texts of the message boxes the script answered.
    const QStringList& boxTexts() const { return boxTexts_; }

private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (steps_.isEmpty() || !modal || !modal->isActiveWindow() ||
            !modal->inherits(steps_.first().first)) {
            seen_ = nullptr;
            return;
        }
        if (modal != seen_) {
            seen_ = modal;
            since_.start();
        }
        if (since_.elapsed() < 300)
            return;
        if (const auto* box = qobject_cast<QMessageBox*>(modal))
            boxTexts_ << box->text();
        auto* typist = new QProcess(this);
        typist->start(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("key")} + steps_.takeFirst().second);
        typists_ << typist;
        seen_ = nullptr;
    }

    QList<Step> steps_;
    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
    QList<QProcess*> typists_;
    QStringList boxTexts_;
};

// Another desk restores a backup into the shared PostgreSQL database: its tables come back as new
// ones, Sys_SchemaVersion among them, whose new identity is how this desk learns of it.
void restoreOnAnotherDesk() {
    QString error;
    QVERIFY2(db::Database::openAnother(QStringLiteral("deskA"), &error), qPrintable(error));
    {
        QSqlQuery deskA(QSqlDatabase::database(QStringLiteral("deskA")));
        for (const char* step :
             {"BEGIN", "CREATE TABLE sys_schemaversion_back AS SELECT * FROM sys_schemaversion",
              "DROP TABLE sys_schemaversion",
              "ALTER TABLE sys_schemaversion_back RENAME TO sys_schemaversion", "COMMIT"})
            QVERIFY2(deskA.exec(QLatin1String(step)), qPrintable(deskA.lastError().text()));
    }
    db::Database::closeAnother(QStringLiteral("deskA"));
}

// A window holding a page with one box, shown and active, the box with the keyboard.
struct PageWindow {
    QWidget window;
    framework::TBasePage_frm* page = nullptr;
    QLineEdit* box = nullptr;

    bool show() {
        page = new framework::TBasePage_frm(QStringLiteral("页"), &window);
        (new QVBoxLayout(&window))->addWidget(page);
        box = new QLineEdit(page->pnlMain);
        page->mainLayout()->addWidget(box);
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        box->setFocus();
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == box; });
    }
};

// 40 rows of a list (codes 1001..1040), in a statement both engines read.
QString fortyRowsSql(const char* codeColumn, const char* nameColumn) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < 40) SELECT CAST(1000 + i AS VARCHAR(10)) AS %1, 'row ' || "
                          "CAST(i AS VARCHAR(10)) AS %2 FROM n ORDER BY i")
        .arg(QLatin1String(codeColumn), QLatin1String(nameColumn));
}

// 40 items of one type and 40 venues of one type, for the item and venue pickers.
void seedFortyItemsAndVenues() {
    db::execute(QStringLiteral("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES "
                               "('01', '饮料')"));
    db::execute(QStringLiteral("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, "
                               "OrderID) VALUES ('A', '羽毛球场', 1)"));
    for (int i = 1; i <= 40; ++i) {
        const QString code = QString::number(1000 + i);
        db::execute(QStringLiteral("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, "
                                   "UnitCode, price, CbPrice, isJRKC, isPriceRule, isBinding, "
                                   "isSpecialPrice, isChangDi, isStop, OrderID) VALUES ('01', :c, "
                                   ":c, '01', 3, 1, 'n', 'n', 'n', 'n', 'n', 'n', :o)"),
                    {{"c", code}, {"o", i}});
        db::execute(QStringLiteral("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, "
                                   "ChangDiName, OrderID, Status, vouCode, isStop) VALUES (:c, "
                                   "'A', :c, :o, 'KX', '', 'n')"),
                    {{"c", code}, {"o", i}});
    }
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

    // Keys as fast as a card reader or a barcode scanner types them reach the box in the order
    // pressed, every time.
    void scannerSpeedKeysArriveInOrder() {
        test::TestDatabase fixture;
        PageWindow shown;
        QVERIFY(shown.show());
        const QString code = QStringLiteral("20260228").repeated(5);
        for (int round = 0; round < 12; ++round) {
            shown.box->clear();
            QProcess typist;
            typist.start(
                QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), code});
            QVERIFY2(typist.waitForStarted(), "xdotool is missing");
            QTRY_VERIFY(typist.state() == QProcess::NotRunning);
            QTRY_COMPARE(shown.box->text().size(), code.size());
            QCOMPARE(shown.box->text(), code);
        }
    }

    // Ctrl+D asks "是否删除此数据？"; an Enter typed 30 ms later, before the question showed or
    // had the keyboard, never answers it: the row stays and the question waits for the clerk.
    void enterTypedAheadNeverAnswersTheQuestion() {
        test::TestDatabase fixture;
        const MessageHandler scripted = setMessageHandler({});
        PageWindow shown;
        QVERIFY(shown.show());
        int asked = 0;
        int deleted = 0;
        QStringList seen; // what the clerk saw once the keys had come through
        auto* remove = new QAction(shown.page);
        remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
        shown.page->addAction(remove);
        QWidget* page = shown.page;
        connect(remove, &QAction::triggered, page, [&asked, &deleted, &seen, page] {
            ++asked;
            // The clerk answers 否 once the question is seen.
            QTimer::singleShot(0, page, [&seen] {
                QTRY_VERIFY(QApplication::activeModalWidget() &&
                            QApplication::activeModalWidget()->isActiveWindow());
                QTest::qWait(300); // for any Enter typed ahead to come through
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                seen << (box ? box->text() : QStringLiteral("(answered before it was seen)"));
                if (box)
                    pressKeys({QStringLiteral("alt+n")});
            });
            if (ConfirmMsg(askDeleteText()))
                ++deleted;
        });
        for (int round = 1; round <= 3; ++round) {
            QProcess typist;
            typist.start(QStringLiteral("xdotool"),
                         {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"),
                          QStringLiteral("ctrl+d"), QStringLiteral("Return")});
            QVERIFY2(typist.waitForStarted(), "xdotool is missing");
            QTRY_COMPARE(asked, round);
            QTRY_COMPARE(seen.size(), round);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QTRY_VERIFY(typist.state() == QProcess::NotRunning);
            QCOMPARE(seen.last(), askDeleteText());
            QCOMPARE(deleted, 0);
            QTRY_COMPARE(QApplication::activeWindow(), &shown.window);
        }
        setMessageHandler(scripted);
    }

    // Each chain of boxes where the second comes up after the window it came from went, closed
    // by real keys, leaves the keyboard with the page: the next key typed reaches its box.
    void chainsGiveTheKeyboardBack_data() {
        QTest::addColumn<int>("chain");
        QTest::newRow("恢复数据库: a backup chosen, then the question, 否") << 0;
        QTest::newRow("结账 from 项目下单: the printer box, Enter, the checkout closes") << 1;
        QTest::newRow("Ctrl+D, 是, the delete refused after another desk's restore, Enter") << 2;
        QTest::newRow("关闭 → 是 → 数据未保存,是否保存? → 取消") << 3;
    }
    void chainsGiveTheKeyboardBack() {
        QFETCH(int, chain);
        test::TestDatabase fixture;
        if (chain == 2 && fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("a desk learns of another desk's restore on PostgreSQL");
        const MessageHandler scripted = setMessageHandler({});
        PageWindow shown;
        QVERIFY(shown.show());
        framework::TBasePage_frm* page = shown.page;
        QTemporaryDir folder;
        switch (chain) {
        case 0: {
            // 系统初始化's own 恢复数据库: its file chooser, a backup typed and chosen, then its
            // question, answered 否.
            TPubDM dm;
            QVERIFY(dm.openLogin(QStringLiteral("admin")));
            QFile file(folder.filePath(QStringLiteral("b.dat")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            auto* screen = new admin::TSys_Init(page->pnlMain);
            page->mainLayout()->addWidget(screen);
            screen->show();
            screen->BackupFolder = folder.path();
            QVERIFY(screen->btnRestore->isVisible());
            shown.box->setFocus();
            QVERIFY(
                QTest::qWaitFor([box = shown.box] { return QApplication::focusWidget() == box; }));
            // The question comes up while the chooser's keys are still on their way; its 否 is
            // pressed once the chooser has gone.
            QTimer::singleShot(0, page, [page] {
                QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) &&
                            QApplication::activeModalWidget()->isActiveWindow());
                pressKeys({QStringLiteral("b"), QStringLiteral("period"), QStringLiteral("d"),
                           QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("Return")});
                pressInNextModal(page, {QStringLiteral("alt+n")}, "QMessageBox");
            });
            screen->btnRestoreClick();
            break;
        }
        case 1: {
            // 项目下单 on a bill with a line: F5 hides it and opens the checkout over it; the
            // checkout's F5 writes the checkout and prints the receipt, which the desk without a
            // printer refuses (the box, Enter); the checkout closes, then 项目下单.
            if (!QPrinterInfo::defaultPrinter().isNull())
                QSKIP("this X session has a default printer");
            test::seedClub();
            const FixedClock clock(test::kNow);
            test::addBill(
                {.vouCode = QStringLiteral("KD0001"), .wristband = QStringLiteral("S01")});
            test::addLine({.kvouCode = QStringLiteral("XD0001"),
                           .bill = QStringLiteral("KD0001"),
                           .item = QStringLiteral("000001"),
                           .price = 10});
            TPubDM dm;
            QVERIFY(dm.openLogin(QStringLiteral("admin")));
            dm.openLocalConfig(QStringLiteral("DESK1"));
            dm.setLocalConfigValue(QStringLiteral("isDefaultCheckMoney"), QStringLiteral("y"));
            dm.setLocalConfigValue(QStringLiteral("isCashBox"), QStringLiteral("n"));
            dm.setLocalConfigValue(QStringLiteral("isCustomerDisplay"), QStringLiteral("n"));
            orderdesk::registerCheckoutDialog();
            const auto unregister = qScopeGuard([] {
                shell::ScreenCatalogue::instance().registerBillDialog(
                    QStringLiteral("TSY_ItemJZDlg"), {});
            });
            orderdesk::TSY_ItemXDDlg order(page);
            order.OrderVouCode = QStringLiteral("KD0001");
            const ModalKeyScript keys(page, {{"vadu::orderdesk::TSY_ItemXDDlg", {"F5"}},
                                             {"vadu::orderdesk::TSY_ItemJZDlg", {"F5"}},
                                             {"QMessageBox", {"Return"}}});
            QCOMPARE(order.exec(), int(QDialog::Accepted));
            QVERIFY(keys.done());
            QCOMPARE(keys.boxTexts(), QStringList{QStringLiteral("没有设置缺省打印机,无法打印!")});
            QCOMPARE(db::scalar(QStringLiteral(
                                    "SELECT COUNT(*) FROM SY_OrderDetail WHERE isCheckOut = 'y'"))
                         .toInt(),
                     1);
            break;
        }
        case 2: {
            // Desk B stands on 系统基础资料 while desk A restores a backup. The clerk deletes a
            // row: Ctrl+D, "是否删除此数据？" answered 是, and the delete's transaction is refused
            // because the database was restored; that box comes up just after the question
            // went, and Enter closes it.
            TPubDM dm;
            QVERIFY(dm.openLogin(QStringLiteral("admin")));
            // Beside the window's own page, so that its Ctrl+D is the only one in reach.
            auto* dictionary = new admin::TSys_JiChuZLfrm(&shown.window);
            shown.window.layout()->addWidget(dictionary);
            shown.window.resize(900, 600);
            dictionary->show();
            const auto stored = [] {
                return db::scalar(QStringLiteral("SELECT COUNT(*) FROM sys_certificate")).toInt();
            };
            const int rows = stored();
            QVERIFY(rows > 0);
            db::Transaction worked; // the desk has written since it started
            worked.commit();
            restoreOnAnotherDesk();
            QWidget* grid = dictionary->gridOfList(dictionary->MainData);
            grid->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), grid);
            const ModalKeyScript keys(page,
                                      {{"QMessageBox", {"alt+y"}}, {"QMessageBox", {"Return"}}});
            pressKeys({QStringLiteral("ctrl+d")});
            QTRY_VERIFY(keys.done());
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(keys.boxTexts().size(), 2);
            QCOMPARE(keys.boxTexts().first(), askDeleteText());
            QVERIFY2(keys.boxTexts().last().contains(db::restore_gate::restoreDoneText()),
                     qPrintable(keys.boxTexts().last()));
            QCOMPARE(stored(), rows);
            // The keys typed next go to the page's box once the window has the keyboard.
            shown.box->setFocus();
            break;
        }
        default:
            pressInNextModal(page, {QStringLiteral("alt+y")});
            QVERIFY(ConfirmMsg(QStringLiteral("是否退出系统?")));
            pressInNextModal(page, {QStringLiteral("Escape")});
            QCOMPARE(AskSaveMsg(askSaveUnsavedText()), SaveAnswer::Stay);
        }
        setMessageHandler(scripted);

        QTRY_COMPARE(QApplication::activeWindow(), &shown.window);
        pressKeys({QStringLiteral("7")});
        QTRY_COMPARE(shown.box->text(), QString("7"));
    }

    // Each drop-down and pick list the program opens takes the list keys as soon as it is up,
    // by keys alone: Down, Down, Up, End, Home, Page Down, Page Up move its marked row (of 40)
    // from the first, the first key pressed the moment the list has the keyboard.
    void listsTakeTheKeysAtOnce_data() {
        QTest::addColumn<int>("list");
        QTest::newRow("项目下单's drop-down of items") << 0;
        QTest::newRow("选取, the keys in 检索") << 1;
        QTest::newRow("请选择项目") << 2;
        QTest::newRow("请选择场地") << 3;
        QTest::newRow("a drop-down box") << 4;
    }
    void listsTakeTheKeysAtOnce() {
        QFETCH(int, list);
        test::TestDatabase fixture;
        seedFortyItemsAndVenues();
        PageWindow shown;
        QVERIFY(shown.show());
        framework::TBasePage_frm* page = shown.page;

        // What each list shows as marked, and the window that has its keys.
        std::function<int()> marked;
        std::function<QWidget*()> keysWindow;
        std::function<void()> close;
        QPointer<QWidget> opened;
        framework::DataSet rows(page, QStringLiteral("rows"));
        const auto rowOf = [](const QAbstractItemView* view) {
            return view->currentIndex().isValid() &&
                           view->selectionModel()->isRowSelected(view->currentIndex().row(), {})
                       ? view->currentIndex().row()
                       : -1;
        };
        const auto keys = [&] {
            // Keys, a key at a time, each checked once it has come through.
            QTRY_VERIFY(keysWindow() && keysWindow()->isActiveWindow());
            QCOMPARE(marked(), 0);
            const QList<std::pair<const char*, int>> steps{
                {"Down", 1}, {"Down", 2}, {"Up", 1}, {"End", 39}, {"Home", 0}};
            for (const auto& [key, row] : steps) {
                pressKeys({QLatin1String(key)});
                QTRY_COMPARE(marked(), row);
            }
            pressKeys({QStringLiteral("Next")});
            QTRY_VERIFY(marked() > 1);
            QVERIFY(marked() < 39);
            pressKeys({QStringLiteral("Prior")});
            QTRY_COMPARE(marked(), 0);
        };
        // The list closes also when a check failed.
        const auto script = [&] {
            keys();
            close();
        };
        switch (list) {
        case 0: {
            rows.setSql(fortyRowsSql("ItemCode", "ItemName"));
            rows.setReadOnly(true);
            rows.open();
            rows.fetchAll();
            auto* drop = new framework::TPub_DropDownForm(page);
            drop->FindQuery = &rows;
            drop->TargetEdit = shown.box;
            opened = drop;
            marked = [drop, rowOf] { return drop->grid() ? rowOf(drop->grid()) : -1; };
            keysWindow = [drop] {
                return QApplication::activePopupWidget() == drop ? drop : nullptr;
            };
            close = [drop] { drop->close(); };
            drop->dropDownBelow(shown.box);
            script();
            break;
        }
        case 1: {
            QTimer::singleShot(0, page, [&] {
                auto* pick = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget());
                QVERIFY(pick);
                marked = [pick, rowOf] { return rowOf(pick->cxGrid1); };
                keysWindow = [pick] { return pick; };
                close = [pick] { pick->reject(); };
                script();
            });
            page->PickFromSql(fortyRowsSql("Code", "Name"),
                              {QStringLiteral("编码"), QStringLiteral("名称")}, {0, 1});
            break;
        }
        case 2:
        case 3: {
            framework::TPub_ItemChoiceDlg items(page);
            framework::TPub_ChangDiChoiceDlg venues(page);
            framework::TypeDetailChoiceDlg* picker =
                list == 2 ? static_cast<framework::TypeDetailChoiceDlg*>(&items) : &venues;
            const QAbstractItemView* pickedFrom =
                list == 2 ? static_cast<QAbstractItemView*>(items.itemGrid()) : venues.venueGrid();
            marked = [pickedFrom, rowOf] { return rowOf(pickedFrom); };
            keysWindow = [picker] { return picker; };
            close = [picker] { picker->reject(); };
            QTimer::singleShot(0, page, script);
            picker->exec();
            break;
        }
        default: {
            auto* box = new framework::ReloadingComboBox(
                framework::choicesFromSql(fortyRowsSql("Code", "Name")), page);
            page->mainLayout()->addWidget(box);
            // A list of ten rows at a time, whatever the style and the screen: where the
            // popup shows all forty, Page Down would rightly go to the last.
            box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
            box->setMaxVisibleItems(10);
            box->show();
            box->reload();
            box->setCurrentIndex(0);
            box->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), box);
            marked = [box] { return box->view()->currentIndex().row(); };
            keysWindow = [box] {
                QWidget* popup = QApplication::activePopupWidget();
                return popup && popup->isAncestorOf(box->view()) ? popup : nullptr;
            };
            close = [box] { box->hidePopup(); };
            pressKeys({QStringLiteral("alt+Down")});
            script();
        }
        }
        QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
        QTRY_COMPARE(QApplication::activeWindow(), &shown.window);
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
