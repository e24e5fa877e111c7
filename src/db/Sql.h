#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace vadu::db {

struct PreparedStatement;

// A statement on the shared connection (or another named connection, or the connection of
// the thread's ThreadConnection guard) with named bound values
// (":name"). Every failure throws DbError with the database's message, so operations can run
// a sequence of statements inside one Transaction and let the guard roll back on the first
// error.
//
// A statement with values is prepared once per connection and text and kept (StatementCache);
// later runs only send the values. Before they are sent, text values are checked alike on
// both engines: a NUL character, or a text longer than the column it is written to, throws
// DbError naming the column (TextChecks.h). Outside a transaction the shared connection is
// checked first and reopened once when it broke (Database::ensureConnected).
// Note: write casts as CAST(x AS type); "::" clashes with named placeholders.
class Sql {
public:
    explicit Sql(const QString& statement);
    Sql(const QString& statement, const QString& connectionName);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    Sql& bind(const QString& name, const QVariant& value);
    Sql& bind(const QVariantMap& values);
    // Prepares and keeps the statement even without values: PostgreSQL then plans it once per
    // connection instead of at every run (for reads repeated often, such as a board's
    // refresh). Not for statements that change the schema.
    Sql& keepPrepared() {
        keepPrepared_ = true;
        return *this;
    }

    // Runs the statement; returns *this to read rows with next()/value().
    Sql& exec();
    bool next() { return query().next(); }
    // A field by name, without regard to case (PostgreSQL reports unquoted names in lower
    // case). The names are looked up once per run, not at every value.
    QVariant value(const QString& field) const;
    QVariant value(int index) const { return query().value(index); }
    int rowsAffected() const { return query().numRowsAffected(); }
    // The query is made on first use, so reading through a const statement is allowed.
    QSqlQuery& query() const;

    // Convenience: run and return the number of affected rows.
    int execute();
    // Convenience: run and return the first column of the first row (invalid when no row).
    QVariant scalar();
    // Convenience: run and return whether there is at least one row.
    bool exists();
    // Convenience: run and return the first row (fields are looked up without regard to
    // case: PostgreSQL reports unquoted names in lower case).
    std::optional<QSqlRecord> firstRow();

private:
    [[noreturn]] void fail(const QSqlQuery& failed);
    void releaseStatement();

    QString statement_;
    QString connection_;
    QVariantMap binds_;
    bool keepPrepared_ = false;
    std::shared_ptr<PreparedStatement> prepared_;
    mutable std::optional<QSqlQuery> direct_;
    // Column positions by lower-case name, read from the result at the first value by name.
    mutable QHash<QString, int> columns_;
    mutable bool columnsRead_ = false;
};

// One-line forms of the above.
int execute(const QString& statement, const QVariantMap& binds = {});
QVariant scalar(const QString& statement, const QVariantMap& binds = {});
bool exists(const QString& statement, const QVariantMap& binds = {});
std::optional<QSqlRecord> firstRow(const QString& statement, const QVariantMap& binds = {});

} // namespace vadu::db
