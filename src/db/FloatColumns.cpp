/*
 * Lists the floating columns of the open database from the engine's catalog and rounds their
 * stored values in place, one UPDATE per column. ColumnKinds maps each column name to its kind,
 * and Dialect's centsOf or kindOf supplies the rounding SQL.
 */
#include "db/FloatColumns.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"

#include <algorithm>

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

namespace {

// Rounds the floating columns of the kinds in `kinds` to their decimals, in every table or
// only in `tables` (named as the schema names them, any case).
int roundStored(const std::vector<ColumnKind>& kinds, const QStringList& tables) {
    int changed = 0;
    for (const TableColumn& c : floatingColumns()) {
        if (!tables.isEmpty() && !tables.contains(c.table, Qt::CaseInsensitive))
            continue;
        // The kind is looked up by the column's name alone, so a column whose name has no known
        // kind is never rounded.
        const std::optional<ColumnKind> kind = ColumnKinds::instance().kindOf(c.column);
        if (!kind || std::find(kinds.begin(), kinds.end(), *kind) == kinds.end())
            continue;
        const QString rounded =
            *kind == ColumnKind::Money ? centsOf(c.column) : kindOf(*kind, c.column);
        // The WHERE clause touches only rows whose value differs from its rounded form, so
        // rowsAffected counts real changes. A NULL value compares as unknown, so it is not updated
        // and stays NULL.
        Sql q(
            QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 <> %3").arg(c.table, c.column, rounded));
        q.exec();
        changed += q.rowsAffected();
    }
    return changed;
}

} // namespace

int roundStoredAmounts() {
    return roundStored({ColumnKind::Money}, {});
}

int roundStoredKinds(const std::vector<ColumnKind>& kinds, const QStringList& tables) {
    return roundStored(kinds, tables);
}

} // namespace vadu::db
