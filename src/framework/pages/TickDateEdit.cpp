#include "framework/pages/TickDateEdit.h"

#include <QCheckBox>
#include <QDateEdit>

namespace vadu::framework {

TickDateEdit::TickDateEdit(QWidget* parent) : DateFilter(QString(), parent) {
    dateEdit()->setEnabled(false);
    connect(checkBox(), &QCheckBox::toggled, dateEdit(), &QDateEdit::setEnabled);
    setFocusProxy(dateEdit());
}

} // namespace vadu::framework
