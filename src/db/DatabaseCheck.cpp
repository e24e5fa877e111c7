#include "db/DatabaseCheck.h"

#include "db/Database.h"
#include "db/Sql.h"

namespace vadu::db {

bool isForeignDatabase() {
    const QString tables =
        Database::dialect().isSqlite()
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite%'")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema = current_schema()");
    Sql q(tables);
    q.exec();
    bool any = false;
    while (q.next()) {
        if (q.value(0).toString().compare(QLatin1String("Sys_SchemaVersion"),
                                          Qt::CaseInsensitive) == 0)
            return false;
        any = true;
    }
    return any;
}

} // namespace vadu::db

namespace vadu::db {

bool tableExists(const QString& name) {
    const QString sql =
        Database::dialect().isSqlite()
            ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                             "lower(name) = lower(:n)")
            : QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_name = lower(:n)");
    return exists(sql, {{QStringLiteral("n"), name}});
}

} // namespace vadu::db
