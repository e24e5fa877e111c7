/*
 * Opens each reminder time cell in a MomentEdit; everything else comes from CellEditDelegate.
 */
#include "admin/reminders/ReminderTimeDelegate.h"

#include "framework/pickers/DateTimeMaskEdit.h"

namespace vadu::admin {

QWidget* ReminderTimeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
    return new framework::MomentEdit(parent);
}

} // namespace vadu::admin
