#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace vadu::db {

struct PreparedStatement;

// Text values are checked before they reach the database, alike on both engines: PostgreSQL
// refuses a NUL character with a syntax error and a text longer than its column with a
// message that does not name the column, while SQLite stores both. Throws DbError naming the
// column when `value`, bound to a placeholder of `statement`, is text with a NUL character or
// longer than the column the statement writes it to. `index` is the placeholder's position
// in the statement's list.
void checkTextValue(PreparedStatement& statement, qsizetype index, const QVariant& value);

// The declared widths (in characters) of the text columns of `table`, by lower-case column
// name; read from the database's catalogue once per table.
const QHash<QString, int>& columnWidths(const QString& table);
// Forgets the widths read (after a change of the schema or of the connection).
void clearColumnWidths();

} // namespace vadu::db
