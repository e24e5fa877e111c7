#include "db/Schema.h"

#include "db/Database.h"
#include "db/DatabaseCheck.h"
#include "db/DbError.h"
#include "db/Session.h"
#include "db/Sql.h"
#include "db/StatementCache.h"
#include "db/TextChecks.h"
#include "db/Transaction.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace vadu::db {

SchemaRegistry& SchemaRegistry::instance() {
    static SchemaRegistry registry;
    return registry;
}

QString SchemaRegistry::digest() const {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Migration& m : all_) {
        hash.addData(m.id.toUtf8());
        hash.addData(m.ddl.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex().left(10));
}

void SchemaRegistry::add(const QString& module, std::vector<Migration> migrations) {
    if (modules_.contains(module))
        return;
    modules_.append(module);
    for (auto& m : migrations)
        all_.push_back(std::move(m));
}

bool SchemaRegistry::hasModule(const QString& module) const {
    return modules_.contains(module);
}

void SchemaRegistry::clear() {
    modules_.clear();
    all_.clear();
}

QStringList splitStatements(const QString& ddl) {
    QStringList out;
    static const QRegularExpression end(QStringLiteral(";[ \\t]*(\\r?\\n|$)"));
    for (const QString& part : ddl.split(end)) {
        QString statement;
        for (const QString& line : part.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1String("--")))
                continue;
            statement += line + QLatin1Char('\n');
        }
        statement = statement.trimmed();
        if (!statement.isEmpty())
            out.append(statement);
    }
    return out;
}

namespace {

// Opens a schema-upgrade transaction holding the upgrade lock. The upgrade may wait for
// another workstation's upgrade as long as that takes, not only the interactive lock wait.
void lockSchema() {
    const QString lock = Database::dialect().lockSchema();
    if (lock.isEmpty())
        return;
    Sql(QStringLiteral("SET LOCAL lock_timeout = 0")).exec();
    Sql(lock).exec();
}

// The steps recorded in Sys_SchemaVersion, read without taking any lock; nullopt when the
// table does not exist yet.
std::optional<QSet<QString>> appliedMigrations() {
    if (!tableExists(QStringLiteral("Sys_SchemaVersion")))
        return std::nullopt;
    QSet<QString> applied;
    Sql q(QStringLiteral("SELECT MigrationId FROM Sys_SchemaVersion"));
    q.exec();
    while (q.next())
        applied.insert(q.value(0).toString());
    return applied;
}

// The recorded steps this program does not have: a newer program upgraded the database.
QStringList unknownMigrations(const QSet<QString>& applied) {
    QSet<QString> ours;
    for (const Migration& m : SchemaRegistry::instance().migrations())
        ours.insert(m.id);
    QStringList unknown;
    for (const QString& id : applied)
        if (!ours.contains(id))
            unknown.append(id);
    unknown.sort();
    return unknown;
}

// Refuses a database that a newer program has upgraded: this program would write it without
// what the newer one keeps (day sums, new columns), so it writes nothing at all.
void refuseNewerDatabase(const QSet<QString>& applied) {
    const QStringList unknown = unknownMigrations(applied);
    if (!unknown.isEmpty())
        throw DbError(newerDatabaseText(unknown));
}

bool allApplied(const QSet<QString>& applied) {
    for (const Migration& m : SchemaRegistry::instance().migrations())
        if (!applied.contains(m.id))
            return false;
    return true;
}

} // namespace

QString newerDatabaseText(const QStringList& unknownIds) {
    return QStringLiteral("数据库已由更新版本的程序升级（%1），本工作站的程序版本过旧,"
                          "请先升级本工作站的程序!")
        .arg(unknownIds.join(QStringLiteral(", ")));
}

namespace {

// Applies the registered migrations that `wanted` accepts and that are not recorded yet.
QStringList applyMigrations(const std::function<bool(const Migration&)>& wanted) {
    // Most starts find nothing to do: they only read, so they need neither the write lock
    // nor the right to create tables.
    std::optional<QSet<QString>> known = appliedMigrations();
    if (known)
        refuseNewerDatabase(*known);
    if (known && allApplied(*known))
        return {};
    if (!known) {
        Transaction tx;
        lockSchema();
        execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Sys_SchemaVersion ("
                               " MigrationId VARCHAR(120) NOT NULL PRIMARY KEY,"
                               " AppliedAt VARCHAR(19) NOT NULL)"));
        tx.commit();
        known = QSet<QString>();
    }
    const QSet<QString> applied = *known;
    QStringList done;
    const Dialect& dialect = Database::dialect();
    // A SQLite upgrade may wait long for a writer on another workstation.
    const SqliteBusyWait longWait;
    for (const Migration& m : SchemaRegistry::instance().migrations()) {
        if (applied.contains(m.id) || !wanted(m))
            continue;
        try {
            Transaction tx;
            lockSchema();
            // Another workstation may have applied it meanwhile: re-check under the lock.
            if (exists(QStringLiteral("SELECT 1 FROM Sys_SchemaVersion WHERE MigrationId = :id"),
                       {{QStringLiteral("id"), m.id}}))
                continue;
            for (const QString& statement : splitStatements(dialect.expandDdl(m.ddl)))
                execute(statement);
            if (m.code)
                m.code();
            execute(QStringLiteral("INSERT INTO Sys_SchemaVersion (MigrationId, AppliedAt) "
                                   "VALUES (:id, %1)")
                        .arg(dialect.currentTimestamp()),
                    {{QStringLiteral("id"), m.id}});
            tx.commit();
            done.append(m.id);
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("数据库结构升级失败（%1）：%2").arg(m.id, e.message()));
        }
    }
    StatementCache::clearAll();
    clearColumnWidths();
    return done;
}

} // namespace

QStringList migrate() {
    return applyMigrations([](const Migration&) { return true; });
}

namespace {
int g_seedsSkipped = 0;
} // namespace

ReferenceSeedsSkipped::ReferenceSeedsSkipped() {
    ++g_seedsSkipped;
}

ReferenceSeedsSkipped::~ReferenceSeedsSkipped() {
    --g_seedsSkipped;
}

bool referenceSeedsSkipped() {
    return g_seedsSkipped > 0;
}

QStringList migrateSteps(const QSet<QString>& ids) {
    return applyMigrations([&ids](const Migration& m) { return ids.contains(m.id); });
}

} // namespace vadu::db
