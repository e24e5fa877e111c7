#pragma once

#include "framework/pages/Refusal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

// A key column of a goods table and, for detail rows, the column that scopes it (the rule's
// code for slots, the item's code for special prices). Names are this program's own
// constants; values are always bound.
struct KeySpec {
    QString table;
    QString keyField;
    QString scopeField; // empty when the key is unique over the whole table
};

// Whether another row holds `key`: any row on insert (`previous` empty), a row other than
// the one whose key was `previous` on edit; within `scope` when the key has a scope column.
bool keyTaken(const KeySpec& keySpec, const QVariant& key, const std::optional<QVariant>& previous,
              const QVariant& scope = {});

// "[shown]不能建立重复数据,请查证!" in an error box (field `field`) when keyTaken.
framework::Check checkUniqueKey(const KeySpec& keySpec, const QVariant& key, const QString& shown,
                                const std::optional<QVariant>& previous, const QString& field,
                                const QVariant& scope = {});

// Stores the fields' texts without surrounding blanks (codes are compared exactly); null
// values stay null.
void storeTrimmed(framework::DataSet& dataSet, const QStringList& fields);

// Whether any row of `table` has `value` in `field`.
bool valueUsed(const QString& table, const QString& field, const QVariant& value);

} // namespace vadu::stock
