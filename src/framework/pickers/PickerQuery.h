#pragma once

#include <QString>
#include <QVariantMap>

namespace vadu::framework {

// The statement a picker opens, with the values of its ":name" placeholders.
struct PickerQuery {
    QString sql;
    QVariantMap params;
};

} // namespace vadu::framework
