#include "shell/mainwindow/MainActions.h"

#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonIcons.h"

namespace vadu::shell {

MainActions::MainActions(const ScreenCatalogue& catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue) {
    const QStringList tabs = catalogue.tabs();
    for (const CatalogueEntry& e : catalogue.entries()) {
        auto* a = new QAction(e.text, this);
        a->setObjectName(e.action);
        a->setIcon(glyphTile(e.text.left(1), tabColour(int(tabs.indexOf(e.tab)))));
        a->setStatusTip(e.text);
        a->setToolTip(e.text);
        a->setEnabled(catalogue.isBuilt(e.action));
        connect(a, &QAction::triggered, this, [this, &e] { emit triggered(e); });
        ordered_.push_back(a);
        entries_[a] = &e;
    }
}

void MainActions::buildRibbon(RibbonBar& ribbon) {
    const QStringList tabs = catalogue_.tabs();
    for (const QString& tab : tabs) {
        RibbonPage* page = ribbon.addTab(tab);
        RibbonGroup* group = nullptr;
        QString groupName, menuName;
        QList<QAction*> menu;
        auto flushMenu = [&] {
            if (!menu.isEmpty()) {
                group->addDropDownButton(
                    menuName, glyphTile(menuName.left(1), tabColour(int(tabs.indexOf(tab)))), menu);
                menu.clear();
            }
        };
        for (QAction* a : ordered_) {
            const CatalogueEntry& e = *entries_.at(a);
            if (e.tab != tab)
                continue;
            if (!group || e.group != groupName) {
                if (group)
                    flushMenu();
                group = page->addGroup(e.group);
                groupName = e.group;
            }
            if (e.menu != menuName)
                flushMenu();
            menuName = e.menu;
            if (e.menu.isEmpty())
                group->addLargeButton(a);
            else
                menu << a;
        }
        if (group)
            flushMenu();
    }
    ribbon.setCurrentIndex(0);
}

void MainActions::ApplyMenuRights(const std::function<QString(const QString&)>& rightsOf) {
    for (QAction* a : ordered_) {
        const CatalogueEntry& e = *entries_.at(a);
        const QString rights = rightsOf(e.caption);
        a->setEnabled(catalogue_.isBuilt(e.action) && rights.startsWith(QLatin1Char('1')));
    }
}

QAction* MainActions::action(const QString& name) const {
    for (QAction* a : ordered_) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

const CatalogueEntry* MainActions::entryOf(const QAction* action) const {
    auto it = entries_.find(action);
    return it == entries_.end() ? nullptr : it->second;
}

} // namespace vadu::shell
