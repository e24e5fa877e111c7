/*
 * Fetches rows from a PostgreSQL cursor through libpq, one request in flight at a time. The calls
 * go in this order: open describes the cursor and maps each column to a conversion, request sends
 * a FETCH without waiting, receive collects its one result, then rowCount and readRow read that
 * chunk. The caller can send the next request while converting. waiting_ is the shared state that
 * marks a request in flight. It is atomic so cancelRequest can read it from another thread.
 * result_ holds only the chunk received last.
 */
#include "db/PgChunkFetcher.h"

#include "db/PgConnection.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <limits>
#include <optional>

namespace vadu::db {

namespace {

// The server's type numbers of the columns converted here.
enum Oid : unsigned {
    kBoolOid = 16,
    kByteaOid = 17,
    kNameOid = 19,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kTextOid = 25,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kBpcharOid = 1042,
    kVarcharOid = 1043,
    kDateOid = 1082,
    kTimestampOid = 1114,
    kNumericOid = 1700,
};

// A plain function, so that it matches the unique_ptr deleter type void (*)(PGresult*).
void clearResult(PGresult* r) {
    PQclear(r);
}

// Reads the results of the request sent last up to its end; the last failure's message.
QString finishRequest(PGconn* conn, std::unique_ptr<PGresult, void (*)(PGresult*)>* keep) {
    // Calls PQgetResult until it returns null, which libpq needs before the connection takes
    // another command. Only the first tuples result is kept, and only when `keep` is given; every
    // other result is cleared. Each failure overwrites the message, so the last one wins.
    QString error;
    while (PGresult* r = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        if (keep && !*keep && status == PGRES_TUPLES_OK)
            keep->reset(r);
        else
            PQclear(r);
    }
    // A caller that wanted rows and got none, with no failed result, gets the connection's own
    // message instead. That message may be empty.
    if (error.isEmpty() && keep && !*keep)
        error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return error;
}

} // namespace

// The driver's type for each server type converted here; nothing for the others.
std::optional<PgChunkFetcher::Column> PgChunkFetcher::columnOfType(unsigned oid) {
    // Searched in order; a type not in the table makes open fail.
    static const struct {
        unsigned oid;
        Kind kind;
        QMetaType type;
    } known[] = {
        {kBoolOid, Kind::Bool, QMetaType::fromType<bool>()},
        {kInt2Oid, Kind::Int, QMetaType::fromType<int>()},
        {kInt4Oid, Kind::Int, QMetaType::fromType<int>()},
        {kInt8Oid, Kind::LongLong, QMetaType::fromType<qlonglong>()},
        {kFloat4Oid, Kind::Double, QMetaType::fromType<double>()},
        {kFloat8Oid, Kind::Double, QMetaType::fromType<double>()},
        {kNumericOid, Kind::Double, QMetaType::fromType<double>()},
        {kDateOid, Kind::Date, QMetaType::fromType<QDate>()},
        {kTimestampOid, Kind::DateTime, QMetaType::fromType<QDateTime>()},
        {kNameOid, Kind::Text, QMetaType::fromType<QString>()},
        {kTextOid, Kind::Text, QMetaType::fromType<QString>()},
        {kBpcharOid, Kind::Text, QMetaType::fromType<QString>()},
        {kVarcharOid, Kind::Text, QMetaType::fromType<QString>()},
        {kByteaOid, Kind::Bytes, QMetaType::fromType<QByteArray>()},
    };
    for (const auto& k : known)
        if (k.oid == oid)
            return Column{k.kind, k.type};
    return std::nullopt;
}

PgChunkFetcher::~PgChunkFetcher() {
    // Reads any outstanding results so the borrowed connection is idle for the driver again.
    drain();
}

bool PgChunkFetcher::open(QSqlDatabase& db, const QString& cursor) {
    // The connection belongs to the driver and is never freed here.
    conn_ = pgConnection(db);
    if (!conn_)
        return false;
    // The cancel object is made here so that cancelRequest never touches the connection itself
    // from another thread.
    cancel_ = {PQgetCancel(conn_), PQfreeCancel};
    cursor_ = cursor.toUtf8();
    // A synchronous describe of the portal; it fails when no cursor of that name is open.
    const std::unique_ptr<PGresult, void (*)(PGresult*)> description(
        PQdescribePortal(conn_, cursor_.constData()), clearResult);
    if (!description || PQresultStatus(description.get()) != PGRES_COMMAND_OK)
        return false;
    columns_.clear();
    // Every column must be in text format and of a listed type, or the whole cursor is refused.
    const int n = PQnfields(description.get());
    for (int i = 0; i < n; ++i) {
        // Text only: a column sent in binary would need other conversions.
        if (PQfformat(description.get(), i) != 0)
            return false;
        const std::optional<Column> column = columnOfType(PQftype(description.get(), i));
        if (!column)
            return false;
        columns_.push_back(*column);
    }
    return true;
}

bool PgChunkFetcher::request(int count) {
    // One request at a time: a second one while the first is unanswered is refused.
    if (!conn_ || waiting_)
        return false;
    // A count of 500 on cursor c1 gives "FETCH FORWARD 500 FROM c1". The cursor name is inserted
    // as given.
    const QByteArray text = "FETCH FORWARD " + QByteArray::number(count) + " FROM " + cursor_;
    // waiting_ is set only when the query was actually sent.
    waiting_ = PQsendQuery(conn_, text.constData()) == 1;
    return waiting_;
}

bool PgChunkFetcher::receive(QString* error) {
    // The previous chunk is dropped first, so after a failure rowCount() is 0.
    result_.reset();
    if (!waiting_) {
        if (error)
            *error = QStringLiteral("no rows were asked for");
        return false;
    }
    std::unique_ptr<PGresult, void (*)(PGresult*)> rows(nullptr, clearResult);
    const QString message = finishRequest(conn_, &rows);
    // Cleared only after all results are read, so a cancel arriving meanwhile still reaches the
    // running fetch.
    waiting_ = false;
    // A fetch that produced no tuples result fails even when libpq gave no message.
    if (!message.isEmpty() || !rows) {
        if (error)
            *error = message;
        return false;
    }
    result_ = std::move(rows);
    return true;
}

void PgChunkFetcher::drain() {
    if (waiting_ && conn_)
        finishRequest(conn_, nullptr);
    waiting_ = false;
    result_.reset();
}

void PgChunkFetcher::cancelRequest() {
    // A cancel that reaches the server after the request has ended finds it idle and does
    // nothing.
    if (!waiting_ || !cancel_)
        return;
    // The buffer receives libpq's text when the cancel could not be sent; it is not used further.
    char error[256];
    PQcancel(cancel_.get(), error, int(sizeof error));
}

int PgChunkFetcher::rowCount() const {
    return result_ ? PQntuples(result_.get()) : 0;
}

// `values` must already have columnCount() entries. A NULL becomes a null QVariant of the column's
// type.
void PgChunkFetcher::readRow(int row, std::vector<QVariant>& values) const {
    PGresult* r = result_.get();
    for (size_t c = 0; c < columns_.size(); ++c) {
        const int column = int(c);
        if (PQgetisnull(r, row, column))
            values[c] = QVariant(columns_[c].type);
        else
            values[c] =
                convert(columns_[c], PQgetvalue(r, row, column), PQgetlength(r, row, column));
    }
}

// The driver's conversions of the server's text forms.
QVariant PgChunkFetcher::convert(const Column& column, const char* text, int length) const {
    switch (column.kind) {
    case Kind::Bool:
        // PostgreSQL sends booleans as "t" or "f".
        return QVariant(text[0] == 't');
    case Kind::Int:
        // int2 and int4 both fit an int.
        return QVariant(int(std::strtol(text, nullptr, 10)));
    case Kind::LongLong:
        // A positive number comes as unsigned, as the driver gives it.
        if (text[0] == '-')
            return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
        // Any text without a leading minus becomes qulonglong.
        return QVariant(qulonglong(std::strtoull(text, nullptr, 10)));
    case Kind::Double: {
        // The texts PostgreSQL sends for special float and numeric values.
        if (std::strcmp(text, "NaN") == 0)
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (std::strcmp(text, "Infinity") == 0)
            return QVariant(std::numeric_limits<double>::infinity());
        if (std::strcmp(text, "-Infinity") == 0)
            return QVariant(-std::numeric_limits<double>::infinity());
        bool ok = false;
        // fromRawData bounds the parse by `length` without copying. Text that does not parse gives
        // a typed null.
        const double value = QByteArray::fromRawData(text, length).toDouble(&ok);
        return ok ? QVariant(value) : QVariant(column.type);
    }
    case Kind::Date:
        return QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case Kind::DateTime:
        return QVariant(QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case Kind::Text:
        return QVariant(QString::fromUtf8(text, length));
    case Kind::Bytes: {
        size_t size = 0;
        // The result is allocated by libpq and freed with PQfreemem after copying. If it cannot be
        // decoded, the value is a typed null.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes)
            return QVariant(column.type);
        QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(value);
    }
    }
    // Reached only by a Kind outside the cases above.
    return QVariant(column.type);
}

} // namespace vadu::db
