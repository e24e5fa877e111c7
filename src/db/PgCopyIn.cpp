/*
 * Feeds a PostgreSQL COPY FROM STDIN through libpq. The constructor starts the COPY and checks
 * that the server waits for data. putRow collects lines and sends them in blocks of about 256 KiB,
 * and finish sends the rest, ends the copy and reads the row count. open_ records whether a copy
 * is still running, so that the destructor can cancel one that was never finished.
 */
#include "db/PgCopyIn.h"

#include "db/DbError.h"
#include "db/PgConnection.h"

#include <libpq-fe.h>
#include <memory>
#include <optional>

namespace vadu::db {

namespace {

// With 300-byte rows (301 with the line end), the buffer reaches 262144 bytes and is sent after
// 871 rows.
constexpr int kFlushBytes = 256 * 1024;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

QString serverMessage(PGconn* conn, const PGresult* result) {
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    return QString::fromUtf8(text ? text : "").trimmed();
}

// The error of a failed step: a lost connection as such (the server's text kept as its
// detail), otherwise the server's message with its SQLSTATE.
DbError failure(PGconn* conn, const PGresult* result) {
    const QString message = serverMessage(conn, result);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = QString::fromLatin1(state ? state : "");
    // SQLSTATE class 08 covers connection failures and 57P0x covers server shutdowns; both count
    // as a lost connection.
    if (PQstatus(conn) == CONNECTION_BAD || code.startsWith(QLatin1String("08")) ||
        code.startsWith(QLatin1String("57P0")))
        return DbError::connectionLost(message);
    return DbError(message, code);
}

} // namespace

PgCopyIn::PgCopyIn(QSqlDatabase db, const QString& statement) : db_(std::move(db)) {
    PGconn* conn = pgConnection(db_);
    if (!conn)
        throw DbError(QStringLiteral("COPY needs a PostgreSQL connection"));
    // Runs synchronously; a COPY_IN status means the server now waits for rows.
    Result result(PQexec(conn, statement.toUtf8().constData()), PQclear);
    if (!result || PQresultStatus(result.get()) != PGRES_COPY_IN)
        throw failure(conn, result.get());
    // Set only after the server accepted the COPY, so a throwing constructor leaves nothing to
    // cancel.
    conn_ = conn;
    open_ = true;
}

PgCopyIn::~PgCopyIn() {
    if (open_) {
        try {
            // A non-null reason makes the server abort the COPY with an error.
            end("cancelled");
        } catch (const DbError&) {
            // The copy was cancelled on purpose: the server's refusal is expected.
        }
    }
}

void PgCopyIn::putRow(const QByteArray& row) {
    buffer_ += row;
    buffer_ += '\n';
    if (buffer_.size() < kFlushBytes)
        return;
    auto* conn = static_cast<PGconn*>(conn_);
    if (PQputCopyData(conn, buffer_.constData(), int(buffer_.size())) != 1)
        throw failure(conn, nullptr);
    buffer_.clear();
}

qint64 PgCopyIn::finish() {
    auto* conn = static_cast<PGconn*>(conn_);
    // On a failed send the copy is cancelled before throwing, so the connection leaves COPY mode.
    if (!buffer_.isEmpty() && PQputCopyData(conn, buffer_.constData(), int(buffer_.size())) != 1) {
        DbError error = failure(conn, nullptr);
        end("cancelled");
        throw error;
    }
    buffer_.clear();
    // Cleared before ending, so that a failure below does not make the destructor cancel again.
    open_ = false;
    if (PQputCopyEnd(conn, nullptr) != 1)
        throw failure(conn, nullptr);
    qint64 rows = 0;
    std::optional<DbError> error;
    // Reads every result until none is left. The first failure is kept, and a successful "COPY n"
    // gives n through PQcmdTuples.
    while (PGresult* r = PQgetResult(conn)) {
        Result owned(r, PQclear);
        if (PQresultStatus(r) == PGRES_COMMAND_OK)
            rows = QByteArray(PQcmdTuples(r)).toLongLong();
        else if (!error)
            error = failure(conn, r);
    }
    if (error)
        throw *error;
    return rows;
}

void PgCopyIn::end(const char* cancelReason) {
    auto* conn = static_cast<PGconn*>(conn_);
    open_ = false;
    buffer_.clear();
    // Results are discarded here; the caller ignores the refusal.
    PQputCopyEnd(conn, cancelReason);
    while (PGresult* r = PQgetResult(conn))
        PQclear(r);
}

} // namespace vadu::db
