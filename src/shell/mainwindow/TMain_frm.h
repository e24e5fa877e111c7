#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/refusal/WriteRight.h"
#include "shell/ScreenCatalogue.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QTimer;
class QToolBar;

namespace vadu::shell {

class BackgroundView;
class Calculator;
class MainActions;
class MainStatusBar;
class PageTabs;
class ReminderPanel;
class ReminderPoller;
class RibbonBar;

// What the main window takes from its surroundings. Empty functions stand for the program's
// own (the program clock, WriteOperationLog, GetPopedomString, ending the application); tests
// replace them.
struct MainWindowServices {
    // The server's current time (the clock and the reminder poll).
    std::function<QDateTime()> now;
    // Appends an operation-log row of the logged-in user (name, action code).
    std::function<void(const QString&, const QString&)> writeLog;
    // The rights string of the logged-in user for a caption.
    std::function<QString(const QString&)> rights;
    // Ends the program (after "关闭" and Yes).
    std::function<void()> exitProgram;
};

// The program's main window: the ribbon over the tab pages and the background picture, the
// quick-access toolbar, the status bar, the reminder panel at the right and the clock and
// reminder timers. Its title bar has no close button; "关闭" on the toolbar leaves the program.
class TMain_frm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain_frm(const ScreenCatalogue& catalogue, MainWindowServices services = {},
                       QWidget* parent = nullptr);
    ~TMain_frm() override;

    // The creation steps: active ribbon tab, reminder lists, caption, operator, shift,
    // background and menu rights. Call once before showing the window; the early warnings
    // (when the workstation asks for them) and the start page open right after it is shown.
    void FormCreate();

    // Opens (or activates) the page of a catalogue entry; returns its page.
    QWidget* OpenPage(const CatalogueEntry& entry);
    // Runs the action of a ribbon entry as the operator's click does. The entry's right to
    // open is asked first, as stored now: an entry whose right was taken away since the
    // ribbon was set (the user or the role disabled, changed or deleted) is refused with
    // "没有此功能的操作权限!", and the ribbon's entries are set again by the rights as they
    // stand.
    void runEntry(const CatalogueEntry& entry);

    // Toolbar.
    void recordFirst();
    void recordPrior();
    void recordNext();
    void recordLast();
    void openLocalConfig();
    void openEarlyWarning();
    void lockScreen();
    // "关闭": asks "确定要退出本系统吗？"; on Yes asks about each page with work open
    // (TBasePage_frm::settleBeforeLeaving), then writes the logout row and ends the program.
    // A page whose save is refused, or where the clerk chose to stay, keeps the program open.
    // Returns whether the program is ending.
    bool ConfirmExit();

    // Timer ticks (the timers call these; tests call them with a time of their choice).
    void clockTick(const QDateTime& now);
    void reminderTick(const QDateTime& now);

    RibbonBar* ribbon() const { return ribbon_; }
    MainActions* menuActions() const { return actions_; }
    PageTabs* pages() const { return pages_; }
    BackgroundView* background() const { return background_; }
    MainStatusBar* statusPanels() const { return status_; }
    ReminderPanel* reminderPanel() const { return reminders_; }
    QToolBar* quickToolbar() const { return toolbar_; }
    QAction* toolbarAction(const QString& text) const;
    const QString& userId() const { return userId_; }
    framework::DataSet* currentDataSet() const { return currentDataSet_.data(); }

signals:
    // A poll found new reminders (after the lists were refreshed).
    void remindersArrived(int count);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildToolbar();
    void InitMainWindow();
    // The caption: the company name of the parameter row.
    void showCompanyName();
    void queueStartScreens();
    void openStartScreens();
    void openStartPage();
    // Enables the ribbon's entries by the rights as stored now (ApplyMenuRights); rights that
    // cannot be read grant nothing.
    void applyMenuRights();
    // Whether the entry may be opened by the rights as stored now; refuses (and sets the
    // ribbon again) when it may not.
    bool entryGrantedNow(const CatalogueEntry& entry);
    // `right`: what the dialog's writes ask (the right of the ribbon entry that opened it).
    void runDialog(const QString& key, const framework::WriteRight& right = {});
    void runShopSale();
    void runCalculator();
    void navigate(int step);
    // Asks each open page with work not saved, in tab order; false when one stays.
    bool settleOpenPages();

    const ScreenCatalogue& catalogue_;
    MainWindowServices services_;
    RibbonBar* ribbon_;
    MainActions* actions_;
    QToolBar* toolbar_;
    PageTabs* pages_;
    BackgroundView* background_;
    MainStatusBar* status_;
    ReminderPanel* reminders_;
    QTimer* tmr1_;
    QTimer* tmrTx_;
    ReminderPoller* poller_;
    Calculator* calculator_;
    // The dataset that the record navigation moves (CurrentDataSet).
    QPointer<framework::DataSet> currentDataSet_;
    bool clockAligned_ = false;
    bool exiting_ = false;
    bool startScreensPending_ = false;
    QString userId_;
    QString userName_;
};

} // namespace vadu::shell
