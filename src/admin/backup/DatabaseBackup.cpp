#include "admin/backup/DatabaseBackup.h"

#include "admin/backup/BackupTempFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/RestoreGate.h"
#include "db/Schema.h"
#include "db/Session.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QThread>
#include <csignal>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vadu::admin {

namespace {

constexpr int kLockTimeoutMs = 15000;

sqlite3* sharedSqliteHandle() {
    const QVariant handle = db::Database::connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Copies database `from` into `to` page by page; retries while the source or the target is
// locked by another connection for a short while.
int copyPages(sqlite3* to, sqlite3* from) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return sqlite3_errcode(to);
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 200; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    const int finish = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finish : rc;
}

QString sqliteError(sqlite3* handle, int rc) {
    const char* message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    return QString::fromUtf8(message ? message : sqlite3_errstr(rc));
}

// SQLite's own integrity check of the written copy: the empty string when it answers "ok",
// otherwise its first line. The copy of a damaged database is as damaged as the original, so
// it must not replace an earlier, sound backup.
QString copyIntegrityProblem(sqlite3* copy) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &stmt, nullptr);
    QString first;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            first = QString::fromUtf8(text ? text : "");
        }
    }
    if (rc != SQLITE_ROW)
        first = sqliteError(copy, rc);
    sqlite3_finalize(stmt);
    if (first == QLatin1String("ok"))
        return {};
    return QStringLiteral("备份文件未通过完整性检查: ") + first.section(QLatin1Char('\n'), 0, 0);
}

BackupOutcome sqliteBackup(const QString& file) {
    const QString ran =
        QStringLiteral("sqlite3_backup %1 -> %2").arg(db::Database::databaseName(), file);
    sqlite3* source = sharedSqliteHandle();
    if (!source)
        return {false, ran + QStringLiteral("\n无法取得数据库连接")};
    BackupTempFile tmp(file);
    QString error;
    if (!tmp.create(&error))
        return {false, ran + QLatin1Char('\n') + error};
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(tmp.path()).constData(), &target,
                             SQLITE_OPEN_READWRITE, nullptr);
    // No rollback journal beside the copy: a copy cut off half-way is discarded anyway, and
    // an ended program leaves only the temporary file, which the next backup removes.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = copyPages(target, source);
    if (rc != SQLITE_OK)
        error = sqliteError(target, rc);
    else
        error = copyIntegrityProblem(target);
    sqlite3_close(target);
    if (rc != SQLITE_OK || !error.isEmpty() || !tmp.moveOverTarget(&error))
        return {false, ran + QLatin1Char('\n') + error};
    return {true, {}};
}

BackupOutcome sqliteRestore(const QString& file) {
    const QString ran =
        QStringLiteral("sqlite3_backup %1 -> %2").arg(file, db::Database::databaseName());
    sqlite3* target = sharedSqliteHandle();
    if (!target)
        return {false, ran + QStringLiteral("\n无法取得数据库连接")};
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &source, SQLITE_OPEN_READONLY,
                             nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        // Only a database of this program is taken: a stray file would wipe everything.
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(source,
                                "SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                "name='Sys_SchemaVersion'",
                                -1, &stmt, nullptr);
        bool ours = false;
        if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            ours = sqlite3_column_int(stmt, 0) == 1;
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            error = sqliteError(source, rc);
        else if (!ours) {
            rc = SQLITE_NOTADB;
            error = QStringLiteral("该文件不是本系统的数据库备份");
        }
    } else {
        error = sqliteError(source, rc);
    }
    if (rc == SQLITE_OK) {
        rc = copyPages(target, source);
        if (rc != SQLITE_OK)
            error = sqliteError(target, rc);
    }
    sqlite3_close(source);
    if (rc != SQLITE_OK)
        return {false, ran + QLatin1Char('\n') + error};
    return {true, {}};
}

struct PgCommand {
    QString program;
    QStringList arguments;
    QString shown; // the command as reported: no password in it
};

QStringList connectionArguments() {
    const QSqlDatabase c = db::Database::connection();
    QStringList args;
    if (!c.hostName().isEmpty())
        args << QStringLiteral("--host=") + c.hostName();
    if (c.port() > 0)
        args << QStringLiteral("--port=") + QString::number(c.port());
    if (!c.userName().isEmpty())
        args << QStringLiteral("--username=") + c.userName();
    args << QStringLiteral("--no-password");
    return args;
}

// A client tool must not outlive the program: a restore that goes on unseen after the
// program was killed or crashed replaces the club's data behind everyone's back. The child
// asks the kernel for SIGTERM when its parent ends (and ends at once when the parent is
// already gone); on that signal the tool drops its connection, and the server rolls back
// what it had not committed.
void endWithTheProgram(QProcess& process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
    });
}

// Runs a PostgreSQL client tool with the password in the child's environment only.
// Returns the empty string on success, otherwise the error text.
QString runPgTool(const PgCommand& command) {
    QProcess process;
    endWithTheProgram(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), db::Database::connection().password());
    // The same TLS and channel binding rules as the program's own connection.
    if (const auto security = db::session::pgSecurity(db::Database::settings(), nullptr)) {
        for (const auto& [name, value] : db::session::pgSecurityEnvironment(*security))
            env.insert(name, value);
    }
    env.insert(QStringLiteral("PGOPTIONS"),
               QStringLiteral("-c lock_timeout=%1").arg(kLockTimeoutMs));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(command.program, command.arguments);
    if (!process.waitForStarted(10000))
        return process.errorString();
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    if (errors.contains(QLatin1String("server version mismatch")))
        return QStringLiteral("%1 的版本低于数据库服务器的版本\n").arg(command.program) + errors;
    return errors.isEmpty() ? QStringLiteral("exit code %1").arg(process.exitCode()) : errors;
}

BackupOutcome pgBackup(const QString& file) {
    BackupTempFile tmp(file);
    PgCommand cmd;
    cmd.program = QStringLiteral("pg_dump");
    cmd.arguments << QStringLiteral("--format=custom")
                  << QStringLiteral("--lock-wait-timeout=%1").arg(kLockTimeoutMs)
                  << connectionArguments() << QStringLiteral("--file=") + tmp.path()
                  << QStringLiteral("--dbname=") + db::Database::connection().databaseName();
    cmd.shown = cmd.program + QLatin1Char(' ') + cmd.arguments.join(QLatin1Char(' '));
    QString error;
    if (!tmp.create(&error))
        return {false, cmd.shown + QLatin1Char('\n') + error};
    error = runPgTool(cmd);
    if (error.isEmpty())
        tmp.moveOverTarget(&error);
    if (!error.isEmpty())
        return {false, cmd.shown + QLatin1Char('\n') + error};
    return {true, {}};
}

// The tables a custom-format dump holds, read from its table of contents (lower case).
// Empty with `error` set when the file cannot be listed.
QSet<QString> dumpedTables(const QString& file, QString* error) {
    QProcess process;
    endWithTheProgram(process);
    process.start(QStringLiteral("pg_restore"),
                  {QStringLiteral("--list"), QStringLiteral("--"), file});
    QSet<QString> tables;
    if (!process.waitForStarted(10000)) {
        *error = process.errorString();
        return tables;
    }
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return tables;
    }
    static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (\\S+) (\\S+) "));
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch m = entry.match(QString::fromUtf8(line));
        if (m.hasMatch() && m.captured(1) != QLatin1String("DATA"))
            tables.insert(m.captured(2).toLower());
    }
    return tables;
}

BackupOutcome pgRestore(const QString& file) {
    // pg_restore --clean drops and restores only what the dump holds: a table created after
    // the backup would survive beside the restored schema history and break the upgrade that
    // follows, after the data had been replaced. Such a restore is refused before it starts.
    QString listError;
    const QSet<QString> dumped = dumpedTables(file, &listError);
    if (!listError.isEmpty())
        return {false, QStringLiteral("pg_restore --list %1\n%2").arg(file, listError)};
    QStringList extra;
    for (const QString& t : db::Database::connection().tables())
        if (!dumped.contains(t.toLower()))
            extra << t;
    if (!extra.isEmpty())
        return {false, QStringLiteral("pg_restore --list %1\n备份文件中没有数据表: %2")
                           .arg(file, extra.join(QLatin1Char(' ')))};
    PgCommand cmd;
    cmd.program = QStringLiteral("pg_restore");
    cmd.arguments << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                  << QStringLiteral("--single-transaction") << QStringLiteral("--no-owner")
                  << QStringLiteral("--exit-on-error") << connectionArguments()
                  << QStringLiteral("--dbname=") + db::Database::connection().databaseName()
                  << QStringLiteral("--") << file;
    cmd.shown = cmd.program + QLatin1Char(' ') + cmd.arguments.join(QLatin1Char(' '));
    // Other desks wait for the restore (their transactions are refused while it runs) and
    // learn afterwards that it happened.
    try {
        db::restore_gate::lockForRestore();
    } catch (const db::DbError& e) {
        return {false, cmd.shown + QLatin1Char('\n') + e.message()};
    }
    QString error = runPgTool(cmd);
    try {
        db::restore_gate::unlockAfterRestore();
    } catch (const db::DbError& e) {
        if (error.isEmpty())
            error = e.message();
    }
    if (!error.isEmpty())
        return {false, cmd.shown + QLatin1Char('\n') + error};
    return {true, {}};
}

} // namespace

QString busyTransactionText() {
    return QStringLiteral("当前有未完成的数据库事务,请稍后再试!");
}

BackupOutcome backupDatabase(const QString& file) {
    if (db::Database::inTransaction())
        return {false, busyTransactionText()};
    return db::Database::dialect().isSqlite() ? sqliteBackup(file) : pgBackup(file);
}

BackupOutcome restoreDatabase(const QString& file) {
    if (db::Database::inTransaction())
        return {false, busyTransactionText()};
    if (!QFileInfo(file).isFile())
        return {false, file + QStringLiteral("\n文件没有找到!")};
    BackupOutcome outcome =
        db::Database::dialect().isSqlite() ? sqliteRestore(file) : pgRestore(file);
    if (!outcome.ok)
        return outcome;
    try {
        db::migrate();
    } catch (const db::DbError& e) {
        return {false, QStringLiteral("schema upgrade\n") + e.message()};
    }
    return outcome;
}

} // namespace vadu::admin
