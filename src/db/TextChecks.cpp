/*
 * Checks and adjusts the values bound to a prepared statement's placeholders before they reach the
 * database. Each check takes the placeholder's position in the statement's lists and, through
 * `columns`, finds the column it writes. The column widths and the date kinds are read from the
 * catalogue at the first check of a statement and kept in parallel lists on the statement, so
 * later runs only index them. A NUL character is refused for every text placeholder, even one in a
 * condition, while the width and date handling apply only to placeholders that write a column.
 */
#include "db/TextChecks.h"

#include "db/Database.h"
#include "db/DateForms.h"
#include "db/DbError.h"
#include "db/DeclaredColumns.h"
#include "db/Sql.h"
#include "db/StatementCache.h"

#include <cmath>

namespace vadu::db {

namespace {

// Counts code points rather than UTF-16 units: a text without surrogates needs no conversion,
// while one with a pair is counted through UCS-4. For example, a letter followed by an emoji is 3
// units but 2 characters.
qsizetype characters(const QString& text) {
    for (const QChar c : text)
        if (c.isSurrogate())
            return text.toUcs4().size();
    return text.size();
}

} // namespace

const QHash<QString, int>& columnWidths(const QString& table) {
    return tableColumns(table).widths;
}

void clearColumnWidths() {
    clearDeclaredColumns();
}

// Leaves the value as bound when the placeholder writes no column, appears more than once, or is
// NULL.
QVariant inStoredForm(PreparedStatement& statement, qsizetype index, const QVariant& value) {
    if (statement.columns[index].isEmpty() || !statement.usedOnce[index] || value.isNull())
        return value;
    // Fills the date kinds for every placeholder at once on the first call. Off SQLite, `kinds` is
    // empty, so each entry becomes 0 and values pass unchanged.
    if (!statement.temporalKnown) {
        statement.temporal.clear();
        const bool sqlite = Database::dialect().isSqlite();
        const QHash<QString, TemporalKind>& kinds =
            sqlite ? temporalKinds(statement.table) : QHash<QString, TemporalKind>();
        for (const QString& c : statement.columns) {
            // The catalogue map is keyed by lower-case column name, so the statement's spelling of
            // the column does not matter.
            const auto found = c.isEmpty() ? kinds.constEnd() : kinds.constFind(c.toLower());
            statement.temporal << (found == kinds.constEnd()      ? 0
                                   : *found == TemporalKind::Date ? 1
                                                                  : 2);
        }
        statement.temporalKnown = true;
    }
    switch (statement.temporal[index]) {
    case 1:
        return storedTemporalForm(TemporalKind::Date, value);
    case 2:
        return storedTemporalForm(TemporalKind::DateTime, value);
    default:
        return value;
    }
}

void checkTextValue(PreparedStatement& statement, qsizetype index, const QVariant& value) {
    // Only QString values are checked; every other type passes untouched.
    if (value.metaType().id() != QMetaType::QString)
        return;
    const QString text = value.toString();
    const QString& column = statement.columns[index];
    if (text.contains(QChar(QChar::Null))) {
        if (column.isEmpty())
            throw DbError(QStringLiteral("内容中含有不可见的空字符(NUL),请删除后再保存!"));
        throw DbError(QStringLiteral("[%1]中含有不可见的空字符(NUL),请删除后再保存!").arg(column));
    }
    if (column.isEmpty())
        return;
    // Widths are read once per statement. A column missing from the catalogue map gets 0, which
    // means no limit.
    if (!statement.widthsKnown) {
        const QHash<QString, int>& widths = columnWidths(statement.table);
        statement.widths.clear();
        for (const QString& c : statement.columns)
            statement.widths << (c.isEmpty() ? 0 : widths.value(c.toLower(), 0));
        statement.widthsKnown = true;
    }
    if (const QString refusal = textTooLongRefusal(column, text, statement.widths[index]);
        !refusal.isEmpty())
        throw DbError(refusal);
}

QString textTooLongRefusal(const QString& name, const QString& text, int width) {
    // Code points never outnumber UTF-16 units, so the slower count is needed only when the unit
    // count exceeds the width. Otherwise `length` stays 0 and passes. With width 20, a text of 21
    // units that holds one surrogate pair counts 20 characters and is accepted.
    const qsizetype length = width > 0 && text.size() > width ? characters(text) : 0;
    if (length <= width)
        return {};
    return QStringLiteral("[%1]的内容太长(%2个字符),最多只能有%3个字符!")
        .arg(name)
        .arg(length)
        .arg(width);
}

void checkNumberValue(const PreparedStatement& statement, qsizetype index, const QVariant& value) {
    // Integer types are always finite, so only Double and Float are tested.
    const int type = value.metaType().id();
    if (type != QMetaType::Double && type != QMetaType::Float)
        return;
    if (std::isfinite(value.toDouble()))
        return;
    const QString& column = statement.columns[index];
    if (column.isEmpty())
        throw DbError(QStringLiteral("数值无效(不是有限的数),未写入数据库!"));
    throw DbError(QStringLiteral("[%1]的数值无效(不是有限的数),未写入数据库!").arg(column));
}

} // namespace vadu::db
