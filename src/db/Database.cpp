/*
 * Keeps the program's shared Qt SQL connection and its file-wide state: the dialect, the settings
 * it was opened with, a broken flag and a generation counter. open builds the connection through
 * openNamed, which configures and starts the session and removes the connection again on any
 * failure. Only after success are the dialect, settings and counters set. ensureConnected checks a
 * PostgreSQL connection before work and reopens it in place once, raising the generation. Further
 * named connections, the number connection among them, use the same settings and session.
 */
#include "db/Database.h"

#include "db/DbError.h"
#include "db/RestoreGate.h"
#include "db/Session.h"
#include "db/StatementCache.h"
#include "db/TextChecks.h"
#include "db/TransactionState.h"

#include <QFile>
#include <QSqlError>
#include <QStringList>
#include <sys/stat.h>

namespace vadu::db {

namespace {

// SQLite until a successful open sets the engine from the settings.
Dialect g_dialect{Engine::SQLite};
ConnectionSettings g_settings;
// Rises on every successful open and every reopen by ensureConnected.
quint64 g_generation = 0;
bool g_broken = false;

// A blank server, spaces included, picks the embedded SQLite driver; any other server picks
// PostgreSQL.
QString driverFor(const ConnectionSettings& settings) {
    return settings.server.trimmed().isEmpty() ? QStringLiteral("QSQLITE")
                                               : QStringLiteral("QPSQL");
}

void removeConnection(const QString& name) {
    if (!QSqlDatabase::contains(name))
        return;
    StatementCache::forConnection(name).clear();
    {
        // The handle lives in its own block so that no copy of it remains when removeDatabase
        // runs, which Qt requires to remove a connection cleanly.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Opens connection `name` with `settings` and the program's session; on failure nothing of
// it stays.
bool openNamed(const QString& name, const ConnectionSettings& settings, QString* error) {
    // Dropping an earlier connection of this name first means the driver and settings are always
    // the ones given now.
    removeConnection(name);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverFor(settings), name);
        // An SQLite connection without a file name gets a message instead of an open attempt.
        if (driverFor(settings) == QLatin1String("QSQLITE") &&
            settings.database.trimmed().isEmpty()) {
            if (error)
                *error = QStringLiteral("没有指定数据库文件");
        } else if (session::configure(db, settings, error)) {
            if (!db.open()) {
                if (error)
                    *error = db.lastError().text();
            } else if (session::start(db, error)) {
                return true;
            }
        }
    }
    // Every failure branch ends here, so the half-built connection does not stay registered.
    removeConnection(name);
    return false;
}

// Reopens a connection in place (same settings and driver): the prepared statements of the
// old one are gone.
bool reopen(const QString& name, QString* error) {
    StatementCache::forConnection(name).clear();
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.close();
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return session::start(db, error);
}

} // namespace

bool Database::open(const ConnectionSettings& settings, QString* error) {
    close();
    if (!openNamed(QLatin1String(kConnectionName), settings, error))
        return false;
    // Dialect, settings and flags change only after success. The generation rises so that a
    // transaction begun on the previous connection cannot commit, and the transaction depth and
    // restore gate start afresh.
    g_dialect = Dialect(settings.server.trimmed().isEmpty() ? Engine::SQLite : Engine::PostgreSQL);
    g_settings = settings;
    g_broken = false;
    ++g_generation;
    TransactionState::reset();
    restore_gate::forget();
    return true;
}

void Database::close() {
    clearColumnWidths(); // the next database may declare its columns otherwise
    // The number connection is removed before the shared one; an absent one is skipped.
    removeConnection(QLatin1String(kNumberConnectionName));
    removeConnection(QLatin1String(kConnectionName));
    TransactionState::reset();
}

bool Database::isOpen() {
    return QSqlDatabase::contains(QLatin1String(kConnectionName)) &&
           QSqlDatabase::database(QLatin1String(kConnectionName), false).isOpen();
}

QSqlDatabase Database::connection() {
    return QSqlDatabase::database(QLatin1String(kConnectionName), false);
}

Engine Database::engine() {
    return g_dialect.engine();
}

const Dialect& Database::dialect() {
    return g_dialect;
}

QString Database::databaseName() {
    return connection().databaseName();
}

const ConnectionSettings& Database::settings() {
    return g_settings;
}

QString Database::connectionKey() {
    const QSqlDatabase db = connection();
    QStringList key{
        db.driverName(), db.databaseName(), db.hostName(),      QString::number(db.port()),
        db.userName(),   db.password(),     db.connectOptions()};
    struct stat file {};
    if (db.driverName() == QLatin1String("QSQLITE") &&
        ::stat(QFile::encodeName(db.databaseName()).constData(), &file) == 0)
        key << QString::number(file.st_dev) << QString::number(file.st_ino);
    // The parts are joined with U+001F so that neighbouring values cannot run together into the
    // same key.
    return key.join(QChar(0x1f));
}

bool Database::openAnother(const QString& name, QString* error) {
    return openNamed(name, g_settings, error);
}

void Database::closeAnother(const QString& name) {
    removeConnection(name);
    // Unlike removal alone, this also drops the cache entry of the connection's name.
    StatementCache::drop(name);
}

bool Database::inTransaction() {
    return TransactionState::depth() > 0;
}

void Database::ensureConnected() {
    if (!QSqlDatabase::contains(QLatin1String(kConnectionName)))
        throw DbError::connectionLost(QStringLiteral("no connection"));
    QSqlDatabase db = connection();
    // SQLite is never checked or reopened. PostgreSQL is pinged only while it is not marked
    // broken, and a marked connection goes straight to a reopen.
    if (g_dialect.isSqlite() || (!g_broken && session::isAlive(db)))
        return;
    QString error;
    if (!reopen(QLatin1String(kConnectionName), &error)) {
        // The mark stays after a failed reopen, so the next call tries to reopen again.
        g_broken = true;
        throw DbError::connectionLost(error);
    }
    g_broken = false;
    // A successful reopen counts as a new opening of the connection.
    ++g_generation;
}

void Database::markBroken() {
    // The mark is ignored on SQLite, so isBroken stays false there.
    if (!g_dialect.isSqlite())
        g_broken = true;
}

bool Database::isBroken() {
    return g_broken;
}

quint64 Database::generation() {
    return g_generation;
}

QSqlDatabase Database::numberConnection() {
    const QString name = QLatin1String(kNumberConnectionName);
    QString error;
    if (!QSqlDatabase::contains(name)) {
        // A failed open has already removed the connection, so the next call tries to open it from
        // the start.
        if (!openNamed(name, g_settings, &error))
            throw DbError::connectionLost(error);
        return QSqlDatabase::database(name, false);
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // No broken flag is kept for this connection, so the liveness check runs on every call.
    if (!session::isAlive(db) && !reopen(name, &error))
        throw DbError::connectionLost(error);
    return db;
}

} // namespace vadu::db
