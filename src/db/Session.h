#pragma once

#include "db/Database.h"

#include <QSqlDatabase>
#include <QString>

namespace vadu::db::session {

// How long an interactive statement waits for a lock another workstation holds before it
// gives up with DbError::kLockTimeoutText (PostgreSQL lock_timeout, SQLite busy timeout).
constexpr int kLockWaitMs = 5000;
// A PostgreSQL session that sits inside a transaction without sending anything for this long
// is ended by the server, which releases its locks: the program never waits for the operator
// inside a transaction, so such a session belongs to a frozen or dead workstation.
constexpr int kIdleInTransactionMs = 30000;
// TCP keepalives (both ends) and the limit for unacknowledged data, so that a connection to a
// vanished peer is noticed within about a minute.
constexpr int kKeepaliveIdleS = 30;
constexpr int kKeepaliveIntervalS = 10;
constexpr int kKeepaliveCount = 3;
constexpr int kTcpUserTimeoutMs = 30000;

// Fills a new (not yet opened) connection with the settings and the driver's options.
void configure(QSqlDatabase& db, const ConnectionSettings& settings);

// Runs the session setup on a freshly opened connection: SQLite's pragmas, PostgreSQL's
// session settings (time zone of this workstation, lock wait, idle-in-transaction limit,
// server-side keepalives). False with the reason in `error` when the connection cannot be
// used.
bool start(QSqlDatabase& db, QString* error);

// The IANA name of this workstation's time zone, as PostgreSQL's TimeZone setting takes it;
// empty when the system gives none.
QString workstationZone();

// Whether an open PostgreSQL connection still reaches its server. Cheap: looks at the socket
// without a round trip unless the server has sent something while the connection was idle
// (then one "SELECT 1" decides). Always true on SQLite.
bool isAlive(QSqlDatabase& db);

} // namespace vadu::db::session

namespace vadu::db {

// While it lives, SQLite statements of the shared connection wait up to a minute for another
// workstation's write instead of the interactive limit: a schema upgrade must not fail
// because a desk is busy. Nothing on PostgreSQL (the upgrade sets its own lock wait).
class SqliteBusyWait {
public:
    SqliteBusyWait();
    ~SqliteBusyWait();
    SqliteBusyWait(const SqliteBusyWait&) = delete;
    SqliteBusyWait& operator=(const SqliteBusyWait&) = delete;

private:
    bool active_ = false;
};

} // namespace vadu::db
