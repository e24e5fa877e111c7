#pragma once

#include "admin/dictionaries/Dictionary.h"
#include "admin/dictionaries/DictionaryOperations.h"
#include "db/Sql.h"

namespace vadu::test {

// A row of a dictionary as the page would post it: the code, a name where the dictionary
// has one, and the parent "01" of a child list.
inline admin::DictionaryRow dictionaryRow(const admin::Dictionary& d, const QString& code,
                                          const QString& name = QStringLiteral("名称")) {
    admin::DictionaryRow row;
    row.fields << d.codeField;
    row.values.push_back(code);
    if (!d.nameField.isEmpty()) {
        row.fields << d.nameField;
        row.values.push_back(name);
    }
    if (!d.parentField.isEmpty()) {
        row.fields << d.parentField;
        row.values.push_back(QStringLiteral("01"));
    }
    return row;
}

inline int dictionaryRows(const admin::Dictionary& d, const QString& code) {
    return db::scalar(
               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :c").arg(d.table, d.codeField),
               {{"c", code}})
        .toInt();
}

} // namespace vadu::test
