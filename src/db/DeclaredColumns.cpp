/*
 * Reads the declared columns of a table from the open database's catalogue and keeps them per
 * table. tableColumns looks the lower-cased name up in one process-wide hash; on a miss, describe
 * reads the columns through readColumns and derives the text widths and temporal kinds from them.
 * Entries stay until clearDeclaredColumns empties the hash, so a schema change or a new connection
 * needs that call before fresh reads.
 */
#include "db/DeclaredColumns.h"

#include "db/Database.h"
#include "db/Sql.h"

#include <QRegularExpression>

namespace vadu::db {

namespace {

QHash<QString, TableColumns>& columnsByTable() {
    // Function-local static: built on first use and shared by every call in the process.
    static QHash<QString, TableColumns> all;
    return all;
}

QHash<QString, DeclaredColumn> readColumns(const QString& table) {
    QHash<QString, DeclaredColumn> columns;
    if (Database::dialect().isSqlite()) {
        // SQLite keeps the declared type ("VARCHAR(60)") without enforcing it.
        static const QRegularExpression declared(
            QStringLiteral("^\\s*(N?VARCHAR|CHARACTER VARYING|N?CHAR|CHARACTER)\\s*\\(\\s*(\\d+)"),
            QRegularExpression::CaseInsensitiveOption);
        Sql q(QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"));
        q.bind(QStringLiteral("t"), table).exec();
        while (q.next()) {
            const QString type = q.value(1).toString();
            const auto m = declared.match(type);
            columns.insert(q.value(0).toString().toLower(),
                           {type, m.hasMatch() ? m.captured(2).toInt() : 0});
        }
    } else {
        Sql q(QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM "
                             "information_schema.columns WHERE table_schema = current_schema() "
                             "AND table_name = :t"));
        // PostgreSQL keeps unquoted names in lower case; character_maximum_length is NULL for
        // non-text columns, which toInt turns into 0, meaning unlimited.
        q.bind(QStringLiteral("t"), table.toLower()).exec();
        while (q.next())
            columns.insert(q.value(0).toString().toLower(),
                           {q.value(1).toString(), q.value(2).toInt()});
    }
    return columns;
}

TableColumns describe(const QString& table) {
    TableColumns t;
    t.columns = readColumns(table);
    for (auto it = t.columns.cbegin(); it != t.columns.cend(); ++it) {
        // Unlimited columns, with width 0, are left out of widths.
        if (it->width > 0)
            t.widths.insert(it.key(), it->width);
        if (const auto kind = temporalKindOfType(it->type))
            t.temporal.insert(it.key(), *kind);
    }
    return t;
}

} // namespace

std::optional<TemporalKind> temporalKindOfType(const QString& declaredType) {
    const QString type = declaredType.trimmed().toUpper();
    if (type == QLatin1String("DATE"))
        return TemporalKind::Date;
    // PostgreSQL names its TIMESTAMP "timestamp without time zone".
    if (type.startsWith(QLatin1String("TIMESTAMP")) || type == QLatin1String("DATETIME"))
        return TemporalKind::DateTime;
    return std::nullopt;
}

const TableColumns& tableColumns(const QString& table) {
    // Lower-casing the key makes "Orders" and "orders" share one cached entry.
    const QString key = table.toLower();
    auto& all = columnsByTable();
    auto found = all.find(key);
    if (found == all.end())
        found = all.insert(key, describe(table));
    return found.value();
}

void clearDeclaredColumns() {
    columnsByTable().clear();
}

} // namespace vadu::db
