#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace vadu::db {

// What a date or time column holds, by its declared type: DATE a day, TIMESTAMP (or DATETIME)
// a day and a time of day. On SQLite both are text, and text compares character by character:
// "2025-12-31" sorts before "2025-12-31 00:00:00", so a day stored without its time falls out
// of its own day's range. Every value is therefore stored in its kind's one form, 'yyyy-MM-dd'
// or 'yyyy-MM-dd HH:mm:ss', whatever form the code bound it in.
enum class TemporalKind { Date, DateTime };

// The kind of a column declared as `declaredType` ("DATE", "TIMESTAMP", any case); none for
// any other type.
std::optional<TemporalKind> temporalKindOfType(const QString& declaredType);

// A column of a table as the schema declares it.
struct DeclaredColumn {
    QString type;  // the declared type: SQLite's as written ("VARCHAR(60)"), PostgreSQL's
                   // data_type ("character varying", "timestamp without time zone")
    int width = 0; // characters of a text column, 0 when not limited
};

// The columns of a table by lower-case name, with what the checks of written values ask of
// them: the widths of the text columns and the kinds of the date and date-time columns.
struct TableColumns {
    QHash<QString, DeclaredColumn> columns;
    QHash<QString, int> widths;
    QHash<QString, TemporalKind> temporal;
};

// The columns of `table` of the open database, read from the catalogue once per table and kept
// until clearDeclaredColumns (a change of the schema or the connection).
const TableColumns& tableColumns(const QString& table);
void clearDeclaredColumns();

} // namespace vadu::db
