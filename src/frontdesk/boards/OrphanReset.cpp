#include "frontdesk/boards/OrphanReset.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::frontdesk {

bool resetOrphanWristbands() {
    if (db::Database::inTransaction())
        return false;
    try {
        db::Transaction tx;
        // SQLite's writers never overlap; PostgreSQL is told to fail instead of acting on a
        // wristband taken since the statement's snapshot.
        if (db::Database::engine() == db::Engine::PostgreSQL)
            db::execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        db::execute(QStringLiteral(
            "UPDATE Bas_ShouPai SET Status = 'KX' WHERE Status IN ('ZY', 'XP') AND NOT EXISTS "
            "(SELECT 1 FROM SY_OpenOrder o WHERE o.ShouPaiCode = Bas_ShouPai.ShouPaiCode AND "
            "o.isCancel = 'n' AND o.isCheckOut = 'n')"));
        tx.commit();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace vadu::frontdesk
