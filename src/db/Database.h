#pragma once

#include "db/Dialect.h"

#include <QSqlDatabase>
#include <QString>

namespace vadu::db {

// The connection values of UserSet.ini [DBConn]. An empty server means the embedded SQLite
// database, whose file `database` names (relative to the program folder). `sslMode` and
// `sslRootCert` apply to PostgreSQL only (see db/Session.h).
struct ConnectionSettings {
    QString server;
    QString database;
    QString user;
    QString password;
    QString sslMode;
    QString sslRootCert;
};

// The program's one shared database connection. Every screen and operation runs its
// statements on it; the other workstations are reached only through the database.
//
// Every connection the program opens gets the same session: on SQLite WAL mode, foreign keys,
// synchronous=FULL and the lock wait limit; on PostgreSQL this workstation's time zone, the
// lock wait limit, the idle-in-transaction limit and TCP keepalives (see db/Session.h).
//
// A PostgreSQL connection can break (server restart, network). Before each statement outside
// a transaction and before each BEGIN the connection is checked, and a broken one is reopened
// once with the same settings; when that fails the statement throws DbError with
// DbError::kConnectionLostText. A transaction that the loss cut off is never continued on the
// new connection: its statements and its commit fail.
class Database {
public:
    static constexpr const char* kConnectionName = "AdoConn";
    // PostgreSQL only: the second connection on which document numbers are drawn, each in its
    // own short transaction.
    static constexpr const char* kNumberConnectionName = "AdoConnBillNo";

    // Opens (or reopens) the shared connection. On failure returns false with the driver's
    // message in `error` and leaves no connection open.
    static bool open(const ConnectionSettings& settings, QString* error = nullptr);
    static void close();
    static bool isOpen();

    static QSqlDatabase connection();
    static Engine engine();
    static const Dialect& dialect();
    // The database name of the open connection (file path on SQLite).
    static QString databaseName();
    // The settings the shared connection was opened with, for a second connection to the
    // same database (a reader that must not disturb the shared connection's transaction).
    static const ConnectionSettings& settings();
    // Identifies the shared connection's parameters, so a connection kept beside it notices
    // when they change. For SQLite also the file itself: a database file replaced under the
    // same name (a restore) must not be read through a connection to the old one.
    static QString connectionKey();
    // Opens another connection named `name` to the shared connection's database, with the
    // same session. False with the driver's message in `error`.
    static bool openAnother(const QString& name, QString* error = nullptr);
    // Closes a connection opened by openAnother and forgets its prepared statements; called
    // on the thread that opened it.
    static void closeAnother(const QString& name);

    // Depth of open Transaction guards on the shared connection; timers skip their work
    // while it is above zero.
    static bool inTransaction();

    // Makes sure the shared connection reaches its database before a statement or BEGIN
    // outside a transaction: a broken connection is reopened once. Throws DbError
    // (isConnectionLost) when it cannot be reopened.
    static void ensureConnected();
    // Notes that a statement found the shared connection broken; the next check reopens it.
    static void markBroken();
    static bool isBroken();
    // Counts the openings of the shared connection: a transaction that began on an earlier
    // one cannot commit.
    static quint64 generation();

    // PostgreSQL: the number connection, opened on first use and checked (reopened once when
    // broken) on every call. Throws DbError when it cannot be opened.
    static QSqlDatabase numberConnection();
};

} // namespace vadu::db
