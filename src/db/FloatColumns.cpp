#include "db/FloatColumns.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"

namespace vadu::db {

std::vector<TableColumn> floatingColumns() {
    const QString sql =
        Database::dialect().isSqlite()
            ? QStringLiteral(
                  "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                  "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' AND "
                  "UPPER(p.type) IN ('DOUBLE PRECISION', 'DOUBLE', 'REAL', 'FLOAT') "
                  "ORDER BY m.name, p.cid")
            : QStringLiteral(
                  "SELECT c.table_name, c.column_name FROM information_schema.columns c "
                  "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND "
                  "t.table_name = c.table_name WHERE c.table_schema = current_schema() AND "
                  "t.table_type = 'BASE TABLE' AND c.data_type IN ('double precision', 'real') "
                  "ORDER BY c.table_name, c.ordinal_position");
    Sql q(sql);
    q.exec();
    std::vector<TableColumn> columns;
    while (q.next())
        columns.push_back({q.value(0).toString(), q.value(1).toString()});
    return columns;
}

int roundStoredAmounts() {
    int changed = 0;
    for (const TableColumn& c : floatingColumns()) {
        if (ColumnKinds::instance().kindOf(c.column) != ColumnKind::Money)
            continue;
        const QString cents = centsOf(c.column);
        Sql q(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 <> %3").arg(c.table, c.column, cents));
        q.exec();
        changed += q.rowsAffected();
    }
    return changed;
}

} // namespace vadu::db
