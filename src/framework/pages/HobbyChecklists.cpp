/*
 * Builds one checkable list per hobby group read from the database and keeps track of which
 * hobbies are ticked. rebuild() reads every group first, then each group's hobbies, ticks those
 * named in the given pairs and keeps the resulting ticks as loaded_. holdsOwnChange() and
 * dropOwnChange() compare against loaded_ and restore it. loading_ is set while the code itself
 * sets ticks, so only other tick changes emit hobbyToggled. editable_ gates the tab-bar menu and
 * setActiveChecked, and enables or disables each list.
 */
#include "framework/pages/HobbyChecklists.h"

#include "db/Sql.h"

#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QTabBar>

namespace vadu::framework {

HobbyChecklists::HobbyChecklists(QWidget* parent) : QTabWidget(parent) {
    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // This menu appears only while editable, and both of its actions work on the active list
    // alone.
    connect(tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!editable_)
            return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("全选"), this, [this] { setActiveChecked(true); });
        menu.addAction(QStringLiteral("全不选"), this, [this] { setActiveChecked(false); });
        menu.exec(tabBar()->mapToGlobal(pos));
    });
    // A right click on a list comes here from the list (a list that cannot be changed is
    // disabled and passes it on as well); a right click on the tabs stays with the tab bar.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // There is no menu when no list is current or no page menu was set; the unique_ptr frees
        // the menu once exec returns.
        if (const std::unique_ptr<QMenu> menu = activeListMenu())
            menu->exec(mapToGlobal(pos));
    });
}

std::unique_ptr<QMenu> HobbyChecklists::activeListMenu() {
    auto* list = qobject_cast<QListWidget*>(currentWidget());
    // currentWidget() is null when there are no tabs, so the cast fails and nothing is asked of
    // the page.
    if (!list || !listMenu_)
        return nullptr;
    return listMenu_(list, tabText(currentIndex()));
}

void HobbyChecklists::rebuild(const std::vector<std::pair<QString, QString>>& checked) {
    // Set before the old tabs go and the new items are built, so that ticks placed here emit no
    // hobbyToggled.
    loading_ = true;
    // removeTab does not free the page, so each page is deleted here; index 0 is taken each time
    // because the remaining tabs shift down.
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
    // Each key is the group code joined to the hobby code by a separator, so the pair ("A", "01")
    // ticks hobby 01 only in group A and not a hobby with the same code in group B.
    QSet<QString> on;
    for (const auto& [type, code] : checked)
        on.insert(type + QLatin1Char('\x07') + code);
    db::Sql groups(
        QStringLiteral("SELECT AiHaoTypeCode, AiHaoTypeName FROM Sys_AiHaoType "
                       "WHERE isStop = 'n' ORDER BY OrderID NULLS FIRST, AiHaoTypeCode"));
    groups.exec();
    // Read the groups first: a second query on the connection ends a result still being read.
    std::vector<std::pair<QString, QString>> groupRows;
    while (groups.next())
        groupRows.emplace_back(groups.value(0).toString(), groups.value(1).toString());
    for (const auto& [type, groupName] : groupRows) {
        auto* list = new QListWidget(this);
        list->setFlow(QListView::LeftToRight);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setGridSize(QSize(150, 24));
        list->setObjectName(QStringLiteral("ckLst") + type);
        // checkedHobbies and dropOwnChange read this property back to form the (type, code) pairs.
        list->setProperty("hobbyType", type);
        db::Sql hobbies(QStringLiteral("SELECT AiHaoCode, AiHaoName FROM Sys_AiHao "
                                       "WHERE AiHaoTypeCode = :t AND COALESCE(isStop, 'n') = 'n' "
                                       "ORDER BY OrderID NULLS FIRST, AiHaoCode"));
        hobbies.bind(QStringLiteral("t"), type).exec();
        while (hobbies.next()) {
            const QString code = hobbies.value(0).toString();
            auto* item = new QListWidgetItem(hobbies.value(1).toString(), list);
            item->setData(Qt::UserRole, code);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(on.contains(type + QLatin1Char('\x07') + code) ? Qt::Checked
                                                                               : Qt::Unchecked);
        }
        // setActiveChecked does not set loading_, so its ticks emit this signal like the
        // operator's clicks.
        connect(list, &QListWidget::itemChanged, this, [this] {
            if (!loading_)
                emit hobbyToggled();
        });
        addTab(list, groupName);
        setTabToolTip(count() - 1, type);
        // A new list takes the stored editable_, so a rebuild keeps the state set earlier by
        // setEditable.
        list->setEnabled(editable_);
    }
    if (count() > 0)
        setCurrentIndex(0);
    // The ticks are read back from the lists rather than copied from `checked`, so pairs whose
    // hobby is not shown (stopped or unknown) are dropped and are not reported later as a change.
    loaded_ = checkedHobbies();
    loading_ = false;
}

bool HobbyChecklists::holdsOwnChange() const {
    // The comparison depends on order, but both sides come from checkedHobbies in tab and item
    // order, so the same ticks compare equal.
    return checkedHobbies() != loaded_;
}

void HobbyChecklists::dropOwnChange() {
    QSet<QString> on;
    for (const auto& [type, code] : loaded_)
        on.insert(type + QLatin1Char('\x07') + code);
    // The lists are left as rebuild made them; only the ticks are set back to loaded_, without
    // signalling.
    loading_ = true;
    for (int t = 0; t < count(); ++t) {
        // The cast relies on every tab being a list added by rebuild.
        auto* list = static_cast<QListWidget*>(widget(t));
        const QString type = list->property("hobbyType").toString();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const bool checked =
                on.contains(type + QLatin1Char('\x07') + item->data(Qt::UserRole).toString());
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    loading_ = false;
}

std::vector<std::pair<QString, QString>> HobbyChecklists::checkedHobbies() const {
    std::vector<std::pair<QString, QString>> result;
    for (int t = 0; t < count(); ++t) {
        const auto* list = static_cast<const QListWidget*>(widget(t));
        const QString type = list->property("hobbyType").toString();
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                result.emplace_back(type, list->item(i)->data(Qt::UserRole).toString());
        }
    }
    return result;
}

void HobbyChecklists::setActiveChecked(bool checked) {
    auto* list = qobject_cast<QListWidget*>(currentWidget());
    if (!list || !editable_)
        return;
    // Each item whose state changes emits itemChanged, and from there hobbyToggled.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void HobbyChecklists::setEditable(bool editable) {
    // Kept so that lists built by a later rebuild take the same state.
    editable_ = editable;
    for (int t = 0; t < count(); ++t)
        widget(t)->setEnabled(editable);
}

} // namespace vadu::framework
