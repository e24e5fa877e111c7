/*
 * Answers questions about the open database's tables by listing them from the engine's catalogue:
 * sqlite_master without SQLite's internal tables, or information_schema for the current schema.
 */
#include "db/DatabaseCheck.h"

#include "db/Database.h"
#include "db/Sql.h"

#include <QStringList>

namespace vadu::db {

namespace {

// The names of the open database's own tables.
QStringList tableNames() {
    const QString tables =
        Database::dialect().isSqlite()
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite%'")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema = current_schema()");
    Sql q(tables);
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

// An empty database does not count as foreign. A non-empty one is foreign unless it has
// Sys_SchemaVersion, matched in any letter case.
bool isForeignDatabase() {
    const QStringList names = tableNames();
    return !names.isEmpty() &&
           !names.contains(QLatin1String("Sys_SchemaVersion"), Qt::CaseInsensitive);
}

bool tableExists(const QString& name) {
    return tableNames().contains(name, Qt::CaseInsensitive);
}

} // namespace vadu::db
