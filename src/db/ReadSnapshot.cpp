#include "db/ReadSnapshot.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/TransactionState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vadu::db {

namespace {

// The memory a read transaction's sorts and hashes may each take on PostgreSQL before they
// spill to disk.
constexpr const char* kReportWorkMem = "64MB";

} // namespace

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
    // A report groups and sorts one row per card or per member (100,000 and more at a large
    // club): with the server's default work_mem (4 MB) those hashes and sorts spill to disk
    // and take twice as long. The read takes kReportWorkMem for each of its sort and hash steps
    // for this transaction only. Both are sent with the BEGIN as one round trip.
    const QString begin =
        Database::dialect().isSqlite()
            ? QStringLiteral("BEGIN")
            : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; "
                             "SELECT set_config('work_mem', '%1', true); "
                             "SELECT set_config('jit', 'off', true) WHERE "
                             "current_setting('server_version_num')::int >= 110000")
                  .arg(QLatin1String(kReportWorkMem));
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
