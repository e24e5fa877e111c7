/*
 * Enables DateFilter's date edit only while its tick box is ticked.
 */
#include "framework/pages/TickDateEdit.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QCheckBox>

namespace vadu::framework {

TickDateEdit::TickDateEdit(QWidget* parent) : DateFilter(QString(), parent) {
    dateEdit()->setEnabled(false);
    connect(checkBox(), &QCheckBox::toggled, dateEdit(), &QWidget::setEnabled);
    // Focus set on the picker goes to the date edit.
    setFocusProxy(dateEdit());
}

} // namespace vadu::framework
