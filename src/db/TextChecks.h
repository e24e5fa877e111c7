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

// The refusal of `text` for a column `width` characters wide, naming it `name` (the column, or
// the caption a screen shows it under): "[参数值]的内容太长(21个字符),最多只能有20个字符!".
// Empty when the text fits or the width is not known (0).
QString textTooLongRefusal(const QString& name, const QString& text, int width);

// A number that is not finite (NaN, an infinity) is never bound: SQLite stores NaN as NULL and
// an infinity as a value every later sum carries, PostgreSQL keeps both in a float column and
// refuses them in a numeric one. Throws DbError naming the column (when the statement writes
// one) for a floating value that is not finite.
void checkNumberValue(const PreparedStatement& statement, qsizetype index, const QVariant& value);

// The declared widths (in characters) of the text columns of `table`, by lower-case column
// name; read from the database's catalogue once per table.
const QHash<QString, int>& columnWidths(const QString& table);
// Forgets the widths read (after a change of the schema or of the connection), and the date
// columns with them.
void clearColumnWidths();

// On SQLite, `value` bound to a placeholder of `statement` that writes a date or date-time
// column, in that column's one stored form (DateForms.h); any other value as it is.
QVariant inStoredForm(PreparedStatement& statement, qsizetype index, const QVariant& value);

} // namespace vadu::db
