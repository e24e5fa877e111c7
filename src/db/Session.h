#pragma once

#include "db/Database.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

#include <optional>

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

// How a PostgreSQL connection protects itself and the password, as libpq's options:
// - sslmode: [DBConn] SslMode, "prefer" when empty (TLS when the server offers it);
// - sslrootcert: [DBConn] SslRootCert, the club's root certificate (relative to the program
//   folder), empty for libpq's default;
// - channel_binding: "require" whenever the mode requires TLS, so the password is never sent
//   at all: the client answers only SCRAM-SHA-256-PLUS, bound to that TLS channel (a server or
//   relay that asks for a clear-text or md5 password, or for none, is refused). Without
//   required TLS it is "prefer": libpq 15 then answers whatever the server asks for, so only
//   SslMode=verify-full keeps the password from a server that is not the club's.
struct PgSecurity {
    QString sslMode;
    QString sslRootCert; // absolute path, or empty
    QString channelBinding;
};

// The checked security options of `settings`; nullopt with the reason in `error` for a mode
// libpq does not know or a certificate path the driver cannot pass on.
std::optional<PgSecurity> pgSecurity(const ConnectionSettings& settings, QString* error);

// The same options as the environment of a PostgreSQL client program (PGSSLMODE,
// PGSSLROOTCERT, PGCHANNELBINDING), for tools such as pg_dump that connect by themselves.
QList<QPair<QString, QString>> pgSecurityEnvironment(const PgSecurity& security);

// The SQLite file `settings` name (relative to the program folder); empty when they name a
// PostgreSQL server.
QString sqliteFile(const ConnectionSettings& settings);

// Fills a new (not yet opened) connection with the settings and the driver's options. False
// with the reason in `error` when the settings cannot be used.
bool configure(QSqlDatabase& db, const ConnectionSettings& settings, QString* error);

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
