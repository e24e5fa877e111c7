#pragma once

#include "db/Dialect.h"

#include <QSqlDatabase>
#include <QString>

namespace vadu::db {

// The four connection values of UserSet.ini [DBConn]. An empty server means the embedded
// SQLite database, whose file `database` names (relative to the program folder).
struct ConnectionSettings {
    QString server;
    QString database;
    QString user;
    QString password;
};

// The program's one shared database connection. Every screen and operation runs its
// statements on it; the other workstations are reached only through the database.
class Database {
public:
    static constexpr const char* kConnectionName = "AdoConn";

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

    // Depth of open Transaction guards on the shared connection; timers skip their work
    // while it is above zero.
    static bool inTransaction();
};

} // namespace vadu::db
