#pragma once

#include "admin/dictionaries/Dictionary.h"
#include "framework/pages/Refusal.h"

#include <QStringList>
#include <vector>

namespace vadu::admin {

// A row of a dictionary as the page holds it: every column's value, and on edit the values
// as read (the key is found by the code as read; only changed columns are written).
struct DictionaryRow {
    bool inserting = true;
    QStringList fields;
    std::vector<QVariant> values;
    std::vector<QVariant> originals; // edit only, same order
    QVariant value(const QString& field) const;
    QVariant original(const QString& field) const;
};

// Checks and writes one row in one transaction: the code as typed, the name (where the
// dictionary has one), then a code already held by another row (on edit only where the
// dictionary tests it). The primary key refuses a code another workstation saved first,
// with the same duplicate text.
framework::Check saveDictionaryRow(const Dictionary& dictionary, const DictionaryRow& row);
// The in-use test of the dictionary, then the delete, in one transaction.
framework::Check deleteDictionaryRow(const Dictionary& dictionary, const QString& code);

} // namespace vadu::admin
