/*
 * Wraps the raw SQLite C API for the backup and restore code: it finds the handle under the shared
 * Qt connection, opens files, copies a whole database with the online backup API, runs statements
 * with text binds, reads one column, and turns SQLite codes into operator messages. run() and
 * column() share prepare(), which binds texts to ?1, ?2... in order, and both finalize their
 * statement on every path. Failures come back as SQLite codes, not exceptions, and callers turn
 * them into text with errorText() and inOurWords().
 */
#include "admin/backup/SqliteFiles.h"

#include "db/Database.h"

#include <QFile>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

namespace vadu::admin::sqlite_files {

sqlite3* sharedHandle() {
    // Qt's SQLite driver hands out its sqlite3* inside a QVariant; any other type name gives
    // nullptr instead of a misread variant.
    const QVariant handle = db::Database::connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

int copyPages(sqlite3* to, sqlite3* from) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return sqlite3_errcode(to);
    int rc = SQLITE_OK;
    // Step -1 copies every page in one call; while either side is busy or locked it retries up to
    // 200 times, 50 ms apart (about ten seconds), then returns that code.
    for (int attempt = 0; attempt < 200; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    const int finish = sqlite3_backup_finish(backup);
    // A finished copy returns finish's code, SQLITE_OK once committed; any other last step code
    // wins over it.
    return rc == SQLITE_DONE ? finish : rc;
}

QString errorText(sqlite3* handle, int rc) {
    const char* message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    return QString::fromUtf8(message ? message : sqlite3_errstr(rc));
}

QString inOurWords(int rc, const QString& detail) {
    QString words;
    // Masking with 0xff turns an extended code into its primary one, e.g. SQLITE_IOERR_READ (266)
    // becomes SQLITE_IOERR (10).
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        words = QStringLiteral("不是数据库文件");
        break;
    case SQLITE_CORRUPT:
        words = QStringLiteral("文件内容不完整或已被改动");
        break;
    case SQLITE_CANTOPEN:
        words = QStringLiteral("无法打开文件");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
        words = QStringLiteral("没有读写该文件的权限");
        break;
    case SQLITE_IOERR:
        words = QStringLiteral("读写文件时出错");
        break;
    case SQLITE_FULL:
        words = QStringLiteral("磁盘空间不足");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        words = QStringLiteral("文件正被其他程序使用");
        break;
    case SQLITE_NOMEM:
        words = QStringLiteral("内存不足");
        break;
    default:
        words = QStringLiteral("数据库文件操作失败");
        break;
    }
    return detail.isEmpty() ? words : words + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QString integrityProblem(sqlite3* handle) {
    int rc = SQLITE_OK;
    const QStringList lines = column(handle, QStringLiteral("PRAGMA integrity_check"), &rc);
    if (rc != SQLITE_OK)
        return errorText(handle, rc);
    if (lines.value(0) == QLatin1String("ok"))
        return {};
    return lines.value(0).section(QLatin1Char('\n'), 0, 0);
}

namespace {

int prepare(sqlite3* handle, const QString& sql, const QStringList& binds, sqlite3_stmt** stmt) {
    int rc = sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, stmt, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < binds.size(); ++i) {
        const QByteArray bytes = binds.at(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, needed because bytes is freed at the end of
        // each turn.
        rc =
            sqlite3_bind_text(*stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    return rc;
}

} // namespace

int run(sqlite3* handle, const QString& sql, const QStringList& binds) {
    sqlite3_stmt* stmt = nullptr;
    int rc = prepare(handle, sql, binds, &stmt);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        // Rows are skipped; any other code ends the loop through rc.
        if (step != SQLITE_ROW)
            rc = step;
    }
    sqlite3_finalize(stmt);
    return rc;
}

QStringList column(sqlite3* handle, const QString& sql, int* rc, const QStringList& binds) {
    sqlite3_stmt* stmt = nullptr;
    QStringList values;
    *rc = prepare(handle, sql, binds, &stmt);
    while (*rc == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            *rc = step;
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // A NULL value gives an empty string, so NULL and '' look the same.
        values << QString::fromUtf8(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return values;
}

QString quoted(const QString& name) {
    // Inner double quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

sqlite3* open(const QString& path, int flags, QString* error, int* rc) {
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    if (rc)
        *rc = code;
    if (code == SQLITE_OK)
        return handle;
    *error = inOurWords(code, errorText(handle, code));
    // The handle can exist even when opening fails; it is read for the message, then closed. error
    // must not be null here.
    sqlite3_close(handle);
    return nullptr;
}

} // namespace vadu::admin::sqlite_files
