#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace vadu::db {

// A statement on the shared connection with named bound values (":name"). Every failure
// throws DbError with the database's message, so operations can run a sequence of
// statements inside one Transaction and let the guard roll back on the first error.
// Note: write casts as CAST(x AS type); "::" clashes with named placeholders.
class Sql {
public:
    explicit Sql(const QString& statement);
    Sql& bind(const QString& name, const QVariant& value);
    Sql& bind(const QVariantMap& values);

    // Runs the statement; returns *this to read rows with next()/value().
    Sql& exec();
    bool next() { return query_.next(); }
    QVariant value(const QString& field) const { return query_.value(field); }
    QVariant value(int index) const { return query_.value(index); }
    int rowsAffected() const { return query_.numRowsAffected(); }
    QSqlQuery& query() { return query_; }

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
    QString statement_;
    QSqlQuery query_;
    QVariantMap binds_;
};

// One-line forms of the above.
int execute(const QString& statement, const QVariantMap& binds = {});
QVariant scalar(const QString& statement, const QVariantMap& binds = {});
bool exists(const QString& statement, const QVariantMap& binds = {});
std::optional<QSqlRecord> firstRow(const QString& statement, const QVariantMap& binds = {});

} // namespace vadu::db
