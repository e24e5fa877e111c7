/*
 * Runs the admin side's backup and restore requests. backupDatabase and restoreDatabase first
 * refuse a target that leads to one of the program's own files, and any call made while a
 * transaction is open; then they branch on the database dialect. The SQLite backup copies pages
 * from the shared connection into a locked temporary file through a connection that knows only
 * that file's descriptor, checks the copy's integrity, and only then renames it over the target.
 * The PostgreSQL backup points pg_dump's standard output at the same kind of file. runRestore
 * turns the exceptions raised by a restore's steps into an outcome.
 */
#include "admin/backup/DatabaseBackup.h"

#include "admin/backup/BackupTempFile.h"
#include "admin/backup/DescriptorDatabase.h"
#include "admin/backup/EngineRestore.h"
#include "admin/backup/PgTools.h"
#include "admin/backup/RestoreChecks.h"
#include "admin/backup/SqliteFiles.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/OwnFileGuard.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The whole database size is needed up front, both for the disk-space refusal and as the total
// that the progress share is measured against.
BackupOutcome sqliteBackup(const QString& file, const BackupProgress& progress) {
    const QString ran =
        QStringLiteral("sqlite3_backup %1 -> %2").arg(db::Database::databaseName(), file);
    sqlite3* source = sf::sharedHandle();
    if (!source)
        return failed(ran + QStringLiteral("\n无法取得数据库连接"));
    int rc = SQLITE_OK;
    const qint64 pages =
        sf::column(source, QStringLiteral("PRAGMA page_count"), &rc).value(0).toLongLong();
    const qint64 pageSize =
        sf::column(source, QStringLiteral("PRAGMA page_size"), &rc).value(0).toLongLong();
    // Example: 2500 pages of 4096 bytes give 10,240,000 bytes that the folder must have room for.
    const qint64 size = pages * pageSize;
    const QString folder = QFileInfo(file).absolutePath();
    if (const framework::Check full =
            restore_checks::spaceProblem(size, restore_checks::availableBytes(folder), folder))
        return framework::refusedWith<BackupOutcome>(*full);
    // Every early return below leaves this object to its destructor, which removes the temporary
    // file, so the target is untouched.
    BackupTempFile tmp(file);
    QString error;
    if (!tmp.create(&error))
        return failed(ran + QLatin1Char('\n') + error);
    ShareReporter report(progress, QStringLiteral("正在备份数据库,请稍候..."), size);
    report(0);
    // Written only through the descriptor of the file created above.
    sqlite3* target = sf::openOnDescriptor(tmp.descriptor(), &error,
                                           [&report](qint64 written) { report(written); });
    // A null target already carries openOnDescriptor's reason in error; pages are copied only on
    // an open handle.
    rc = target ? SQLITE_OK : SQLITE_CANTOPEN;
    if (rc == SQLITE_OK)
        rc = sf::copyPages(target, source);
    // Only errors from an open handle are rewritten here, so the text of a failed open from above
    // is kept.
    if (target && rc != SQLITE_OK)
        error = sf::inOurWords(rc, sf::errorText(target, rc));
    sqlite3_close(target);
    target = nullptr;
    // Reached only when nothing has failed so far. The copy is closed first, its WAL header is
    // reset, and it is reopened without a progress callback just for the integrity check.
    if (error.isEmpty() && sf::markWithoutLog(tmp.descriptor(), &error))
        target = sf::openOnDescriptor(tmp.descriptor(), &error);
    if (target) {
        reportStep(progress, QStringLiteral("正在检查备份文件..."));
        // The copy of a damaged database is as damaged as the original, so it must not
        // replace an earlier, sound backup.
        const QString problem = sf::integrityProblem(target);
        if (!problem.isEmpty())
            error = QStringLiteral("备份文件未通过完整性检查: ") + problem;
    }
    sqlite3_close(target);
    // Short-circuit order keeps the rename last: it runs only when the copy, the header rewrite
    // and the check all succeeded.
    if (rc != SQLITE_OK || !error.isEmpty() || !tmp.moveOverTarget(&error))
        return failed(ran + QLatin1Char('\n') + error);
    return {};
}

BackupOutcome pgBackup(const QString& file, const BackupProgress& progress) {
    QString error;
    pg_tools::Command cmd;
    cmd.program = pg_tools::toolPath(QStringLiteral("pg_dump"), &error);
    if (cmd.program.isEmpty())
        return failed(error);
    BackupTempFile tmp(file);
    if (!tmp.create(&error))
        return failed(QStringLiteral("pg_dump\n") + error);
    // The dump goes to the tool's standard output, which is the file created above: the tool
    // never opens anything by name.
    cmd.arguments << QStringLiteral("--format=custom")
                  << QStringLiteral("--lock-wait-timeout=%1").arg(kLockTimeoutMs)
                  << pg_tools::connectionArguments();
    cmd.output = tmp.descriptor();
    // Asks the descriptor itself how much pg_dump has written so far. For example, 3,670,016 bytes
    // show as 3.5 MB; -1 is passed in place of a share.
    const auto written = [&] {
        if (!progress)
            return;
        struct stat st {};
        if (::fstat(tmp.descriptor(), &st) == 0)
            progress(QStringLiteral("正在备份数据库,已写入 %1 MB...")
                         .arg(QString::number(double(st.st_size) / (1 << 20), 'f', 1)),
                     -1);
    };
    // Called once before the run, so a line reading 0.0 MB appears before any output arrives.
    written();
    error = pg_tools::run(cmd, written);
    // The dump is flushed to disk before the rename, so the target's name never points at data
    // that sits only in the page cache.
    if (error.isEmpty() && ::fsync(tmp.descriptor()) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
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

// Only framework::Refused and db::DbError become outcomes; any other exception passes through to
// the caller. A lost connection gets its own text, built from the error's detail.
BackupOutcome runRestore(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const framework::Refused& r) {
        return framework::refusedWith<BackupOutcome>(r.refusal());
    } catch (const db::DbError& e) {
        if (e.isConnectionLost())
            return failed(restore_checks::connectionLostText(e.detail()));
        return failed(framework::errorText(e));
    }
    return {};
}

BackupOutcome backupDatabase(const QString& file, const BackupProgress& progress) {
    if (const QString refusal = db::ownFileRefusal(file); !refusal.isEmpty())
        return framework::refusedWith<BackupOutcome>(framework::Refusal::error(refusal));
    if (db::Database::inTransaction())
        return refused(busyTransactionText());
    return db::Database::dialect().isSqlite() ? sqliteBackup(file, progress)
                                              : pgBackup(file, progress);
}

BackupOutcome restoreDatabase(const QString& file, const BackupProgress& progress) {
    // Not even opened: closing a descriptor on the database drops the program's locks on it.
    if (const QString refusal = db::ownFileRefusal(file); !refusal.isEmpty())
        return framework::refusedWith<BackupOutcome>(framework::Refusal::error(refusal));
    if (db::Database::inTransaction())
        return refused(busyTransactionText());
    if (!QFileInfo(file).isFile())
        return refused(file + QStringLiteral("\n文件没有找到!"));
    const bool sqlite = db::Database::dialect().isSqlite();
    // Only SQLite gets a work folder: the live database's folder, where fileProblem looks for room
    // for the restore's copies. PostgreSQL passes an empty one.
    const QString workFolder =
        sqlite ? QFileInfo(db::Database::databaseName()).absolutePath() : QString();
    if (const framework::Check bad = restore_checks::fileProblem(file, sqlite, workFolder))
        return framework::refusedWith<BackupOutcome>(*bad);
    return sqlite ? sqliteRestore(file, progress) : pgRestore(file, progress);
}

} // namespace vadu::admin
