/*
 * Finds SQLite date and date-time columns holding values outside their single stored form. It runs
 * one query per known temporal column and skips other dialects entirely.
 */
#include "support/DateFormChecks.h"

#include "db/Database.h"
#include "db/DateForms.h"
#include "db/Dialect.h"
#include "db/Sql.h"

namespace vadu::test {

QStringList dateFormFaults() {
    QStringList faults;
    if (!db::Database::dialect().isSqlite())
        return faults;
    for (const db::TemporalColumn& c : db::temporalColumns()) {
        // The query's MIN gives one sample of the bad values and COUNT gives how many rows are
        // wrong.
        db::Sql q(QStringLiteral("SELECT MIN(%2), COUNT(*) FROM %1 WHERE NOT %3")
                      .arg(c.table, c.column, db::inTemporalForm(c.kind, c.column)));
        q.exec();
        if (q.next() && q.value(1).toInt() > 0)
            faults << QStringLiteral("%1.%2: %3 (%4 rows)")
                          .arg(c.table, c.column, q.value(0).toString())
                          .arg(q.value(1).toInt());
    }
    return faults;
}

} // namespace vadu::test
