#pragma once

#include "framework/dataset/UnsavedWork.h"

#include <QTabWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QListWidget;
class QMenu;

namespace vadu::framework {

// The hobby check lists of a member or staff record: one sub-tab per hobby group that is not
// stopped, in OrderID order, captioned with the group's name and hinting its code, each a
// list named "ckLst" + the group code of the group's hobbies that are not stopped in four
// columns (the hobby's name, its code under Qt::UserRole). While the lists can be changed,
// right-clicking the tabs offers "全选" and "全不选" for the active list; right-clicking a list
// shows the menu its page gives (setListMenu), also while the list cannot be changed.
// A tick changed since the last rebuild is work of the page (its save stores the ticks).
class HobbyChecklists : public QTabWidget, public OwnPendingChange {
    Q_OBJECT

public:
    explicit HobbyChecklists(QWidget* parent = nullptr);

    // Rebuilds the groups and lists with the hobbies checked that `checked` holds
    // ((AiHaoTypeCode, AiHaoCode) pairs). The first sub-tab becomes active.
    void rebuild(const std::vector<std::pair<QString, QString>>& checked);
    // The checked hobbies of every group, group by group in tab order.
    std::vector<std::pair<QString, QString>> checkedHobbies() const;
    // Checks or clears every hobby of the active list.
    void setActiveChecked(bool checked);
    // Whether the lists can be changed; a list that cannot is shown disabled.
    void setEditable(bool editable);
    // The menu of a right click on a list: (the list, its group's name) -> the menu, or
    // nullptr for none.
    using ListMenu =
        std::function<std::unique_ptr<QMenu>(QListWidget* list, const QString& groupName)>;
    void setListMenu(ListMenu menu) { listMenu_ = std::move(menu); }
    // The menu a right click on the active list shows (nullptr when none).
    std::unique_ptr<QMenu> activeListMenu();

    bool holdsOwnChange() const override;
    void dropOwnChange() override;

signals:
    // The operator checked or cleared a hobby.
    void hobbyToggled();

private:
    bool editable_ = false;
    bool loading_ = false;
    std::vector<std::pair<QString, QString>> loaded_; // the ticks shown by the last rebuild
    ListMenu listMenu_;
};

} // namespace vadu::framework
