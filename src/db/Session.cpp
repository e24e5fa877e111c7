#include "db/Session.h"

#include "db/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vadu::db::session {

namespace {

bool isSqlite(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QSQLITE");
}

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

bool run(QSqlDatabase& db, const QString& sql, QString* error) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// A new database file is created readable and writable by its owner only before SQLite opens
// it; SQLite gives its journal files the same permissions.
void createOwnerOnly(const QString& path) {
    if (QFile::exists(path))
        return;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

bool startSqlite(QSqlDatabase& db, QString* error) {
    // Reading the catalogue also fails on a file that is not a database. The journal mode is
    // stored in the file, so it is switched only in this program's own databases (or new
    // ones): a file of another program is left exactly as it is.
    bool anyTable = false, ours = false;
    {
        QSqlQuery tables(db);
        if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            if (error)
                *error = tables.lastError().text();
            return false;
        }
        while (tables.next()) {
            const QString name = tables.value(0).toString();
            anyTable = anyTable || !name.startsWith(QLatin1String("sqlite_"));
            ours =
                ours || name.compare(QLatin1String("Sys_SchemaVersion"), Qt::CaseInsensitive) == 0;
        }
    }
    if ((!anyTable || ours) && !run(db, QStringLiteral("PRAGMA journal_mode=WAL"), error))
        return false;
    // FULL: a committed transaction survives a power cut (NORMAL may lose the last ones in
    // WAL mode).
    // A page cache of 64 MiB instead of 2: a club's reports read tens of thousands of pages of
    // a database of some gigabytes, which the default cache rereads from the file each time.
    return run(db, QStringLiteral("PRAGMA foreign_keys=ON"), error) &&
           run(db, QStringLiteral("PRAGMA synchronous=FULL"), error) &&
           run(db, QStringLiteral("PRAGMA cache_size=-65536"), error);
}

bool startPostgres(QSqlDatabase& db, QString* error) {
    const QStringList settings{
        QStringLiteral("SET client_min_messages TO WARNING"),
        QStringLiteral("SET lock_timeout = %1").arg(kLockWaitMs),
        QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(kIdleInTransactionMs),
        // The server's side of the keepalives: a workstation that vanished from the network
        // is noticed and its session (with its locks) ended.
        QStringLiteral("SET tcp_keepalives_idle = %1").arg(kKeepaliveIdleS),
        QStringLiteral("SET tcp_keepalives_interval = %1").arg(kKeepaliveIntervalS),
        QStringLiteral("SET tcp_keepalives_count = %1").arg(kKeepaliveCount),
        QStringLiteral("SET tcp_user_timeout = %1").arg(kTcpUserTimeoutMs),
        // No JIT compilation: the pages read large views through cursors whose plans start
        // fast but carry a high estimated total cost, so the server would compile the whole
        // plan on the first FETCH and the first rows of a member page would take a second or
        // more at a large club instead of a few milliseconds. The program's queries are short
        // reads and writes of a few rows, which never gain what the compiling costs.
        QStringLiteral("SET jit = off"),
    };
    if (!run(db, settings.join(QStringLiteral("; ")), error))
        return false;
    // The server's clock reads as the club's wall time: the session runs in this
    // workstation's zone. A zone the server does not know falls back to the current offset.
    const QString zone = workstationZone();
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_+\\-/]+$"));
    if (!zone.isEmpty() && safe.match(zone).hasMatch() &&
        run(db, QStringLiteral("SET TIME ZONE '%1'").arg(zone), nullptr))
        return true;
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return run(db,
               QStringLiteral("SET TIME ZONE INTERVAL '%1%2:%3' HOUR TO MINUTE")
                   .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                   .arg(minutes % 60, 2, 10, QLatin1Char('0')),
               error);
}

// libpq is loaded by Qt's PostgreSQL driver; its two functions that expose the connection's
// state are looked up there, so the program needs no build dependency on it.
struct LibPq {
    using Socket = int (*)(const void*);
    using Status = int (*)(const void*);
    Socket socket = nullptr;
    Status status = nullptr;
};

const LibPq& libpq() {
    static const LibPq lib = [] {
        LibPq l;
        void* handle = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        if (!handle)
            return l;
        l.socket = reinterpret_cast<LibPq::Socket>(dlsym(handle, "PQsocket"));
        l.status = reinterpret_cast<LibPq::Status>(dlsym(handle, "PQstatus"));
        return l;
    }();
    return lib;
}

const void* pgConnection(QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type after libpq's struct (pg_conn*, typedef'd as PGconn*).
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

bool ping(QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1"));
}

// A value in libpq's connection-string syntax: single quotes, with ' and \ escaped.
QString conninfoQuoted(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

bool tlsRequired(const QString& sslMode) {
    return sslMode == QLatin1String("require") || sslMode == QLatin1String("verify-ca") ||
           sslMode == QLatin1String("verify-full");
}

} // namespace

std::optional<PgSecurity> pgSecurity(const ConnectionSettings& settings, QString* error) {
    static const QStringList kModes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                    QStringLiteral("prefer"),    QStringLiteral("require"),
                                    QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    PgSecurity s;
    s.sslMode = settings.sslMode.trimmed().toLower();
    if (s.sslMode.isEmpty())
        s.sslMode = QStringLiteral("prefer");
    if (!kModes.contains(s.sslMode)) {
        if (error)
            *error = QStringLiteral("UserSet.ini [DBConn] SslMode 的值无效:%1(可用的值:%2)")
                         .arg(settings.sslMode.trimmed(), kModes.join(QStringLiteral("、")));
        return std::nullopt;
    }
    const QString cert = settings.sslRootCert.trimmed();
    if (!cert.isEmpty()) {
        // The driver turns every ';' of its options into a blank, inside quotes too.
        if (cert.contains(QLatin1Char(';')) || cert.contains(QChar(0))) {
            if (error)
                *error = QStringLiteral("UserSet.ini [DBConn] SslRootCert 的路径不能含有分号:%1")
                             .arg(cert);
            return std::nullopt;
        }
        s.sslRootCert = QDir::isRelativePath(cert) ? programPath(cert) : cert;
    }
    s.channelBinding =
        tlsRequired(s.sslMode) ? QStringLiteral("require") : QStringLiteral("prefer");
    return s;
}

QList<QPair<QString, QString>> pgSecurityEnvironment(const PgSecurity& security) {
    QList<QPair<QString, QString>> env{
        {QStringLiteral("PGSSLMODE"), security.sslMode},
        {QStringLiteral("PGCHANNELBINDING"), security.channelBinding}};
    if (!security.sslRootCert.isEmpty())
        env.append({QStringLiteral("PGSSLROOTCERT"), security.sslRootCert});
    return env;
}

QString sqliteFile(const ConnectionSettings& settings) {
    if (!settings.server.trimmed().isEmpty())
        return QString();
    const QString path = settings.database.trimmed();
    return QDir::isRelativePath(path) ? programPath(path) : path;
}

bool configure(QSqlDatabase& db, const ConnectionSettings& settings, QString* error) {
    if (settings.server.trimmed().isEmpty()) {
        const QString path = sqliteFile(settings);
        createOwnerOnly(path);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitMs));
        return true;
    }
    const std::optional<PgSecurity> security = pgSecurity(settings, error);
    if (!security)
        return false;
    const QString server = settings.server.trimmed();
    db.setHostName(hostPart(server));
    const int port = portPart(server);
    if (port > 0)
        db.setPort(port);
    db.setDatabaseName(settings.database.trimmed());
    db.setUserName(settings.user.trimmed());
    db.setPassword(settings.password);
    QStringList options{
        QStringLiteral("connect_timeout=5"),
        QStringLiteral("keepalives=1"),
        QStringLiteral("keepalives_idle=%1").arg(kKeepaliveIdleS),
        QStringLiteral("keepalives_interval=%1").arg(kKeepaliveIntervalS),
        QStringLiteral("keepalives_count=%1").arg(kKeepaliveCount),
        QStringLiteral("tcp_user_timeout=%1").arg(kTcpUserTimeoutMs),
        QStringLiteral("sslmode=") + security->sslMode,
        QStringLiteral("channel_binding=") + security->channelBinding,
    };
    if (!security->sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + conninfoQuoted(security->sslRootCert);
    // The driver appends these after the host, database, user and password, so they are the
    // ones libpq uses.
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return true;
}

bool start(QSqlDatabase& db, QString* error) {
    return isSqlite(db) ? startSqlite(db, error) : startPostgres(db, error);
}

QString workstationZone() {
    const QByteArray tz = qgetenv("TZ");
    if (!tz.isEmpty() && !tz.startsWith(':') && QTimeZone::isTimeZoneIdAvailable(tz))
        return QString::fromLatin1(tz);
    return QString::fromLatin1(QTimeZone::systemTimeZoneId());
}

bool isAlive(QSqlDatabase& db) {
    if (isSqlite(db))
        return db.isOpen();
    if (!db.isOpen())
        return false;
    const void* conn = pgConnection(db);
    const LibPq& lib = libpq();
    if (!conn || !lib.socket || !lib.status)
        return true;           // nothing to look at: the next statement tells
    if (lib.status(conn) != 0) // CONNECTION_OK
        return false;
    const int fd = lib.socket(conn);
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready == 0)
        return true; // nothing pending: the usual case
    if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
        return false;
    char byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0)
        return false; // the server closed the connection
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? true : false;
    // The server said something while the connection was idle: a notice, or its farewell
    // before it closes the connection (shutdown, the idle-in-transaction limit).
    return ping(db);
}

} // namespace vadu::db::session

namespace vadu::db {

SqliteBusyWait::SqliteBusyWait() {
    if (!Database::dialect().isSqlite() || !Database::isOpen())
        return;
    QSqlQuery q(Database::connection());
    active_ = q.exec(QStringLiteral("PRAGMA busy_timeout = 60000"));
}

SqliteBusyWait::~SqliteBusyWait() {
    if (!active_ || !Database::isOpen())
        return;
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(session::kLockWaitMs));
}

} // namespace vadu::db
