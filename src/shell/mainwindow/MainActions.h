#pragma once

#include "shell/ScreenCatalogue.h"

#include <QAction>
#include <QObject>
#include <functional>
#include <map>

namespace vadu::shell {

class RibbonBar;

// The actions of the main window's menu (actlstMain): one per catalogue entry, named after
// the entry's action, placed on the ribbon tab by tab, group by group. An action is enabled
// when its screen is built and the user's rights string for its caption starts with '1'.
class MainActions : public QObject {
    Q_OBJECT
public:
    MainActions(const ScreenCatalogue& catalogue, QObject* parent = nullptr);

    // Puts every action on the ribbon (tabs, groups, large and drop-down buttons).
    void buildRibbon(RibbonBar& ribbon);
    // Asks `rightsOf(caption)` once per action and enables the action when the answer starts
    // with '1' (and its screen is built); disabled actions stay visible, greyed.
    void ApplyMenuRights(const std::function<QString(const QString&)>& rightsOf);

    QAction* action(const QString& name) const;
    const std::vector<QAction*>& actions() const { return ordered_; }
    const CatalogueEntry* entryOf(const QAction* action) const;

signals:
    // The operator chose an entry.
    void triggered(const CatalogueEntry& entry);

private:
    const ScreenCatalogue& catalogue_;
    std::vector<QAction*> ordered_;
    std::map<const QAction*, const CatalogueEntry*> entries_;
};

} // namespace vadu::shell
