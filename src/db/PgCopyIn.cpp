#include "db/PgCopyIn.h"

#include "db/DbError.h"
#include "db/PgConnection.h"

#include <libpq-fe.h>
#include <memory>

namespace vadu::db {

namespace {

constexpr int kFlushBytes = 256 * 1024;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

QString serverMessage(PGconn* conn, const PGresult* result) {
    const char* text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    return QString::fromUtf8(text ? text : "").trimmed();
}

} // namespace

PgCopyIn::PgCopyIn(QSqlDatabase db, const QString& statement) : db_(std::move(db)) {
    PGconn* conn = pgConnection(db_);
    if (!conn)
        throw DbError(QStringLiteral("COPY needs a PostgreSQL connection"));
    Result result(PQexec(conn, statement.toUtf8().constData()), PQclear);
    if (!result || PQresultStatus(result.get()) != PGRES_COPY_IN)
        throw DbError(serverMessage(conn, result.get()));
    conn_ = conn;
    open_ = true;
}

PgCopyIn::~PgCopyIn() {
    if (open_) {
        try {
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
        throw DbError(serverMessage(conn, nullptr));
    buffer_.clear();
}

qint64 PgCopyIn::finish() {
    auto* conn = static_cast<PGconn*>(conn_);
    if (!buffer_.isEmpty() && PQputCopyData(conn, buffer_.constData(), int(buffer_.size())) != 1) {
        const QString error = serverMessage(conn, nullptr);
        end("cancelled");
        throw DbError(error);
    }
    buffer_.clear();
    open_ = false;
    if (PQputCopyEnd(conn, nullptr) != 1)
        throw DbError(serverMessage(conn, nullptr));
    qint64 rows = 0;
    QString error;
    while (PGresult* r = PQgetResult(conn)) {
        Result owned(r, PQclear);
        if (PQresultStatus(r) == PGRES_COMMAND_OK)
            rows = QByteArray(PQcmdTuples(r)).toLongLong();
        else if (error.isEmpty())
            error = serverMessage(conn, r);
    }
    if (!error.isEmpty())
        throw DbError(error);
    return rows;
}

void PgCopyIn::end(const char* cancelReason) {
    auto* conn = static_cast<PGconn*>(conn_);
    open_ = false;
    buffer_.clear();
    PQputCopyEnd(conn, cancelReason);
    while (PGresult* r = PQgetResult(conn))
        PQclear(r);
}

} // namespace vadu::db
