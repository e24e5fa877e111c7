/*
 * Runs the main window: the ribbon and the quick-access toolbar on top, the tab pages over the
 * background picture with the reminder panel beside them, and the status bar. It opens catalogue
 * entries after a fresh rights check and drives two timers, one for the clock and one each second
 * for the keyboard state and the reminders. The constructor fills every empty service with a
 * default, so later code calls services_ without checks. It only builds the window; FormCreate
 * must then be called to load data and start both timers. The start screens open from a queued
 * call once the window is shown. exiting_ makes exit confirmation happen once and stops the clock
 * from rearming.
 */
#include "shell/mainwindow/TMain_frm.h"

#include "db/DbError.h"
#include "db/ProgramFolder.h"
#include "db/Sql.h"
#include "db/UserSet.h"
#include "framework/BackgroundRead.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/PubDM.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "shell/lock/TLockScreen_frm.h"
#include "shell/mainwindow/BackgroundView.h"
#include "shell/mainwindow/KeyboardState.h"
#include "shell/mainwindow/MainActions.h"
#include "shell/mainwindow/MainStatusBar.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/RecordNavigation.h"
#include "shell/mainwindow/ShopSale.h"
#include "shell/reminders/ReminderPanel.h"
#include "shell/reminders/ReminderPoller.h"
#include "shell/reminders/ReminderPopup.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonIcons.h"
#include "shell/tools/Calculator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

namespace vadu::shell {

namespace {

// Empty when the data module is absent, as well as for a missing field.
QString loginValue(const char* field) {
    return PubDM() ? PubDM()->qryLogin().value(QString::fromLatin1(field)).toString() : QString();
}

} // namespace

TMain_frm::TMain_frm(const ScreenCatalogue& catalogue, MainWindowServices services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint),
      catalogue_(catalogue), services_(std::move(services)) {
    setObjectName("TMain_frm");
    setMinimumSize(1025, 768);
    // The id is trimmed and used for the lock screen; the name is shown as it is in the operator
    // panel.
    userId_ = loginValue("SU_ID").trimmed();
    userName_ = loginValue("SU_NM");
    // Each missing service gets its default here, so every service call below may assume a
    // callable.
    if (!services_.now)
        services_.now = [] { return Clock::now(); };
    if (!services_.writeLog) {
        services_.writeLog = [](const QString& name, const QString& code) {
            WriteOperationLog(name, code);
        };
    }
    if (!services_.rights)
        services_.rights = [](const QString& caption) { return GetPopedomString(caption); };
    if (!services_.exitProgram)
        services_.exitProgram = [] { QApplication::quit(); };
    // The caption is the company name, also right after 系统参数 saves a new one.
    if (TPubDM* dm = PubDM())
        dm->whenParameterReloaded(this, [this] { showCompanyName(); });

    // Ribbon and quick-access toolbar on top.
    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(0);
    ribbon_ = new RibbonBar(top);
    ribbon_->setObjectName("dxRibbon");
    actions_ = new MainActions(catalogue_, this);
    actions_->buildRibbon(*ribbon_);
    // The ribbon's actions are added to the window too, so it knows them as its own actions.
    addActions(QList<QAction*>(actions_->actions().begin(), actions_->actions().end()));
    // Every ribbon action goes through runEntry, which checks the rights again before opening
    // anything.
    connect(actions_, &MainActions::triggered, this, &TMain_frm::runEntry);
    topColumn->addWidget(ribbon_);
    toolbar_ = new QToolBar(QStringLiteral("工具栏"), top);
    toolbar_->setObjectName("dxBarMngGJL");
    buildToolbar();
    topColumn->addWidget(toolbar_);
    // The ribbon and toolbar container sits above the central widget as the menu widget.
    setMenuWidget(top);

    // Tab pages over the background, the reminder panel at the right edge.
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    background_ = new BackgroundView(central);
    auto* pagesLayout = new QVBoxLayout(background_);
    pagesLayout->setContentsMargins(0, 2, 0, 0);
    // The tabs lie inside the background widget; PageTabs hides itself when it has no tab, so the
    // picture shows through.
    pages_ = new PageTabs(background_);
    pagesLayout->addWidget(pages_);
    row->addWidget(background_, 1);
    reminders_ = new ReminderPanel(central);
    row->addWidget(reminders_);
    setCentralWidget(central);

    status_ = new MainStatusBar(this);
    setStatusBar(status_);

    // The poller has no parent and is deleted in the destructor.
    poller_ = new ReminderPoller;
    calculator_ = new Calculator(this);
    tmr1_ = new QTimer(this);
    tmr1_->setObjectName("tmr1");
    // Single-shot: each clockTick restarts it with an interval worked out from the current time,
    // so the clock follows the minute instead of a fixed period.
    tmr1_->setSingleShot(true);
    tmr1_->setTimerType(Qt::PreciseTimer);
    connect(tmr1_, &QTimer::timeout, this, [this] { clockTick(services_.now()); });
    tmrTx_ = new QTimer(this);
    tmrTx_->setObjectName("tmrTx");
    // Repeats every second but is started only in FormCreate.
    tmrTx_->setInterval(1000);
    tmrTx_->setTimerType(Qt::PreciseTimer);
    connect(tmrTx_, &QTimer::timeout, this, [this] { reminderTick(services_.now()); });
}

TMain_frm::~TMain_frm() {
    delete poller_;
}

void TMain_frm::buildToolbar() {
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->setStyleSheet(
        "QToolBar#dxBarMngGJL { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
        "#eef4fb, stop:1 #d5e3f4); border-bottom: 1px solid #8db2e3; spacing: 2px; }"
        "QToolBar#dxBarMngGJL QToolButton { color: #1e395b; padding: 2px 6px; border: 1px solid "
        "transparent; border-radius: 2px; }"
        "QToolBar#dxBarMngGJL QToolButton:hover { border-color: #f0c25d; background: #fff1c5; }");
    // A button with no slot is 关闭, which goes through ConfirmExit.
    struct Button {
        const char* text;
        ToolIcon icon;
        void (TMain_frm::*slot)();
    };
    const Button buttons[] = {
        {"行首", ToolIcon::First, &TMain_frm::recordFirst},
        {"上条", ToolIcon::Previous, &TMain_frm::recordPrior},
        {"下条", ToolIcon::Next, &TMain_frm::recordNext},
        {"行末", ToolIcon::Last, &TMain_frm::recordLast},
        {"本机参数", ToolIcon::Settings, &TMain_frm::openLocalConfig},
        {"系统预警", ToolIcon::Warning, &TMain_frm::openEarlyWarning},
        {"锁屏", ToolIcon::Lock, &TMain_frm::lockScreen},
        {"关闭", ToolIcon::Close, nullptr},
    };
    for (const Button& b : buttons) {
        QAction* a = toolbar_->addAction(toolIcon(b.icon), QString::fromUtf8(b.text));
        a->setStatusTip(a->text());
        if (b.slot)
            connect(a, &QAction::triggered, this, b.slot);
        else
            connect(a, &QAction::triggered, this, [this] { ConfirmExit(); });
        // Separators follow 行末 and 系统预警, so the row splits into record navigation, settings and
        // warnings, then lock and close.
        if (b.icon == ToolIcon::Last || b.icon == ToolIcon::Warning)
            toolbar_->addSeparator();
    }
    // The toolbar is outside the Tab chain: 本机参数 has a key of its own, the desktop's usual
    // key for an application's settings; 锁屏 has one too (Ctrl+Shift as 本机参数, L for lock)
    // and is also reached by Tab, so that a desk is locked without the mouse.
    const auto giveKey = [](QAction* action, const QKeySequence& key) {
        action->setShortcut(key);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
            action->text(), action->shortcut().toString(QKeySequence::NativeText)));
    };
    // The actions are found by their text, so these texts must match the table above exactly.
    QAction* localConfig = toolbarAction(QStringLiteral("本机参数"));
    giveKey(localConfig, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma));
    QAction* lock = toolbarAction(QStringLiteral("锁屏"));
    giveKey(lock, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    // The lock button takes focus by Tab but not by click.
    if (QWidget* lockButton = toolbar_->widgetForAction(lock))
        lockButton->setFocusPolicy(Qt::TabFocus);
    // The dialogs of these two buttons belong to the administration screens.
    localConfig->setEnabled(bool(catalogue_.dialogFactory(QLatin1String(kLocalConfigDialog))));
    toolbarAction(QStringLiteral("系统预警"))
        ->setEnabled(bool(catalogue_.dialogFactory(QLatin1String(kEarlyWarningDialog))));
}

// The first toolbar action with that text, or null when there is none.
QAction* TMain_frm::toolbarAction(const QString& text) const {
    for (QAction* a : toolbar_->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Order matters: the reminders and the window state come first, then the first clock tick starts
// tmr1_, and only then do the reminder ticks begin.
void TMain_frm::FormCreate() {
    ribbon_->setCurrentTab(QStringLiteral("健身中心"));
    try {
        // A failed reminder load is shown and start-up goes on without it.
        reminders_->loadLatest();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    InitMainWindow();
    status_->setPanelText(7, keyboardStateText());
    clockTick(services_.now());
    tmrTx_->start();
}

void TMain_frm::showCompanyName() {
    if (PubDM())
        setWindowTitle(PubDM()->qryParameter().value(QStringLiteral("cm_name")).toString());
}

void TMain_frm::InitMainWindow() {
    showCompanyName();
    status_->setPanelText(3, userName_);
    // 全班 stays when no shift code is saved, the code has no row, or the read fails.
    QString shiftName = QStringLiteral("全班");
    try {
        const QString code = db::userset::banCiCode();
        if (!code.isEmpty()) {
            const auto row =
                db::firstRow(QStringLiteral("SELECT BanCiName FROM Sys_BanCi WHERE BanCiCode = :c"),
                             {{"c", code}});
            if (row)
                shiftName = row->value(QStringLiteral("BanCiName")).toString();
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    status_->setPanelText(2, shiftName);
    // A missing or unreadable picture leaves the gradient background.
    background_->loadPicture(programPath(QStringLiteral("TooL/系统底图.jpg")));
    applyMenuRights();
    // The early warnings and the start page may put up modal boxes (a start page that cannot
    // work out the business date): they open once the window is shown and the event loop runs,
    // never from inside the window's own show.
    startScreensPending_ = true;
    // An already visible window gets no new show event to pick up the flag, so the screens are
    // queued here.
    if (isVisible())
        queueStartScreens();
}

void TMain_frm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window takes the activation once it is on the screen: a window manager would give
    // it, a desk without one (a kiosk X session) would leave no window active and no key
    // answering until a click. Queued before the start screens, which take it for their boxes
    // and give it back.
    if (!event->spontaneous()) {
        // Queued so that activation happens after the show has finished.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow())
                activateWindow();
        });
    }
    // Covers InitMainWindow having run before the window was shown.
    if (startScreensPending_)
        queueStartScreens();
}

void TMain_frm::queueStartScreens() {
    // The flag is cleared first, so a later show event does not queue the screens a second time.
    startScreensPending_ = false;
    QTimer::singleShot(0, this, &TMain_frm::openStartScreens);
}

void TMain_frm::openStartScreens() {
    // Checked again after the early-warning dialog, since the program's end may have been asked
    // for while it was open.
    if (ProgramEndRequested())
        return;
    // Only the exact text "y" turns the early warnings on.
    if (PubDM() &&
        PubDM()->qrySys_LocalConfig().value(QStringLiteral("isOpenEarlyWarning")).toString() ==
            QLatin1String("y"))
        runDialog(QLatin1String(kEarlyWarningDialog));
    if (!ProgramEndRequested())
        openStartPage();
}

void TMain_frm::openStartPage() {
    if (!PubDM())
        return;
    const QString mainForm =
        PubDM()->qrySys_LocalConfig().value(QStringLiteral("MainForm")).toString().trimmed();
    // MainForm "1", "2" or "3" picks the start page; "2" opens actCDKD, and any other value opens
    // none.
    const char* action = nullptr;
    if (mainForm == QLatin1String("1"))
        action = "actSPKD";
    else if (mainForm == QLatin1String("2"))
        action = "actCDKD";
    else if (mainForm == QLatin1String("3"))
        action = "actKRRC";
    if (!action)
        return;
    // The start page opens whatever the user's menu rights for it.
    if (const CatalogueEntry* e = catalogue_.findByAction(QLatin1String(action)))
        OpenPage(*e);
}

// Null when the entry has no page factory or the page could not be made; an error is shown, and
// the empty tab sheet that PageTabs added stays.
QWidget* TMain_frm::OpenPage(const CatalogueEntry& entry) {
    const PageFactory factory = catalogue_.pageFactory(entry.action);
    if (!factory)
        return nullptr;
    try {
        // The factory is captured by reference, which holds because PageTabs calls create before
        // OpenPage returns.
        return pages_->OpenPage(entry.caption, tabImage(entry.imageIndex),
                                [&factory](QWidget* sheet) { return factory(sheet); });
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromUtf8(e.what()));
    }
    return nullptr;
}

void TMain_frm::applyMenuRights() {
    try {
        // If the rights cannot be read partway, a second pass with empty rights disables every
        // action, so no action keeps a stale grant.
        actions_->ApplyMenuRights(services_.rights);
    } catch (const db::DbError& e) {
        // Rights that cannot be read grant nothing.
        actions_->ApplyMenuRights([](const QString&) { return QString(); });
        framework::showDatabaseError(e);
    }
}

bool TMain_frm::entryGrantedNow(const CatalogueEntry& entry) {
    try {
        // The rights are read afresh at each click, because they may have changed since the ribbon
        // was last set.
        if (RightGranted(services_.rights(entry.caption), 1))
            return true;
    } catch (const db::DbError& e) {
        // Rights that cannot be read grant nothing.
        framework::showDatabaseError(e);
        return false;
    }
    // A refusal shows the no-right text and does not open the entry.
    ShowInfoMsg(noRightText());
    // The rights changed since the ribbon was last set: it follows them now.
    applyMenuRights();
    return false;
}

void TMain_frm::runEntry(const CatalogueEntry& entry) {
    if (!entryGrantedNow(entry))
        return;
    switch (entry.kind) {
    case EntryKind::Page:
        OpenPage(entry);
        break;
    case EntryKind::Dialog:
        // A dialog entry passes a write right built from its caption; runDialog gives it only to
        // TBaseDialog_frm dialogs, and only when it is named.
        runDialog(entry.action, framework::WriteRight::toOpen(entry.caption));
        break;
    case EntryKind::ShopSale:
        runShopSale();
        break;
    case EntryKind::Program:
        runCalculator();
        break;
    }
}

void TMain_frm::runDialog(const QString& key, const framework::WriteRight& right) {
    const DialogFactory factory = catalogue_.dialogFactory(key);
    if (!factory)
        return;
    try {
        // The unique_ptr deletes the dialog when exec returns or an exception leaves; a null
        // dialog is skipped.
        std::unique_ptr<QDialog> dialog(factory(this));
        if (auto* writer = qobject_cast<TBaseDialog_frm*>(dialog.get()); writer && right.named())
            writer->setWriteRight(right);
        if (dialog)
            dialog->exec();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

void TMain_frm::runShopSale() {
    const ShopSaleRunner runner = catalogue_.shopSaleRunner();
    if (!runner)
        return;
    try {
        // The runner's voucher code decides the cleanup: an unpaid shop-sale bill is discarded,
        // and an empty code leaves everything as it is.
        discardUnpaidShopSale(runner(this));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TMain_frm::runCalculator() {
    // Only a missing program is reported; any other launch result passes silently.
    if (calculator_->launch() == Calculator::Result::NotFound)
        ShowAlertMsg(QStringLiteral("找不到计算器程序!"));
}

void TMain_frm::navigate(int step) {
    // currentDataSet_ is kept between clicks, so the last bound dataset stays the target while the
    // focus is on the toolbar.
    moveCurrentDataSet(this, currentDataSet_, step);
}
void TMain_frm::recordFirst() {
    navigate(kMoveFirst);
}
void TMain_frm::recordPrior() {
    navigate(kMovePrior);
}
void TMain_frm::recordNext() {
    navigate(kMoveNext);
}
void TMain_frm::recordLast() {
    navigate(kMoveLast);
}

void TMain_frm::openLocalConfig() {
    runDialog(QLatin1String(kLocalConfigDialog));
}
void TMain_frm::openEarlyWarning() {
    runDialog(QLatin1String(kEarlyWarningDialog));
}

void TMain_frm::lockScreen() {
    // Modal: the window waits until the lock screen closes.
    TLockScreen_frm lock(userId_, this);
    lock.exec();
}

bool TMain_frm::ConfirmExit() {
    // Once exit is confirmed, any later call, such as a close of the window, passes without asking
    // again.
    if (exiting_)
        return true;
    if (!ConfirmMsg(QStringLiteral("确定要退出本系统吗？")))
        return false;
    // Unsaved pages are settled before anything is logged; a page that refuses stops the exit.
    if (!settleOpenPages())
        return false;
    try {
        // A failure to write the log is shown, and the program still ends.
        services_.writeLog(QStringLiteral("用户退出"), QStringLiteral("2"));
    } catch (const db::DbError& e) {
        // The program ends all the same.
        framework::showDatabaseError(e);
    }
    exiting_ = true;
    // Both timers stop, and clockTick checks exiting_ too, so a tick already queued does not rearm
    // the clock.
    tmr1_->stop();
    tmrTx_->stop();
    services_.exitProgram();
    return true;
}

bool TMain_frm::settleOpenPages() {
    // Pages are asked in tab order and the loop stops at the first refusal; pages already settled
    // stay settled.
    for (int i = 0; i < pages_->count(); ++i) {
        auto* page = qobject_cast<framework::TBasePage_frm*>(pages_->pageAt(i));
        if (!page || !page->hasUnsavedWork())
            continue;
        // The clerk sees the page the question is about.
        pages_->setCurrentIndex(i);
        if (!page->settleBeforeLeaving())
            return false;
    }
    return true;
}

void TMain_frm::closeEvent(QCloseEvent* event) {
    // The title-bar close and the system close go through the same confirmation; an ignored event
    // keeps the window open.
    if (ConfirmExit())
        event->accept();
    else
        event->ignore();
}

bool TMain_frm::event(QEvent* event) {
    // Status tips go to the hint panel and are consumed here, so QMainWindow does not handle them
    // itself.
    if (event->type() == QEvent::StatusTip) {
        status_->setHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMain_frm::clockTick(const QDateTime& now) {
    status_->showTime(now);
    // The clock counts as aligned from the first tick that falls on second 0, and stays so: a tick
    // at 10:15:37 is not aligned, one at 10:16:00 is.
    if (!clockAligned_ && now.time().second() == 0)
        clockAligned_ = true;
    // After exit the clock is not rearmed.
    if (!exiting_)
        tmr1_->start(clockIntervalMs(now.time(), clockAligned_));
}

void TMain_frm::reminderTick(const QDateTime& now) {
    // The keyboard panel is refreshed on every tick of this one-second timer.
    status_->setPanelText(7, keyboardStateText());
    // Kept for the whole tick, through the poll and the panel update.
    const BackgroundRead background;
    std::optional<int> count;
    try {
        // A failed poll is shown and ends this tick; the timer keeps running, so a lasting failure
        // is reported on each second.
        count = poller_->tick(now);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // No result, or a count of zero, means there is nothing to announce.
    if (!count || *count <= 0)
        return;
    playReminderSound();
    auto* popup = new ReminderPopup(*count);
    popup->popUp();
    try {
        reminders_->showBatch(poller_->lastStamp());
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    // A collapsed panel opens, so the new batch can be seen.
    if (reminders_->isCollapsed())
        reminders_->setCollapsed(false);
    // The signal comes after the sound, the popup and the panel update.
    emit remindersArrived(*count);
}

} // namespace vadu::shell
