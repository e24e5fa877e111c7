/*
 * Resets modules to their state of first use. resetModules first writes one operation-log row in
 * its own transaction. It then calls Pro_ClearTableData once per module code, each call in its own
 * transaction. Pro_ClearTableData takes the module's steps from findModule, skips tables the
 * connection does not list, deletes rows, restarts serial keys after full deletes, frees resource
 * rows and removes the module's document counters. The first DbError stops the sequence and is
 * reported with the statement text of the step that failed.
 */
#include "admin/backup/ModuleReset.h"

#include "admin/backup/DatabaseBackup.h"
#include "admin/backup/ModuleTables.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/routines/SharedRoutines.h"

#include <QSet>
#include <QSqlRecord>

namespace vadu::admin {

namespace {

const QString kLogCaption = QStringLiteral("系统初始化");

// Lower-cased names of the tables the shared connection lists, so module table names match
// whatever their case; Pro_ClearTableData reads this once, before it opens its transaction.
QSet<QString> existingTables() {
    QSet<QString> names;
    for (const QString& t : db::Database::connection().tables())
        names.insert(t.toLower());
    return names;
}

// Reads the column names without fetching a row: WHERE 1 = 0 returns nothing, but the result
// record still names every column, which is compared without case.
bool hasColumn(const QString& table, const QString& column) {
    db::Sql q(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    const QSqlRecord r = q.exec().query().record();
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Sets the serial key of a table back to its start, so the first new row gets key 1 again.
void restartSerials(const QString& table) {
    // On SQLite, sqlite_sequence exists only once some AUTOINCREMENT table has been created, so
    // its presence is checked before its row for this table is deleted.
    if (db::Database::dialect().isSqlite()) {
        if (db::exists(
                QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")))
            db::execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE lower(name) = :t"),
                        {{QStringLiteral("t"), table.toLower()}});
        return;
    }
    // On PostgreSQL, finds the sequences that pg_depend records as depending on the table in the
    // current schema, with names already quoted by the server because they go into statement text.
    db::Sql owned(QStringLiteral(
        "SELECT quote_ident(n.nspname) || '.' || quote_ident(s.relname) AS seq "
        "FROM pg_class s JOIN pg_namespace n ON n.oid = s.relnamespace "
        "JOIN pg_depend d ON d.objid = s.oid AND d.classid = CAST('pg_class' AS regclass) "
        "JOIN pg_class t ON t.oid = d.refobjid "
        "WHERE s.relkind = 'S' AND t.relname = :t AND n.nspname = current_schema()"));
    owned.bind(QStringLiteral("t"), table.toLower()).exec();
    // The result is read to the end before any ALTER SEQUENCE runs on the same connection.
    QStringList sequences;
    while (owned.next())
        sequences << owned.value(0).toString();
    // Sequence names come from the catalogue, quoted by the server.
    for (const QString& seq : sequences)
        db::execute(QStringLiteral("ALTER SEQUENCE %1 RESTART").arg(seq));
}

} // namespace

void writeResetLog(const QString& memo) {
    db::Transaction tx;
    WriteOperationLog(kLogCaption, QStringLiteral("5"), memo);
    tx.commit();
}

// Used here only as the failedStatement label when a reset step fails.
QString clearStatementText(const QString& code) {
    return QStringLiteral("exec Pro_ClearTableData  '%1' ").arg(code);
}

void Pro_ClearTableData(const QString& code) {
    const ModuleTables* module = findModule(code);
    if (!module)
        throw db::DbError(QStringLiteral("未知的模块代码: %1").arg(code));
    // Read before the transaction opens; a step or resource naming a table that is absent is
    // skipped, not an error.
    const QSet<QString> tables = existingTables();
    db::Transaction tx;
    for (const ClearStep& step : module->clear) {
        if (!tables.contains(step.table.toLower()))
            continue;
        // An empty condition means every row goes, and only then are serials restarted, because a
        // conditional delete leaves rows that still hold keys (HY deletes only TypeID '2' rows of
        // HY_RemindLog).
        if (step.where.isEmpty()) {
            db::execute(QStringLiteral("DELETE FROM %1").arg(step.table));
            restartSerials(step.table);
            continue;
        }
        db::execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(step.table, step.where));
    }
    for (const QString& resource : module->freedResources) {
        if (!tables.contains(resource.toLower()))
            continue;
        // vouCode is cleared only in tables that have that column; rows marked 'TY' keep their
        // status, and rows with a NULL Status are freed because COALESCE turns NULL into ''.
        const bool hasVou = hasColumn(resource, QStringLiteral("vouCode"));
        db::execute(
            QStringLiteral("UPDATE %1 SET Status = 'KX'%2 WHERE COALESCE(Status, '') <> 'TY'")
                .arg(resource, hasVou ? QStringLiteral(", vouCode = NULL") : QString()));
    }
    // One bound parameter per counter: counters BD and CD give IN (:c0,:c1) with c0 = BD and c1 =
    // CD, so the codes never enter the statement text.
    if (!module->counters.isEmpty()) {
        QVariantMap binds;
        QStringList names;
        for (int i = 0; i < module->counters.size(); ++i) {
            const QString name = QStringLiteral("c%1").arg(i);
            names << QLatin1Char(':') + name;
            binds.insert(name, module->counters.at(i));
        }
        db::execute(QStringLiteral("DELETE FROM Sys_BillCounter WHERE bill_no IN (%1)")
                        .arg(names.join(QLatin1Char(','))),
                    binds);
    }
    tx.commit();
}

namespace {

// A failed outcome: the default outcome with the database message and the failing step's text
// filled in.
ResetOutcome failedAt(const QString& statement, const db::DbError& e) {
    ResetOutcome out;
    out.failedStatement = statement;
    out.error = framework::errorText(e);
    return out;
}

} // namespace

ResetOutcome resetModules(const QStringList& codes, const QString& memo) {
    if (db::Database::inTransaction())
        return framework::refusedWith<ResetOutcome>(
            framework::Refusal::info(busyTransactionText()));
    try {
        // The log row is committed before any module is cleared, so it stays even if a later reset
        // fails; if it cannot be written, no module is touched.
        writeResetLog(memo);
    } catch (const db::DbError& e) {
        return failedAt(QStringLiteral("WriteOperationLog"), e);
    }
    // An unknown code also stops here, since Pro_ClearTableData throws DbError for it, and is
    // reported as that code's clear statement.
    for (const QString& code : codes) {
        try {
            Pro_ClearTableData(code);
        } catch (const db::DbError& e) {
            return failedAt(clearStatementText(code), e);
        }
    }
    // A default outcome means done.
    return {};
}

} // namespace vadu::admin
