#pragma once

#include "db/DeclaredColumns.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace vadu::db {

// A date or date-time column of a table of the open database.
struct TemporalColumn {
    QString table;
    QString column;
    TemporalKind kind;
};

// Every date and date-time column of the open database's own tables (views left out), in
// table and column order.
std::vector<TemporalColumn> temporalColumns();

// The date and date-time columns of `table` by lower-case name (tableColumns).
const QHash<QString, TemporalKind>& temporalKinds(const QString& table);

// `value` in the stored form of `kind` on SQLite: a QDate, a QDateTime, or a text in ISO form
// ("yyyy-MM-dd", "yyyy-MM-dd HH:mm", with a 'T', with seconds' fractions) becomes
// 'yyyy-MM-dd' for a date (the time of day dropped) and 'yyyy-MM-dd HH:mm:ss' for a date-time
// (a bare day at midnight). Null values, empty texts and texts in no such form are kept as
// they are (what is not a date is no concern of its form).
QVariant storedTemporalForm(TemporalKind kind, const QVariant& value);

// SQL condition that `column` holds a value in the stored form of `kind`, or NULL (SQLite).
QString inTemporalForm(TemporalKind kind, const QString& column);

// On SQLite rewrites every stored value of every date and date-time column that is in an ISO
// form other than its kind's into that form; values in no such form are kept. Returns the
// number of values changed (0 on PostgreSQL, whose columns hold dates and timestamps). Runs
// inside the caller's transaction.
int rewriteStoredTemporalForms();

} // namespace vadu::db
