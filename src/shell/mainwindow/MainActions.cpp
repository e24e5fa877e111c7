/*
 * Creates one QAction per catalogue entry and links each one back to its entry. The constructor
 * fills ordered_ in catalogue order and entries_ from action to entry. buildRibbon,
 * ApplyMenuRights and the lookups all walk ordered_ and reach entries through entries_. The object
 * keeps a reference to the catalogue, so the catalogue must stay alive for as long as the object
 * does.
 */
#include "shell/mainwindow/MainActions.h"

#include "framework/routines/SharedRoutines.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonIcons.h"

namespace vadu::shell {

MainActions::MainActions(const ScreenCatalogue& catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue) {
    const QStringList tabs = catalogue.tabs();
    for (const CatalogueEntry& e : catalogue.entries()) {
        auto* a = new QAction(e.text, this);
        a->setObjectName(e.action);
        // The icon's colour is that of the entry's tab, by its position in the catalogue's tab
        // list.
        a->setIcon(entryIcon(entryIconName(e.action), e.text, tabColour(int(tabs.indexOf(e.tab)))));
        a->setStatusTip(e.text);
        a->setToolTip(e.text);
        // At first only whether the screen is built counts; the user's rights are added later by
        // ApplyMenuRights.
        a->setEnabled(catalogue.isBuilt(e.action));
        // The lambda holds the entry by reference and emits that same entry when the action is
        // triggered.
        connect(a, &QAction::triggered, this, [this, &e] { emit triggered(e); });
        ordered_.push_back(a);
        entries_[a] = &e;
    }
}

void MainActions::buildRibbon(RibbonBar& ribbon) {
    // A group of more buttons than this shows small buttons stacked three to a column.
    constexpr int kLargeButtonsPerGroup = 7;
    const QStringList tabs = catalogue_.tabs();
    for (const QString& tab : tabs) {
        RibbonPage* page = ribbon.addTab(tab);
        const QColor colour = tabColour(int(tabs.indexOf(tab)));
        // The tab's groups in ribbon order, each with its entries.
        std::vector<std::pair<QString, std::vector<QAction*>>> groups;
        for (QAction* a : ordered_) {
            const CatalogueEntry& e = *entries_.at(a);
            if (e.tab != tab)
                continue;
            // Groups are runs of consecutive entries: groups A, A, B, A give three ribbon groups,
            // A, B and then a second A.
            if (groups.empty() || groups.back().first != e.group)
                groups.push_back({e.group, {}});
            groups.back().second.push_back(a);
        }
        for (const auto& [name, members] : groups) {
            RibbonGroup* group = page->addGroup(name);
            // Each drop-down menu is one button.
            int buttons = 0;
            QString lastMenu;
            for (QAction* a : members) {
                const QString& m = entries_.at(a)->menu;
                // An entry outside a menu counts as one button, and a run of entries with the same
                // menu counts once. Menus "", "X", "X", "", "Y" give 4 buttons.
                if (m.isEmpty() || m != lastMenu)
                    ++buttons;
                lastMenu = m;
            }
            // Only plain entries turn small; a drop-down is added the same way at any size.
            const bool small = buttons > kLargeButtonsPerGroup;
            QString menuName;
            QList<QAction*> menu;
            // Adds the collected run as one drop-down named after its menu, then empties it; with
            // an empty run it adds nothing.
            auto flushMenu = [&] {
                if (!menu.isEmpty())
                    group->addDropDownButton(
                        menuName, entryIcon(menuIconName(menuName), menuName, colour), menu);
                menu.clear();
            };
            for (QAction* a : members) {
                const CatalogueEntry& e = *entries_.at(a);
                // A change of menu name closes the previous run; entries with no menu set the name
                // to empty, so the next menu starts a fresh run.
                if (e.menu != menuName)
                    flushMenu();
                menuName = e.menu;
                if (!e.menu.isEmpty())
                    menu << a;
                else if (small)
                    group->addSmallButton(a);
                else
                    group->addLargeButton(a);
            }
            // The group's last run is still pending when its loop ends.
            flushMenu();
        }
    }
    ribbon.setCurrentIndex(0);
}

void MainActions::ApplyMenuRights(const std::function<QString(const QString&)>& rightsOf) {
    for (QAction* a : ordered_) {
        const CatalogueEntry& e = *entries_.at(a);
        // An exception from rightsOf stops the loop: the actions before it are already updated and
        // the rest keep their previous state.
        const QString rights = rightsOf(e.caption);
        a->setEnabled(catalogue_.isBuilt(e.action) && RightGranted(rights, 1));
    }
}

// The first action with that object name, or null when there is none.
QAction* MainActions::action(const QString& name) const {
    for (QAction* a : ordered_) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// Null for an action that was not made here.
const CatalogueEntry* MainActions::entryOf(const QAction* action) const {
    auto it = entries_.find(action);
    return it == entries_.end() ? nullptr : it->second;
}

} // namespace vadu::shell
