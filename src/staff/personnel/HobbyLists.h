#pragma once

#include <QTabWidget>
#include <utility>
#include <vector>

namespace vadu::staff {

// The hobby check lists of the staff record: one sub-tab per hobby group that is not stopped,
// in OrderID order, each listing the group's hobbies that are not stopped in four columns;
// right-clicking the tabs offers "全选" and "全不选" for the active list.
class HobbyLists : public QTabWidget {
    Q_OBJECT

public:
    explicit HobbyLists(QWidget* parent = nullptr);

    // Rebuilds the groups and lists with the hobbies checked that `checked` holds
    // ((AiHaoTypeCode, AiHaoCode) pairs). The first sub-tab becomes active.
    void rebuild(const std::vector<std::pair<QString, QString>>& checked);
    // The checked hobbies of every group.
    std::vector<std::pair<QString, QString>> checkedHobbies() const;
    // Checks or clears every hobby of the active list.
    void setActiveChecked(bool checked);
    // Whether the lists can be changed (only while the record is being edited).
    void setEditable(bool editable);

signals:
    // The operator checked or cleared a hobby.
    void hobbyToggled();

private:
    bool editable_ = false;
    bool loading_ = false;
};

} // namespace vadu::staff
