#include "db/ReadSnapshot.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/TransactionState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vadu::db {

ReadSnapshot::ReadSnapshot() : connection_(ThreadConnection::current()) {
    const bool aside = ThreadConnection::isAside();
    if (!aside && TransactionState::depth() > 0)
        return;
    if (!aside)
        Database::ensureConnected();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // PostgreSQL compiles a statement whose estimated cost is high (a year of checkouts, a
    // probe per member into the ledger) to machine code first, which takes longer than the
    // report's whole read: off for this transaction only (servers before 11 have no JIT).
    // Sent with the BEGIN as one round trip.
    const QString begin =
        Database::dialect().isSqlite()
            ? QStringLiteral("BEGIN")
            : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; "
                             "SELECT set_config('jit', 'off', true) WHERE "
                             "current_setting('server_version_num')::int >= 110000");
    if (!q.exec(begin)) {
        const DbError error = DbError::fromSql(q.lastError());
        if (!Database::dialect().isSqlite())
            q.exec(QStringLiteral("ROLLBACK")); // the BEGIN may have run
        throw error;
    }
    own_ = true;
}

ReadSnapshot::~ReadSnapshot() {
    if (!own_)
        return;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.exec(QStringLiteral("ROLLBACK"));
}

} // namespace vadu::db
