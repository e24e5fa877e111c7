#pragma once

#include "db/ColumnKinds.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::db {

// A column of floating values in a table of the open database, named as the catalog names it
// (PostgreSQL keeps unquoted names in lower case).
struct TableColumn {
    QString table;
    QString column;
};

// Every DOUBLE PRECISION (or other floating) column of the open database's own tables, views
// left out, in table and column order.
std::vector<TableColumn> floatingColumns();

// Rounds every stored amount (each floating column whose kind is Money) to whole cents by the
// one rounding of the statements; empty values stay empty. Returns the number of rows changed.
// Runs inside the caller's transaction.
int roundStoredAmounts();

// Rounds every stored value of the floating columns of `tables` (any case; every table when
// none is named, and tables that do not exist are passed over) whose kind is one of `kinds` to that
// kind's decimals, as kindOf rounds. Returns the number of values changed. Runs inside the caller's
// transaction.
int roundStoredKinds(const std::vector<ColumnKind>& kinds, const QStringList& tables);

} // namespace vadu::db
