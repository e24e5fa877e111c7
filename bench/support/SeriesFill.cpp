/*
 * Builds each generated table in a single INSERT … SELECT run inside the database. The constructor
 * picks the dialect, padded helps write the select list, and the call operator binds the last
 * number and runs the statement.
 */
#include "support/SeriesFill.h"

#include "db/Database.h"
#include "db/Sql.h"

namespace vadu::bench {

// The dialect is read once here, so this object keeps the form chosen at construction.
SeriesFill::SeriesFill() : sqlite_(db::Database::dialect().isSqlite()) {}

// For example, padded("i", 5) gives printf('%05d', i) on SQLite and lpad((i)::text, 5, '0')
// otherwise.
QString SeriesFill::padded(const QString& expr, int width) const {
    // Built by concatenation: printf's "%0" would be taken for a QString::arg place.
    return sqlite_ ? QStringLiteral("printf('%0") + QString::number(width) +
                         QStringLiteral("d', ") + expr + QLatin1Char(')')
                   : QStringLiteral("lpad((%1)::text, %2, '0')").arg(expr).arg(width);
}

void SeriesFill::operator()(const QString& insert, const QString& select, int rows,
                            QVariantMap binds) const {
    // For example, rows 3 binds last = 2, so i takes 0, 1 and 2. A "last" key already in binds is
    // replaced.
    binds.insert(QStringLiteral("last"), rows - 1);
    if (sqlite_)
        db::execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM "
                                   "n WHERE i < :last) ") +
                        insert + QStringLiteral(" SELECT ") + select + QStringLiteral(" FROM n"),
                    binds);
    else
        db::execute(insert + QStringLiteral(" SELECT ") + select +
                        QStringLiteral(" FROM generate_series(0, :last) AS g(i)"),
                    binds);
}

} // namespace vadu::bench
