#include "admin/parameters/TSys_GSZL.h"
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "db/DbError.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "db/UserSet.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/TBasePage_frm.h"
#include "members/cardtypes/THY_JiChuZLfrm.h"
#include "shell/ScreenCatalogue.h"
#include "shell/lock/TLockScreen_frm.h"
#include "shell/mainwindow/MainActions.h"
#include "shell/mainwindow/MainStatusBar.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/RecordNavigation.h"
#include "shell/mainwindow/TMain_frm.h"
#include "shell/reminders/ReminderList.h"
#include "shell/reminders/ReminderPanel.h"
#include "shell/ribbon/RibbonBar.h"
#include "staff/personnel/THR_Personfrm.h"
#include "support/GridTyping.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::shell;

namespace {

// A logged-in clerk of role R1 whose rights come from SYS_PRIVILEGES.
void loginClerk(TPubDM& dm) {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled) VALUES ('R1', '前台', 'n')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS, isDisabled) VALUES "
                "('clerk', '张前台', 'R1', 'n', '', 'n')");
    dm.reloadParameter();
    db::insertLocalConfigIfMissing("DESK1");
    dm.openLocalConfig("DESK1");
    QVERIFY(dm.openLogin("clerk"));
}

void grant(const QString& caption, const QString& open) {
    const QString menu =
        db::scalar("SELECT MN_ID FROM Sys_Menu WHERE MN_Name = :c", {{"c", caption}}).toString();
    QVERIFY2(!menu.isEmpty(), qPrintable(caption));
    db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open) VALUES "
                "('R1', :mk, :mn, :open)",
                {{"mk", menu.left(3)}, {"mn", menu}, {"open", open}});
}

// Counts the pages a factory made.
struct PageCounter {
    int made = 0;
    PageFactory factory(const QString& text) {
        return [this, text](QWidget* parent) {
            ++made;
            return new QLabel(text, parent);
        };
    }
};

int openLogRows(const QString& name) {
    return db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = :n AND DO_TH = '2' "
                      "AND SU_ID = 'clerk'",
                      {{"n", name}})
        .toInt();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menuRightsEnableTheEntries() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        grant("用户资料", "0");
        grant("角色资料", "1");
        grant("公司资料", "1");
        ScreenCatalogue cat;
        PageCounter pages;
        for (const char* a : {"actUser", "actGroup", "actComPany", "actOperLog"})
            cat.registerPage(a, pages.factory(a));
        dm.setLocalConfigValue("MainForm", "0");
        TMain_frm w(cat);
        w.FormCreate();
        MainActions& m = *w.menuActions();
        QVERIFY(!m.action("actUser")->isEnabled()); // right starts with '0'
        QVERIFY(m.action("actUser")->isVisible());  // greyed, still there
        QVERIFY(m.action("actGroup")->isEnabled());
        QVERIFY(m.action("actComPany")->isEnabled());  // asked for "公司资料"
        QVERIFY(!m.action("actOperLog")->isEnabled()); // no rights row
        QVERIFY(!m.action("actBanCi")->isEnabled());   // screen not built
        QCOMPARE(w.statusPanels()->panelText(3), QString("张前台"));
        QCOMPARE(w.windowTitle(), dm.qryParameter().value("cm_name").toString());
    }

    // 系统参数 saves a new company name: the caption shows it at once.
    void captionFollowsTheSavedCompanyName() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        test::FixedRights rights;
        ScriptedMessages msgs;
        ScreenCatalogue cat;
        cat.registerPage("actComPany",
                         [](QWidget* parent) { return new admin::TSys_GSZL(parent); });
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("1"); }, {}});
        w.FormCreate();
        w.runEntry(*cat.findByAction("actComPany"));
        auto* page = qobject_cast<admin::TSys_GSZL*>(w.pages()->pageAt(0));
        QVERIFY(page);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        page->pgcParameters->setCurrentIndex(1);
        page->edtCmName->setFocus();
        QCOMPARE(QApplication::focusWidget(), page->edtCmName);
        page->actEdit->trigger();
        QCOMPARE(page->CurrentDataSet(), page->qryParameter);
        page->qryParameter->setValue("cm_name", QStringLiteral("新世纪健身俱乐部"));
        page->actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(w.windowTitle(), QStringLiteral("新世纪健身俱乐部"));
    }

    void onePagePerCaption() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        ScreenCatalogue cat;
        PageCounter pages;
        cat.registerPage("actCWGZY", pages.factory("lockers"));
        cat.registerPage("actZYJL", pages.factory("log"));
        cat.registerPage("actComPany", pages.factory("company"));
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("1"); }, {}});
        w.FormCreate();
        PageTabs& tabs = *w.pages();
        QVERIFY(tabs.isHidden()); // no page: the background shows

        w.runEntry(*cat.findByAction("actCWGZY"));
        QWidget* first = tabs.pageAt(0);
        w.runEntry(*cat.findByAction("actZYJL"));
        QCOMPARE(tabs.count(), 2);
        QCOMPARE(tabs.currentIndex(), 1);
        // Choosing it again activates the open page; no second page is made.
        w.runEntry(*cat.findByAction("actCWGZY"));
        QCOMPARE(tabs.count(), 2);
        QCOMPARE(tabs.currentIndex(), 0);
        QCOMPARE(tabs.pageAt(0), first);
        QCOMPARE(pages.made, 2);
        QCOMPARE(tabs.tabText(0), QString("储柜租用"));

        // A double-click closes a tab; after the last one the background shows again.
        tabs.show();
        QTest::mouseDClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
        QCOMPARE(tabs.count(), 1);
        QVERIFY(!tabs.isHidden());
        QTest::mouseDClick(tabs.tabBar(), Qt::RightButton, {}, tabs.tabBar()->tabRect(0).center());
        QCOMPARE(tabs.count(), 0);
        QVERIFY(tabs.isHidden());

        // Reopening makes a fresh page; the system-parameter entry's tab says "公司资料".
        w.runEntry(*cat.findByAction("actCWGZY"));
        QCOMPARE(pages.made, 3);
        w.runEntry(*cat.findByAction("actComPany"));
        QCOMPARE(tabs.tabText(1), QString("公司资料"));

        // A page that closes itself takes its tab along; the control stays visible.
        delete tabs.pageAt(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tabs.count(), 1);
        QVERIFY(!tabs.isHidden());
        // The last page closing itself brings the background back too.
        delete tabs.pageAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tabs.count(), 0);
        QVERIFY(tabs.isHidden());
    }

    // A double-click on the tab of a page with a row being edited asks first, as 关闭 does.
    void tabDoubleClickAsksAboutAnEditedRow() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        ScreenCatalogue cat;
        QPointer<framework::TBasePage_frm> page;
        cat.registerPage("actZYJL", [&page](QWidget* parent) -> QWidget* {
            page = new framework::TBasePage_frm(QStringLiteral("操作日志"), parent);
            auto* rows = new framework::DataSet(page, QStringLiteral("rows"));
            rows->defineFields({QStringLiteral("Name")});
            rows->append();
            return page;
        });
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("1"); }, {}});
        w.FormCreate();
        w.runEntry(*cat.findByAction("actZYJL"));
        PageTabs& tabs = *w.pages();
        tabs.show();
        ScriptedMessages boxes;
        boxes.answer(false);
        QTest::mouseDClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(0).center());
        QCOMPARE(boxes.lastText(), QString("数据未保存,是否保存?"));
        QTRY_VERIFY(page.isNull());
        QTRY_COMPARE(tabs.count(), 0);
    }

    void pageThatFailsLeavesItsEmptyTab() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        ScreenCatalogue cat;
        cat.registerPage("actZYJL", [](QWidget*) -> QWidget* { throw db::DbError("no table"); });
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("1"); }, {}});
        w.FormCreate();
        ScriptedMessages boxes;
        w.runEntry(*cat.findByAction("actZYJL"));
        QCOMPARE(boxes.lastText(), QString("no table"));
        QCOMPARE(w.pages()->count(), 1);
        QVERIFY(!w.pages()->pageAt(0));
        // Choosing it again activates the empty tab.
        w.runEntry(*cat.findByAction("actZYJL"));
        QCOMPARE(w.pages()->count(), 1);
    }

    void startPageFollowsTheWorkstation_data() {
        QTest::addColumn<QString>("mainForm");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("0: the picture") << "0" << "";
        QTest::newRow("1: wristband board") << "1" << "手牌开单";
        QTest::newRow("2: venue board") << "2" << "场地开单";
        QTest::newRow("3: card admission") << "3" << "刷卡入场";
        // clang-format on
    }
    void startPageFollowsTheWorkstation() {
        QFETCH(QString, mainForm);
        QFETCH(QString, caption);
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", mainForm);
        ScreenCatalogue cat;
        PageCounter pages;
        for (const char* a : {"actSPKD", "actCDKD", "actKRRC"})
            cat.registerPage(a, pages.factory(a));
        // The start page opens whatever the menu rights.
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("0"); }, {}});
        w.FormCreate();
        w.show();
        QTest::qWait(20); // the start page opens once the window runs
        if (caption.isEmpty()) {
            QCOMPARE(w.pages()->count(), 0);
            QVERIFY(w.pages()->isHidden());
        } else {
            QCOMPARE(w.pages()->count(), 1);
            QCOMPARE(w.pages()->tabText(w.pages()->currentIndex()), caption);
        }
    }

    // Right after the start, and after a page is opened from the ribbon by keyboard, the
    // page's first control has the focus, so its keys work without a click. The ribbon goes by
    // Alt and its tab's letter, the arrow keys and Enter; Esc in it gives the focus back.
    void openedPagesTakeTheFocusAndTheRibbonGoesByKeys() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "3");
        ScreenCatalogue cat;
        const auto form = [](const QString& name) -> PageFactory {
            return [name](QWidget* parent) {
                auto* page = new QWidget(parent);
                page->setObjectName(name);
                auto* column = new QVBoxLayout(page);
                column->addWidget(new QLabel(name, page));
                auto* first = new QLineEdit(page);
                first->setObjectName(QStringLiteral("first"));
                column->addWidget(first);
                column->addWidget(new QLineEdit(page));
                return page;
            };
        };
        cat.registerPage("actKRRC", form("admission"));
        cat.registerPage("actCWGZY", form("lockers"));
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("1"); }, {}});
        w.FormCreate();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto focusedIn = [](const QString& page) {
            QWidget* f = QApplication::focusWidget();
            return f && f->objectName() == QLatin1String("first") &&
                   f->parentWidget()->objectName() == page;
        };
        QTRY_VERIFY(focusedIn("admission"));

        RibbonBar& ribbon = *w.ribbon();
        const CatalogueEntry& lockers = *cat.findByAction("actCWGZY");
        int tab = -1;
        for (int i = 0; i < ribbon.count(); ++i)
            if (ribbon.tabTitle(i) == lockers.tab)
                tab = i;
        QVERIFY(tab >= 0);
        const Qt::Key letter = Qt::Key(ribbon.tabKey(tab).unicode());
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        QCOMPARE(ribbon.currentIndex(), tab);
        auto* entry = qobject_cast<QToolButton*>(QApplication::focusWidget());
        QVERIFY(entry && ribbon.isAncestorOf(entry));
        // Esc: back to the page's control; the entries take no focus from it then.
        QTest::keyClick(entry, Qt::Key_Escape);
        QVERIFY(focusedIn("admission"));
        QCOMPARE(entry->focusPolicy(), Qt::NoFocus);

        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        QAction* wanted = w.menuActions()->action("actCWGZY");
        for (int i = 0; i < 50 && entry && entry->defaultAction() != wanted; ++i) {
            QTest::keyClick(entry, Qt::Key_Right);
            entry = qobject_cast<QToolButton*>(QApplication::focusWidget());
        }
        QVERIFY(entry);
        QCOMPARE(entry->defaultAction(), wanted);
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(w.pages()->tabText(w.pages()->currentIndex()), lockers.caption);
        QTRY_VERIFY(focusedIn("lockers"));

        // Back to the open start page from the ribbon: its control has the focus again.
        w.runEntry(*cat.findByAction("actKRRC"));
        QTRY_VERIFY(focusedIn("admission"));
    }

    // A page without a box to type into takes the focus into its grid of rows, not into the
    // tree of groups before it, so that its keys (Ctrl+I) act on the rows at once.
    void aListPageTakesTheFocusIntoItsGrid() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        ScreenCatalogue cat;
        int added = 0;
        cat.registerPage("actZYJL", [&added](QWidget* parent) {
            auto* page = new QWidget(parent);
            auto* row = new QHBoxLayout(page);
            auto* tree = new QTreeWidget(page);
            tree->setObjectName(QStringLiteral("tree"));
            row->addWidget(tree);
            auto* grid = new QTableWidget(2, 2, page);
            grid->setObjectName(QStringLiteral("grid"));
            row->addWidget(grid);
            auto* add = new QAction(QStringLiteral("新增"), page);
            add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
            add->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            page->addAction(add);
            QObject::connect(add, &QAction::triggered, page, [&added] { ++added; });
            return page;
        });
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("1"); }, {}});
        w.FormCreate();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.runEntry(*cat.findByAction("actZYJL"));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("grid"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(added, 1);
    }

    // 锁屏 without the mouse: its key (named in its hint as 本机参数's is) opens the lock
    // screen, and Tab from the open page reaches its button.
    void lockScreenByKeyAndByTab() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "3");
        ScreenCatalogue cat;
        cat.registerPage("actKRRC", [](QWidget* parent) {
            auto* page = new QWidget(parent);
            auto* column = new QVBoxLayout(page);
            column->addWidget(new QLineEdit(page));
            column->addWidget(new QLineEdit(page));
            return page;
        });
        TMain_frm w(cat);
        w.FormCreate();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QAction* lock = w.toolbarAction(QStringLiteral("锁屏"));
        QCOMPARE(lock->toolTip(), QStringLiteral("锁屏 (Ctrl+Shift+L)"));
        QCOMPARE(w.toolbarAction(QStringLiteral("本机参数"))->toolTip(),
                 QStringLiteral("本机参数 (Ctrl+Shift+,)"));
        // The lock screen opened by `act`, unlocked at once with the clerk's (empty) password.
        const auto lockedBy = [](const std::function<void()>& act) {
            bool locked = false;
            QTimer watch;
            watch.setInterval(5);
            QObject::connect(&watch, &QTimer::timeout, [&locked] {
                if (auto* screen =
                        qobject_cast<TLockScreen_frm*>(QApplication::activeModalWidget())) {
                    locked = true;
                    screen->ctePasswd()->clear();
                    screen->btnOKClick();
                }
            });
            watch.start();
            act();
            return locked;
        };
        QVERIFY(lockedBy([] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_L,
                            Qt::ControlModifier | Qt::ShiftModifier);
        }));
        // The window has the keys again once unlocked.
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget* button = w.quickToolbar()->widgetForAction(lock);
        for (int i = 0; i < 100 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY(lockedBy([button] { QTest::keyClick(button, Qt::Key_Space); }));
    }

    void earlyWarningComesBeforeTheStartPage() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "3");
        dm.setLocalConfigValue("isOpenEarlyWarning", "y");
        ScreenCatalogue cat;
        QStringList order;
        cat.registerDialog(kEarlyWarningDialog, [&order](QWidget* owner) {
            order << "warning";
            auto* d = new QDialog(owner);
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        });
        cat.registerPage("actKRRC", [&order](QWidget* p) {
            order << "page";
            return new QLabel(p);
        });
        TMain_frm w(cat);
        QVERIFY(w.toolbarAction("系统预警")->isEnabled());
        QVERIFY(!w.toolbarAction("本机参数")->isEnabled());
        w.FormCreate();
        QVERIFY(order.isEmpty()); // nothing opens before the window is shown
        w.show();
        QTRY_COMPARE(order, (QStringList{"warning", "page"}));
    }

    void shiftNameInTheStatusBar() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        ScreenCatalogue cat;
        for (const QString& code : {QString(), QString("zz"), QString("02")}) {
            db::userset::setValue("Emp", "BanCiCode", code);
            TMain_frm w(cat);
            w.FormCreate();
            const QString expected =
                code == "02" ? db::scalar("SELECT BanCiName FROM Sys_BanCi WHERE BanCiCode = '02'")
                                   .toString()
                             : QString("全班");
            QCOMPARE(w.statusPanels()->panelText(2), expected);
        }
    }

    void exitAsksAndWritesOneLogoutRow() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        ScreenCatalogue cat;
        int exits = 0;
        TMain_frm w(cat, {{}, {}, {}, [&exits] { ++exits; }});
        w.FormCreate();
        w.show();
        ScriptedMessages boxes;
        boxes.answer(false);
        w.toolbarAction("关闭")->trigger();
        QCOMPARE(boxes.lastText(), QString("确定要退出本系统吗？"));
        QCOMPARE(boxes.lastTitle(), QString("操作确认"));
        QCOMPARE(exits, 0);
        QCOMPARE(openLogRows("用户退出"), 0);
        // A close request from the system asks the same question.
        boxes.answer(false);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        boxes.answer(true);
        w.toolbarAction("关闭")->trigger();
        QCOMPARE(exits, 1);
        QCOMPARE(openLogRows("用户退出"), 1);
        QCOMPARE(int(boxes.shown().size()), 3);
    }

    // Leaving the program asks about each page with work open, on its own tab: a pending
    // new shift saved by 是, a person typed into the boxes dropped by 否, and a refused card
    // rate whose save by 是 is refused again: the program stays with that page. The next
    // 关闭 asks only that page, and 否 lets the program go.
    void exitAsksEachPageWithWorkOpen() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        test::FixedRights rights;
        ScreenCatalogue cat;
        QPointer<admin::TSys_BanCiZLfrm> shifts;
        QPointer<staff::THR_Personfrm> staff;
        QPointer<members::THY_JiChuZLfrm> cards;
        cat.registerPage("actBanCi", [&shifts](QWidget* parent) -> QWidget* {
            return shifts = new admin::TSys_BanCiZLfrm(parent);
        });
        cat.registerPage("actRSDA", [&staff](QWidget* parent) -> QWidget* {
            return staff = new staff::THR_Personfrm(parent);
        });
        cat.registerPage("actHYJCZL", [&cards](QWidget* parent) -> QWidget* {
            return cards = new members::THY_JiChuZLfrm(parent);
        });
        // The ribbon asks for each page's open right as it is used.
        for (const char* action : {"actBanCi", "actRSDA", "actHYJCZL"})
            grant(cat.findByAction(action)->caption, "1");
        int exits = 0;
        TMain_frm w(cat, {{}, {}, {}, [&exits] { ++exits; }});
        w.FormCreate();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ScriptedMessages boxes;
        PageTabs& tabs = *w.pages();

        w.runEntry(*cat.findByAction("actBanCi"));
        shifts->actInset->trigger();
        shifts->MainData->setValue("BanCiCode", "31");
        shifts->MainData->setValue("BanCiName", "夜三");
        shifts->MainData->setValue("StartTime", "22:00");
        shifts->MainData->setValue("EndTime", "23:00");

        w.runEntry(*cat.findByAction("actRSDA"));
        staff->actInset->trigger();
        QTest::keyClicks(staff->edtPnl, "0009");

        w.runEntry(*cat.findByAction("actHYJCZL"));
        framework::DataGrid* cardGrid = cards->gridFor(cards->MainData);
        cardGrid->setFocus();
        cards->actInset->trigger();
        cards->MainData->setValue("CardTypeCode", "07");
        cards->MainData->setValue("CardTypeName", "铜卡");
        const QModelIndex rate = cardGrid->model()->index(cards->MainData->currentRow(),
                                                          cardGrid->columnOf("DiscountRate"));
        QLineEdit* cell = test::typeIntoCell(cardGrid, rate, "1.5");
        QVERIFY(cell);
        QTest::keyClick(cell, Qt::Key_Return);
        QTRY_COMPARE(boxes.lastText(), QStringLiteral("请输入0-1之间的数值!"));
        QTRY_VERIFY(cardGrid->indexWidget(rate)); // kept as typed for correction
        boxes.clear();

        QStringList asked; // the tab shown at each question
        const auto watchTabs = connect(&tabs, &QTabWidget::currentChanged, &tabs,
                                       [&](int i) { asked << tabs.tabText(i); });
        // 是 to leave, 是 (shifts), 否 (staff), 是 (cards: refused again).
        for (bool yes : {true, true, false, true})
            boxes.answer(yes);
        w.toolbarAction("关闭")->trigger();
        QCOMPARE(boxes.texts(), (QStringList{"确定要退出本系统吗？", "数据未保存,是否保存?",
                                             "保存成功!", "数据未保存,是否保存?",
                                             "数据未保存,是否保存?", "请输入0-1之间的数值!"}));
        QCOMPARE(asked, (QStringList{"班次资料", "人事档案", "会员字典"}));
        QCOMPARE(exits, 0);
        QCOMPARE(openLogRows("用户退出"), 0);
        QVERIFY(
            db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = '31' AND BanCiName = '夜三'"));
        QCOMPARE(staff->MainData->state(), framework::DataSetState::Browse);
        QVERIFY(!db::exists("SELECT 1 FROM HR_Personnel WHERE pnl = '0009'"));
        QVERIFY(!db::exists("SELECT 1 FROM HY_CardType WHERE CardTypeCode = '07'"));
        QCOMPARE(tabs.currentIndex(), 2);

        // Again: only the card page still has work; 否 drops it and the program goes.
        boxes.clear();
        asked.clear();
        boxes.answer(true);
        boxes.answer(false);
        w.toolbarAction("关闭")->trigger();
        QCOMPARE(boxes.texts(), (QStringList{"确定要退出本系统吗？", "数据未保存,是否保存?"}));
        QCOMPARE(exits, 1);
        QVERIFY(!db::exists("SELECT 1 FROM HY_CardType WHERE CardTypeCode = '07'"));
        disconnect(watchTabs);
    }

    // A refused cell on a page whose tab is not current: the grid has closed its editor and
    // keeps the refusal itself. Leaving the program asks about that page, on its own tab,
    // before anything else is told; the refusal waits for the answer (a box over an unanswered
    // question would hide it). 取消 stays and the refusal is told then; 否 drops the row and
    // the program ends.
    void exitAsksAboutARefusalOnAHiddenPage() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, DiscountRate) VALUES "
                    "('06', '银卡', 0.9)");
        test::FixedRights rights;
        ScreenCatalogue cat;
        QPointer<admin::TSys_BanCiZLfrm> shifts;
        QPointer<members::THY_JiChuZLfrm> cards;
        cat.registerPage("actBanCi", [&shifts](QWidget* parent) -> QWidget* {
            return shifts = new admin::TSys_BanCiZLfrm(parent);
        });
        cat.registerPage("actHYJCZL", [&cards](QWidget* parent) -> QWidget* {
            return cards = new members::THY_JiChuZLfrm(parent);
        });
        for (const char* action : {"actBanCi", "actHYJCZL"})
            grant(cat.findByAction(action)->caption, "1");
        int exits = 0;
        TMain_frm w(cat, {{}, {}, {}, [&exits] { ++exits; }});
        w.FormCreate();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        PageTabs& tabs = *w.pages();

        w.runEntry(*cat.findByAction("actHYJCZL"));
        framework::DataGrid* cardGrid = cards->gridFor(cards->MainData);
        {
            ScriptedMessages boxes;
            QVERIFY(cards->MainData->locate("CardTypeCode", "06"));
            cardGrid->setFocus();
            cards->actEdit->trigger();
            const QModelIndex rate = cardGrid->model()->index(cards->MainData->currentRow(),
                                                              cardGrid->columnOf("DiscountRate"));
            QLineEdit* cell = test::typeIntoCell(cardGrid, rate, "1.5");
            QVERIFY(cell);
            QTest::keyClick(cell, Qt::Key_Return);
            QTRY_COMPARE(boxes.lastText(), QStringLiteral("请输入0-1之间的数值!"));
            QTRY_VERIFY(cardGrid->indexWidget(rate));
            // Another page in front: the grid closes its editor and keeps the refusal; the
            // row itself holds no change.
            w.runEntry(*cat.findByAction("actBanCi"));
            QTRY_VERIFY(!cards->isVisible());
            QVERIFY(!cardGrid->indexWidget(rate));
            QVERIFY(cardGrid->hasPendingRefusal());
        }

        // 是 to leaving, 取消 to the question: the box shows while the question is open (as a
        // modal box lets the events run) and records whatever opens over it.
        QStringList said, overQuestion;
        QStringList asked;
        QList<bool> answers; // to the question; none left: 取消
        bool asking = false;
        const MessageHandler previous = setMessageHandler([&](const MessageRequest& r) {
            said << r.text;
            if (asking)
                overQuestion << r.text;
            if (r.text == QStringLiteral("数据未保存,是否保存?")) {
                asked << tabs.tabText(tabs.currentIndex());
                asking = true;
                for (int i = 0; i < 5; ++i)
                    QTest::qWait(10);
                asking = false;
                if (answers.isEmpty())
                    return std::optional<bool>();
                return std::optional<bool>(answers.takeFirst());
            }
            return std::optional<bool>(r.question);
        });
        const auto restore = qScopeGuard([&previous] { setMessageHandler(previous); });
        w.toolbarAction("关闭")->trigger();
        QTRY_COMPARE(said.size(), 3);
        QCOMPARE(said, (QStringList{"确定要退出本系统吗？", "数据未保存,是否保存?",
                                    "请输入0-1之间的数值!"}));
        QVERIFY2(overQuestion.isEmpty(), qPrintable(overQuestion.join('|')));
        QCOMPARE(asked, QStringList{"会员字典"});
        QCOMPARE(exits, 0);

        // 否: the typed rate is dropped and the program ends.
        said.clear();
        answers << false;
        w.toolbarAction("关闭")->trigger();
        QCOMPARE(said, (QStringList{"确定要退出本系统吗？", "数据未保存,是否保存?"}));
        QCOMPARE(exits, 1);
        QVERIFY(!cardGrid->hasPendingRefusal());
        QTest::qWait(20);
        QCOMPARE(said.size(), 2); // nothing told after the answer
        QCOMPARE(
            db::scalar("SELECT DiscountRate FROM HY_CardType WHERE CardTypeCode = '06'").toDouble(),
            0.9);
    }

    void reminderPollFillsTheLists() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        db::execute(
            "INSERT INTO HY_RemindItem (Item_No, Item_Name, isStop) VALUES ('1', '设备检修', 'n')");
        db::execute("INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, isStop) "
                    "VALUES ('1', '2026-03-01 09:30', '每天', 'n')");
        db::execute("INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, isStop) "
                    "VALUES ('1', '2026-03-01 09:31', '每天', 'n')");
        db::execute("INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, isStop) "
                    "VALUES ('1', '2026-03-02 09:31', '永不', 'n')");
        // An earlier member reminder: at start each list shows the latest batch of its kind.
        db::execute("INSERT INTO HY_RemindLog (TypeID, CardCode, Item_No, TxDateTime, isChuLi) "
                    "VALUES ('2', 'C1', '1', '2026-03-02 08:00', 'n')");
        ScreenCatalogue cat;
        TMain_frm w(cat);
        w.FormCreate();
        QSignalSpy arrived(&w, &TMain_frm::remindersArrived);
        ReminderPanel& panel = *w.reminderPanel();
        QVERIFY(panel.isCollapsed());
        QCOMPARE(panel.everyone()->rowCount(), 0);
        QCOMPARE(panel.members()->footerText(), QString("行数：1"));

        const QDate day(2026, 3, 3);
        w.reminderTick(QDateTime(day, QTime(9, 29, 42))); // the minute of start
        w.reminderTick(QDateTime(day, QTime(9, 30, 0)));
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(arrived.at(0).at(0).toInt(), 1);
        QVERIFY(!panel.isCollapsed());
        QCOMPARE(panel.everyone()->stamp(), QString("2026-03-03 09:30"));
        QCOMPARE(panel.everyone()->footerText(), QString("行数：1"));
        // Only reminders for everyone: the member list shows the new minute's (empty) batch.
        QCOMPARE(panel.members()->stamp(), QString("2026-03-03 09:30"));
        QCOMPARE(panel.members()->footerText(), QString("行数：0"));

        // A minute without reminders changes nothing.
        panel.setCollapsed(true);
        w.reminderTick(QDateTime(day, QTime(9, 32, 0)));
        QCOMPARE(arrived.count(), 1);
        QVERIFY(panel.isCollapsed());

        // The handling buttons: one row, then all; rows already handled stay as they are.
        db::execute("UPDATE HY_RemindLog SET TxDateTime = '2026-03-03 09:31'");
        w.reminderTick(QDateTime(day, QTime(9, 33, 0)));
        panel.everyone()->load("2026-03-03 09:31");
        ReminderList& list = *panel.everyone();
        QCOMPARE(list.rowCount(), 1);
        db::execute("INSERT INTO HY_RemindLog (TypeID, Item_No, TxDateTime, isChuLi) VALUES "
                    "('1', '1', '2026-03-03 09:31', 'n')");
        db::execute("INSERT INTO HY_RemindLog (TypeID, Item_No, TxDateTime, isChuLi) VALUES "
                    "('1', '1', '2026-03-03 09:31', 'y')");
        list.reload();
        QCOMPARE(list.rowCount(), 3);
        list.setCurrentRow(0);
        list.singleButton()->click();
        QVERIFY(list.isHandled(0));
        QVERIFY(!list.isHandled(1));
        QCOMPARE(list.currentRow(), 0);
        list.allButton()->click();
        for (int r = 0; r < list.rowCount(); ++r)
            QVERIFY(list.isHandled(r));
        // The grid shows the list's columns, 是否处理 as a ticked box.
        QAbstractItemModel* model = list.grid()->model();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("提醒事项名称"));
        QCOMPARE(model->data(model->index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(panel.members()->grid()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("会员姓名"));
    }

    void recordNavigationMovesTheFocusedDataSet() {
        test::TestDatabase db;
        TPubDM dm;
        loginClerk(dm);
        dm.setLocalConfigValue("MainForm", "0");
        ScreenCatalogue cat;
        framework::DataGrid* grid = nullptr;
        QLineEdit* detailEdit = nullptr;
        framework::DataSet* detail = nullptr;
        // A page with a grid over shifts and an edit bound to a second dataset.
        cat.registerPage("actCWGZY", [&](QWidget* p) {
            auto* page = new QWidget(p);
            auto* master = new framework::DataSet(page, "master");
            master->setSql("SELECT BanCiCode FROM Sys_BanCi ORDER BY BanCiCode");
            master->open();
            detail = new framework::DataSet(page, "detail");
            detail->setSql("SELECT BanCiName FROM Sys_BanCi ORDER BY BanCiCode");
            detail->open();
            auto* layout = new QVBoxLayout(page);
            grid = new framework::DataGrid(master, page);
            detailEdit = new QLineEdit(page);
            framework::bindLineEdit(detailEdit, detail, "BanCiName");
            layout->addWidget(grid);
            layout->addWidget(detailEdit);
            return page;
        });
        TMain_frm w(cat, {{}, {}, [](const QString&) { return QString("1"); }, {}});
        w.FormCreate();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Nothing focused yet: nothing moves.
        w.recordNext();
        QVERIFY(!w.currentDataSet());

        w.runEntry(*cat.findByAction("actCWGZY"));
        grid->setFocus();
        QApplication::processEvents();
        framework::DataSet* master = grid->dataSet();
        QCOMPARE(master->rowCount(), 3);
        w.recordNext();
        QCOMPARE(w.currentDataSet(), master);
        QCOMPARE(master->currentRow(), 1);
        w.recordLast();
        QCOMPARE(master->currentRow(), 2);
        w.recordPrior();
        QCOMPARE(master->currentRow(), 1);
        w.recordFirst();
        QCOMPARE(master->currentRow(), 0);

        // The focus in a field bound to the second dataset moves that one.
        detailEdit->setFocus();
        QApplication::processEvents();
        w.recordLast();
        QCOMPARE(w.currentDataSet(), detail);
        QCOMPARE(detail->currentRow(), 2);
        QCOMPARE(master->currentRow(), 0);

        // A closed dataset moves nothing and is dropped.
        w.quickToolbar()->setFocus();
        detail->close();
        w.recordFirst();
        QVERIFY(!w.currentDataSet());
    }

    // A move of the main window's navigation whose implicit post or following query fails
    // is shown; nothing escapes the action.
    void failedNavigationIsShown() {
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QWidget window;
        auto* ds = new framework::DataSet(&window, "shifts");
        ds->setSql("SELECT * FROM Sys_BanCi ORDER BY BanCiCode");
        ds->setUpdateTable("Sys_BanCi", {"BanCiCode"});
        ds->open();
        auto* grid = new framework::DataGrid(ds, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->setFocus();
        QPointer<framework::DataSet> current;
        const QString taken = ds->text("BanCiCode");
        QVERIFY(ds->append());
        ds->setValue("BanCiCode", taken);
        QVERIFY(!moveCurrentDataSet(&window, current, kMovePrior));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QCOMPARE(ds->state(), framework::DataSetState::Insert);
        ds->cancel();

        ds->on(framework::DataSet::Event::AfterScroll,
               [](framework::DataSet&) { throw db::DbError("明细查询失败"); });
        QVERIFY(!moveCurrentDataSet(&window, current, kMoveLast));
        QCOMPARE(msgs.lastText(), QStringLiteral("明细查询失败"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
