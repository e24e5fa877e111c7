/*
 * Drives the program's main window as a clerk would, for the walk's tests. The constructor gives
 * this machine its own local options row, builds the window with every right and with program
 * exits only counted, then shows and activates it. A page is opened by finding its caption's
 * catalogue entry and triggering that menu action; tabs are clicked, double-clicked or closed by
 * finding the caption's index in the page tabs. Each such step runs inside runOpeningModals and
 * then calls settle().
 */
#include "WalkShell.h"

#include "GridWalkParts.h"
#include "ModalRunner.h"

#include "db/Sql.h"
#include "framework/PubDM.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/MainActions.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/TMain_frm.h"

#include <QAction>
#include <QTabBar>
#include <QtTest>

namespace vadu::test::walk {

WalkShell::WalkShell() {
    // Gives this workstation an options row of its own (the walk's test row takes this
    // machine's name), with no start page, so that its settings boxes can be typed into.
    const QString machine = GetMachineName();
    if (TPubDM* dm = PubDM(); dm && !machine.isEmpty()) {
        // When this machine has no options row, the row with the smallest MC_NM is renamed to it,
        // so openLocalConfig below finds one.
        if (!db::scalar(QStringLiteral("SELECT 1 FROM Sys_LocalConfig WHERE MC_NM = :m"),
                        {{QStringLiteral("m"), machine}})
                 .isValid())
            db::execute(QStringLiteral("UPDATE Sys_LocalConfig SET MC_NM = :m WHERE MC_NM = "
                                       "(SELECT MIN(MC_NM) FROM Sys_LocalConfig)"),
                        {{QStringLiteral("m"), machine}});
        dm->openLocalConfig(machine);
        dm->setLocalConfigValue(QStringLiteral("MainForm"), QStringLiteral("0"));
    }
    shell::MainWindowServices services;
    // Twelve '1' characters: every action right is given to every page.
    services.rights = [](const QString&) { return QString(12, u'1'); };
    // Ending the program only bumps ends_, so the window and the test stay alive.
    services.exitProgram = [this] { ++ends_; };
    main_ = std::make_unique<shell::TMain_frm>(shell::ScreenCatalogue::instance(), services);
    main_->FormCreate();
    main_->resize(1280, 800);
    main_->show();
    activate(main_.get());
    settle();
}

WalkShell::~WalkShell() = default;

QWidget* WalkShell::open(const QString& caption) {
    const shell::CatalogueEntry* entry = shell::ScreenCatalogue::instance().findByCaption(caption);
    // Null when the caption is not in the catalogue or its action has no menu entry.
    QAction* action = entry ? main_->menuActions()->action(entry->action) : nullptr;
    if (!action)
        return nullptr;
    runOpeningModals([&] { action->trigger(); }, [](QDialog*) {});
    settle();
    // Looked up only after settle(), so null means the action opened no tab.
    const int index = main_->pages()->indexOfCaption(caption);
    return index < 0 ? nullptr : main_->pages()->pageAt(index);
}

bool WalkShell::clickTab(const QString& caption) {
    const int index = main_->pages()->indexOfCaption(caption);
    if (index < 0)
        return false;
    QTabBar* bar = main_->pages()->tabBar();
    // Clicks the centre of the tab's rectangle, where a mouse user would.
    runOpeningModals(
        [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); },
        [](QDialog*) {});
    settle();
    return true;
}

bool WalkShell::doubleClickTab(const QString& caption) {
    const int index = main_->pages()->indexOfCaption(caption);
    if (index < 0)
        return false;
    QTabBar* bar = main_->pages()->tabBar();
    runOpeningModals(
        [&] { QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); },
        [](QDialog*) {});
    settle();
    return true;
}

void WalkShell::closeTab(const QString& caption) {
    const int index = main_->pages()->indexOfCaption(caption);
    // An unknown caption closes nothing, but events are still settled.
    if (index >= 0)
        runOpeningModals([&] { main_->pages()->closeTab(index); }, [](QDialog*) {});
    settle();
}

} // namespace vadu::test::walk
