#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QSqlDatabase;

namespace vadu::db {

// A statement written with named values (":name") turned into PostgreSQL's numbered ones
// ("$1"), and the names in the order of their numbers. A name used twice keeps its number.
// Quoted texts and identifiers are copied unchanged, as is a cast ("::type"). Nothing when
// the statement cannot be turned over safely: it already holds a '$' or a comment, or a
// quote is left open.
struct PositionalStatement {
    QString sql;
    QStringList names;
};
std::optional<PositionalStatement> positionalStatement(const QString& sql);

// The text PostgreSQL reads a value from when it is sent apart from the statement (`isNull`
// for NULL); nothing for a value of a kind that is not sent this way (the caller then binds
// it as usual instead).
struct PgValueText {
    bool isNull = false;
    QByteArray text;
};
std::optional<PgValueText> pgValueText(const QVariant& value);

// Declares a server-side cursor `cursor` over `sql` on a PostgreSQL connection inside its
// open transaction, the values of `values` (keys without the colon) sent apart from the
// statement text, as a prepared statement's are. False, with the server's message in `error`
// when it refused the statement, when the connection is not PostgreSQL or the statement or a
// value cannot be sent this way (`error` empty then): the caller reads the statement
// otherwise.
bool declarePgCursor(QSqlDatabase& db, const QString& cursor, const QString& sql,
                     const QVariantMap& values, QString* error = nullptr);

} // namespace vadu::db
