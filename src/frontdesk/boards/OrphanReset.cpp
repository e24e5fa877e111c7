/*
 * Runs each orphan repair as a single UPDATE inside a transaction of its own, through the shared
 * runReset helper, and turns any database error into a false answer. Both statements set a row to
 * 'KX' only when no bill that is neither cancelled nor checked out still names it.
 */
#include "frontdesk/boards/OrphanReset.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::frontdesk {

namespace {

bool runReset(const QString& statement) {
    // Refused while a transaction is already open on the connection, so the repair does not start
    // inside work already under way.
    if (db::Database::inTransaction())
        return false;
    try {
        // SQLite's writers never overlap; PostgreSQL is told to fail instead of acting on a
        // resource taken since the statement's snapshot.
        db::Transaction tx(db::Transaction::Isolation::RepeatableRead);
        db::execute(statement);
        tx.commit();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

bool resetOrphanWristbands() {
    return runReset(QStringLiteral(
        "UPDATE Bas_ShouPai SET Status = 'KX' WHERE Status IN ('ZY', 'XP') AND NOT EXISTS "
        "(SELECT 1 FROM SY_OpenOrder o WHERE o.ShouPaiCode = Bas_ShouPai.ShouPaiCode AND "
        "o.isCancel = 'n' AND o.isCheckOut = 'n')"));
}

bool resetOrphanVenues() {
    return runReset(QStringLiteral(
        "UPDATE Bas_ChangDi SET Status = 'KX' WHERE Status IN ('ZY', 'YD') AND NOT EXISTS "
        "(SELECT 1 FROM SY_OpenOrder o WHERE o.vouCode = Bas_ChangDi.vouCode AND "
        "o.isCancel = 'n' AND o.isCheckOut = 'n')"));
}

} // namespace vadu::frontdesk
