#pragma once

#include <QLineEdit>
#include <QString>

namespace vadu::orderdesk {

// A line edit the cashier reads but does not type into, under its object name.
inline QLineEdit* readOnlyEdit(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

} // namespace vadu::orderdesk
