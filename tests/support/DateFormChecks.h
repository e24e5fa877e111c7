#pragma once

#include <QStringList>

namespace vadu::test {

// Every stored value of a date or date-time column, in every table of the open database, that
// is not in its column's one form ('yyyy-MM-dd', 'yyyy-MM-dd HH:mm:ss'), as
// "table.column: value (n rows)"; empty when all are, and always on PostgreSQL, whose columns
// hold dates and timestamps. Called at the end of the fixtures that write the most dates.
QStringList dateFormFaults();

} // namespace vadu::test
