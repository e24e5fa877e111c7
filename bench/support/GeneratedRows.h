#pragma once

#include "db/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <cstdio>

// Rows of the generated clubs of the report benchmarks, written by the database itself.
namespace vadu::bench {

inline bool onSqlite() {
    return db::Database::dialect().isSqlite();
}

// INSERT INTO table (columns) SELECT expressions over the numbers i = 1..count.
inline void fill(const QString& table, const QString& columns, const QString& expressions,
                 int count) {
    const QString sql =
        onSqlite() ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                                    "n WHERE i < %4) INSERT INTO %1 (%2) SELECT %3 FROM n")
                   : QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM generate_series(1, %4) "
                                    "AS n(i)");
    QSqlQuery q(db::Database::connection());
    if (!q.exec(sql.arg(table, columns, expressions).arg(count)))
        std::fprintf(stderr, "%s: %s\n", qPrintable(table), qPrintable(q.lastError().text()));
}

// The date-time `days` days and `seconds` seconds after 08:00 of the day `base`
// ("yyyy-MM-dd").
inline QString stampAfter(const QString& base, const QString& days, const QString& seconds) {
    return onSqlite() ? QStringLiteral("datetime('%1 08:00:00', '+' || (%2) || ' days', '+' || "
                                       "(%3) || ' seconds')")
                            .arg(base, days, seconds)
                      : QStringLiteral("TIMESTAMP '%1 08:00:00' + (%2) * INTERVAL '1 day' + (%3) "
                                       "* INTERVAL '1 second'")
                            .arg(base, days, seconds);
}

// The date `days` days after the day `base`.
inline QString dateAfter(const QString& base, const QString& days) {
    return onSqlite() ? QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(base, days)
                      : QStringLiteral("DATE '%1' + (%2)").arg(base, days);
}

// A text code: the prefix followed by the number.
inline QString codeOf(const QString& prefix, const QString& number) {
    return onSqlite() ? QStringLiteral("'%1' || %2").arg(prefix, number)
                      : QStringLiteral("'%1' || CAST(%2 AS TEXT)").arg(prefix, number);
}

} // namespace vadu::bench
