#pragma once

#include "framework/pages/CellEditDelegate.h"

namespace vadu::admin {

// The reminder time cell of the schedule grids: a full date and time typed in one go is taken
// whole, and whatever the cell then holds reaches the row as text, where the schedule's own
// check refuses a text that is no time with the reminder pages' words.
class ReminderTimeDelegate : public framework::CellEditDelegate {
public:
    using CellEditDelegate::CellEditDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace vadu::admin
