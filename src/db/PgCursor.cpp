/*
 * Provides the libpq connection behind a driver connection and declares cursors on it with bound
 * values. positionalStatement rewrites :name placeholders into $1, $2, … and refuses SQL it cannot
 * scan reliably. pgValueText turns each bound value into text. declarePgCursor combines them in
 * one PQexecParams call, so values never enter the SQL text. Each function returns false or
 * nothing on any input it does not handle.
 */
#include "db/PgCursor.h"

#include "db/PgConnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace vadu::db {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Accepts the driver handle only when its type name is the libpq connection pointer, under either
// spelling.
pg_conn* pgConnection(QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's handle is the client library's connection (named by its struct).
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The QVariant holds the pointer itself, so its data is read as a pointer to a pointer.
    return *static_cast<PGconn* const*>(handle.constData());
}

bool pgInTransaction(QSqlDatabase& db) {
    PGconn* conn = pgConnection(db);
    // True only when idle inside a transaction; a failed transaction (INERROR) or a running
    // command gives false.
    return conn && PQtransactionStatus(conn) == PQTRANS_INTRANS;
}

std::optional<PositionalStatement> positionalStatement(const QString& sql) {
    PositionalStatement out;
    out.sql.reserve(sql.size());
    QChar quote; // the open quote, null outside quotes
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out.sql += c;
            if (c == quote)
                quote = QChar(); // a doubled quote opens again at once
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out.sql += c;
            continue;
        }
        if (c == QLatin1Char('$'))
            return std::nullopt;
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if ((c == QLatin1Char('-') && next == QLatin1Char('-')) ||
            (c == QLatin1Char('/') && next == QLatin1Char('*')))
            return std::nullopt;
        if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            out.sql += QStringLiteral("::");
            ++i;
            continue;
        }
        // A name is letters, digits and underscores following the colon.
        if (c == QLatin1Char(':') && isNameChar(next)) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            qsizetype number = out.names.indexOf(name);
            if (number < 0) {
                out.names << name;
                number = out.names.size() - 1;
            }
            out.sql += QLatin1Char('$') + QString::number(number + 1);
            // The loop's increment then moves past the name.
            i = end - 1;
            continue;
        }
        out.sql += c;
    }
    if (!quote.isNull())
        return std::nullopt;
    return out;
}

std::optional<PgValueText> pgValueText(const QVariant& value) {
    // A null QVariant of any type binds as NULL.
    if (value.isNull())
        return PgValueText{true, {}};
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        // A null text is NULL, as the driver binds it; an empty one is ''.
        const QString text = value.toString();
        if (text.isNull())
            return PgValueText{true, {}};
        return PgValueText{false, text.toUtf8()};
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Integers as decimal text.
        return PgValueText{false, value.toString().toLatin1()};
    case QMetaType::Double: {
        // The shortest text that reads back as the same number; PostgreSQL reads no "inf".
        const double d = value.toDouble();
        // NaN and the infinities are refused, so the cursor is not declared through this path.
        if (!qIsFinite(d))
            return std::nullopt;
        // Shortest form, so for example 0.1 gives "0.1".
        return PgValueText{false, QByteArray::number(d, 'g', QLocale::FloatingPointShortest)};
    }
    default:
        return std::nullopt;
    }
}

bool declarePgCursor(QSqlDatabase& db, const QString& cursor, const QString& sql,
                     const QVariantMap& values, QString* error) {
    if (error)
        error->clear();
    PGconn* conn = pgConnection(db);
    if (!conn)
        return false;
    const std::optional<PositionalStatement> statement = positionalStatement(sql);
    if (!statement)
        return false;
    std::vector<PgValueText> texts;
    texts.reserve(size_t(statement->names.size()));
    for (const QString& name : statement->names) {
        const auto it = values.constFind(name);
        // Every placeholder needs a value. Refusals like this one leave `error` empty; only a
        // server failure fills it.
        if (it == values.constEnd())
            return false;
        const std::optional<PgValueText> text = pgValueText(*it);
        if (!text)
            return false;
        texts.push_back(*text);
    }
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const PgValueText& t : texts)
        pointers.push_back(t.isNull ? nullptr : t.text.constData());
    const QByteArray text = (QStringLiteral("DECLARE ") + cursor +
                             QStringLiteral(" NO SCROLL CURSOR FOR ") + statement->sql)
                                .toUtf8();
    // Null parameter types let the server infer them. The values are text, and the results are in
    // text format, which PgChunkFetcher::open requires.
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexecParams(conn, text.constData(), int(pointers.size()), nullptr, pointers.data(),
                     nullptr, nullptr, 0),
        PQclear);
    if (result && PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        return true;
    if (error)
        *error =
            QString::fromUtf8(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn))
                .trimmed();
    return false;
}

} // namespace vadu::db
