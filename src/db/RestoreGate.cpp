/*
 * Guards PostgreSQL transactions against a restore through one advisory lock key: the restoring
 * desk holds it exclusively, and every transaction tries to take it shared. Sys_SchemaVersion's
 * oid is noted in g_noted at the first transaction, and a different oid later reveals a restore by
 * another desk. g_restoredElsewhere latches that finding until unlockAfterRestore or forget clears
 * it, and Aside suspends the comparison while it saves and puts back both values.
 */
#include "db/RestoreGate.h"

#include "db/Sql.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace vadu::db::restore_gate {

namespace {

// The advisory lock key of restores (the schema upgrade uses 720101).
constexpr const char* kRestoreKey = "720102";

// The oid of Sys_SchemaVersion noted at the first transaction; 0 while unknown.
qint64 g_noted = 0;
// Set once a different oid is seen; from then on checkInTransaction throws at once, without asking
// the server.
bool g_restoredElsewhere = false;
// The number of live Aside guards; while it is above zero, the oid is neither noted nor compared.
int g_aside = 0;

qint64 currentIdentity() {
    return scalar(
               QStringLiteral("SELECT COALESCE(to_regclass('sys_schemaversion')::oid::bigint, 0)"))
        .toLongLong();
}

} // namespace

QString scratchSchemaPrefix() {
    return QStringLiteral("vadu_restore_");
}

// The names are gathered first, so no DROP runs while the result is still being read; a failed
// drop is skipped unless the connection was lost.
void removeLeftScratches() {
    Sql q(QStringLiteral("SELECT quote_ident(nspname) FROM pg_namespace WHERE nspname LIKE "
                         "'vadu\\_restore\\_%' AND pg_has_role(nspowner, 'USAGE')"));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    for (const QString& name : names) {
        try {
            // The name is quoted by the server.
            execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(name));
        } catch (const DbError& e) {
            if (e.isConnectionLost())
                throw;
        }
    }
}

void removeLeftScratchesAtStart() {
    if (Database::dialect().isSqlite() || Database::inTransaction())
        return;
    try {
        // Only a try: when any desk holds the key, shared or exclusive, this start skips the
        // cleanup instead of waiting.
        if (!scalar(
                 QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(QLatin1String(kRestoreKey)))
                 .toBool())
            return;
        try {
            removeLeftScratches();
        } catch (const DbError&) {
        }
        scalar(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kRestoreKey)));
    } catch (const DbError&) {
        // A later start or the next restore tries again.
    }
}

QString restoreRunningText() {
    return QStringLiteral("数据库正在恢复,请稍后再试!");
}

QString restoreDoneText() {
    return QStringLiteral("数据库已被其他工作站恢复,请重新启动程序!");
}

void checkInTransaction() {
    if (Database::dialect().isSqlite())
        return;
    if (g_restoredElsewhere)
        throw DbError(restoreDoneText());
    const std::optional<QSqlRecord> row =
        firstRow(QStringLiteral("SELECT pg_try_advisory_xact_lock_shared(%1), "
                                "COALESCE(to_regclass('sys_schemaversion')::oid::bigint, 0)")
                     .arg(QLatin1String(kRestoreKey)));
    // A refused shared lock means another desk holds the key exclusively, that is, a restore is
    // running.
    if (!row || !row->value(0).toBool())
        throw DbError(restoreRunningText());
    const qint64 identity = row->value(1).toLongLong();
    if (identity == 0 || g_aside > 0)
        return; // a new database before its first upgrade
    if (g_noted == 0) {
        g_noted = identity;
        return;
    }
    if (identity != g_noted) {
        g_restoredElsewhere = true;
        throw DbError(restoreDoneText());
    }
}

void lockForRestore() {
    if (Database::dialect().isSqlite())
        return;
    Database::ensureConnected();
    scalar(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(QLatin1String(kRestoreKey)));
}

void unlockAfterRestore() {
    if (Database::dialect().isSqlite())
        return;
    scalar(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kRestoreKey)));
    // Noting the new oid lets this desk's next transactions pass, because the restore itself
    // changed it.
    g_noted = currentIdentity();
    g_restoredElsewhere = false;
}

void forget() {
    g_noted = 0;
    g_restoredElsewhere = false;
}

Aside::Aside() : noted_(g_noted), restoredElsewhere_(g_restoredElsewhere) {
    ++g_aside;
}

Aside::~Aside() {
    --g_aside;
    g_noted = noted_;
    g_restoredElsewhere = restoredElsewhere_;
}

} // namespace vadu::db::restore_gate
