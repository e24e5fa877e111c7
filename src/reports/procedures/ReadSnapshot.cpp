#include "reports/procedures/ReadSnapshot.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TransactionState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vadu::reports {

ReadSnapshot::ReadSnapshot() {
    if (db::TransactionState::depth() > 0)
        return;
    db::Database::ensureConnected();
    QSqlQuery q(db::Database::connection());
    const QString begin = db::Database::dialect().isSqlite()
                              ? QStringLiteral("BEGIN")
                              : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (!q.exec(begin))
        throw db::DbError::fromSql(q.lastError());
    own_ = true;
    // PostgreSQL compiles a statement whose estimated cost is high (a year of checkouts, a
    // probe per member into the ledger) to machine code first, which takes longer than the
    // report's whole read. Off for this transaction only; servers before 11 have no JIT.
    if (!db::Database::dialect().isSqlite() &&
        !q.exec(QStringLiteral("SELECT set_config('jit', 'off', true) WHERE "
                               "current_setting('server_version_num')::int >= 110000"))) {
        const db::DbError error = db::DbError::fromSql(q.lastError());
        q.exec(QStringLiteral("ROLLBACK"));
        own_ = false;
        throw error;
    }
}

ReadSnapshot::~ReadSnapshot() {
    if (!own_)
        return;
    QSqlQuery q(db::Database::connection());
    q.exec(QStringLiteral("ROLLBACK"));
}

} // namespace vadu::reports
