#include "db/Database.h"

#include "db/DbError.h"
#include "db/ProgramFolder.h"
#include "db/TransactionState.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace vadu::db {

namespace {

Dialect g_dialect{Engine::SQLite};

QString hostPart(const QString& server) {
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? server.left(colon) : server;
}

int portPart(const QString& server) {
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return -1;
    bool ok = false;
    const int port = server.mid(colon + 1).toInt(&ok);
    return ok ? port : -1;
}

bool runPragma(QSqlDatabase& db, const QString& sql, QString* error) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

bool Database::open(const ConnectionSettings& settings, QString* error) {
    close();
    const bool sqlite = settings.server.trimmed().isEmpty();
    QSqlDatabase db =
        QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                  QLatin1String(kConnectionName));
    if (sqlite) {
        if (settings.database.trimmed().isEmpty()) {
            if (error)
                *error = QStringLiteral("没有指定数据库文件");
            db = QSqlDatabase(); // release the handle so the connection can be removed
            close();
            return false;
        }
        QString path = settings.database.trimmed();
        if (QDir::isRelativePath(path))
            path = programPath(path);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db.setHostName(hostPart(settings.server.trimmed()));
        const int port = portPart(settings.server.trimmed());
        if (port > 0)
            db.setPort(port);
        db.setDatabaseName(settings.database.trimmed());
        db.setUserName(settings.user.trimmed());
        db.setPassword(settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        db = QSqlDatabase();
        close();
        return false;
    }
    g_dialect = Dialect(sqlite ? Engine::SQLite : Engine::PostgreSQL);
    QString pragmaError;
    if (sqlite) {
        // Reading the catalogue also fails on a file that is not a database. The journal mode
        // is stored in the file, so it is switched only in this program's own databases (or
        // new ones): a file of another program is left exactly as it is.
        QSqlQuery tables(db);
        if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            if (error)
                *error = tables.lastError().text();
            tables = QSqlQuery();
            db = QSqlDatabase();
            close();
            return false;
        }
        bool anyTable = false, ours = false;
        while (tables.next()) {
            const QString name = tables.value(0).toString();
            anyTable = anyTable || !name.startsWith(QLatin1String("sqlite_"));
            ours =
                ours || name.compare(QLatin1String("Sys_SchemaVersion"), Qt::CaseInsensitive) == 0;
        }
        tables = QSqlQuery();
        if ((!anyTable || ours) &&
            !runPragma(db, QStringLiteral("PRAGMA journal_mode=WAL"), &pragmaError)) {
            if (error)
                *error = pragmaError;
            db = QSqlDatabase();
            close();
            return false;
        }
        if (!runPragma(db, QStringLiteral("PRAGMA foreign_keys=ON"), &pragmaError) ||
            !runPragma(db, QStringLiteral("PRAGMA synchronous=NORMAL"), &pragmaError)) {
            if (error)
                *error = pragmaError;
            db = QSqlDatabase();
            close();
            return false;
        }
    } else {
        runPragma(db, QStringLiteral("SET client_min_messages TO WARNING"), &pragmaError);
    }
    TransactionState::reset();
    return true;
}

void Database::close() {
    if (QSqlDatabase::contains(QLatin1String(kConnectionName))) {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnectionName), false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kConnectionName));
    }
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

bool Database::inTransaction() {
    return TransactionState::depth() > 0;
}

} // namespace vadu::db
