#include "admin/backup/DatabaseBackup.h"

#include "admin/backup/BackupTempFile.h"
#include "admin/backup/EngineRestore.h"
#include "admin/backup/PgTools.h"
#include "admin/backup/SqliteFiles.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace vadu::admin {

namespace {

namespace sf = sqlite_files;

BackupOutcome failed(const QString& error) {
    BackupOutcome out;
    out.error = error;
    return out;
}

BackupOutcome refused(const QString& text) {
    return framework::refusedWith<BackupOutcome>(framework::Refusal::info(text));
}

constexpr int kLockTimeoutMs = 15000;

BackupOutcome sqliteBackup(const QString& file) {
    const QString ran =
        QStringLiteral("sqlite3_backup %1 -> %2").arg(db::Database::databaseName(), file);
    sqlite3* source = sf::sharedHandle();
    if (!source)
        return failed(ran + QStringLiteral("\n无法取得数据库连接"));
    BackupTempFile tmp(file);
    QString error;
    if (!tmp.create(&error))
        return failed(ran + QLatin1Char('\n') + error);
    sqlite3* target = sf::open(tmp.path(), SQLITE_OPEN_READWRITE, &error);
    int rc = target ? SQLITE_OK : SQLITE_CANTOPEN;
    // No rollback journal beside the copy: a copy cut off half-way is discarded anyway, and
    // an ended program leaves only the temporary file, which the next backup removes.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sf::copyPages(target, source);
    if (target && rc != SQLITE_OK) {
        error = sf::errorText(target, rc);
    } else if (target) {
        // The copy of a damaged database is as damaged as the original, so it must not
        // replace an earlier, sound backup.
        const QString problem = sf::integrityProblem(target);
        if (!problem.isEmpty())
            error = QStringLiteral("备份文件未通过完整性检查: ") + problem;
    }
    sqlite3_close(target);
    if (rc != SQLITE_OK || !error.isEmpty() || !tmp.moveOverTarget(&error))
        return failed(ran + QLatin1Char('\n') + error);
    return {};
}

BackupOutcome pgBackup(const QString& file) {
    QString error;
    pg_tools::Command cmd;
    cmd.program = pg_tools::toolPath(QStringLiteral("pg_dump"), &error);
    if (cmd.program.isEmpty())
        return failed(error);
    BackupTempFile tmp(file);
    if (!tmp.create(&error))
        return failed(QStringLiteral("pg_dump\n") + error);
    cmd.arguments << QStringLiteral("--format=custom")
                  << QStringLiteral("--lock-wait-timeout=%1").arg(kLockTimeoutMs)
                  << pg_tools::connectionArguments() << QStringLiteral("--file=") + tmp.path();
    error = pg_tools::run(cmd);
    if (error.isEmpty())
        tmp.moveOverTarget(&error);
    if (!error.isEmpty())
        return failed(cmd.shown() + QLatin1Char('\n') + error);
    return {};
}

} // namespace

QString busyTransactionText() {
    return QStringLiteral("当前有未完成的数据库事务,请稍后再试!");
}

BackupOutcome runRestore(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const framework::Refused& r) {
        return framework::refusedWith<BackupOutcome>(r.refusal());
    } catch (const db::DbError& e) {
        return failed(framework::errorText(e));
    }
    return {};
}

BackupOutcome backupDatabase(const QString& file) {
    if (db::Database::inTransaction())
        return refused(busyTransactionText());
    return db::Database::dialect().isSqlite() ? sqliteBackup(file) : pgBackup(file);
}

BackupOutcome restoreDatabase(const QString& file) {
    if (db::Database::inTransaction())
        return refused(busyTransactionText());
    if (!QFileInfo(file).isFile())
        return refused(file + QStringLiteral("\n文件没有找到!"));
    return db::Database::dialect().isSqlite() ? sqliteRestore(file) : pgRestore(file);
}

} // namespace vadu::admin
