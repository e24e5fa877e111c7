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
}

ReadSnapshot::~ReadSnapshot() {
    if (!own_)
        return;
    QSqlQuery q(db::Database::connection());
    q.exec(QStringLiteral("ROLLBACK"));
}

} // namespace vadu::reports
