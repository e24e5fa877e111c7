#include "db/Sql.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlRecord>

namespace vadu::db {

Sql::Sql(const QString& statement) : statement_(statement), query_(Database::connection()) {
    query_.setForwardOnly(true);
}

Sql& Sql::bind(const QString& name, const QVariant& value) {
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    binds_.insert(key, value);
    return *this;
}

Sql& Sql::bind(const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
        bind(it.key(), it.value());
    return *this;
}

Sql& Sql::exec() {
    // Statements without values run directly: PostgreSQL cannot prepare DDL.
    if (binds_.isEmpty()) {
        if (!query_.exec(statement_))
            throw DbError::fromSql(query_.lastError());
        return *this;
    }
    if (!query_.prepare(statement_))
        throw DbError::fromSql(query_.lastError());
    for (auto it = binds_.begin(); it != binds_.end(); ++it)
        query_.bindValue(it.key(), it.value());
    if (!query_.exec())
        throw DbError::fromSql(query_.lastError());
    return *this;
}

int Sql::execute() {
    return exec().rowsAffected();
}

QVariant Sql::scalar() {
    exec();
    return next() ? value(0) : QVariant();
}

bool Sql::exists() {
    exec();
    return next();
}

std::optional<QSqlRecord> Sql::firstRow() {
    exec();
    if (!next())
        return std::nullopt;
    return query_.record();
}

int execute(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).execute();
}

QVariant scalar(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).scalar();
}

bool exists(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).exists();
}

std::optional<QSqlRecord> firstRow(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).firstRow();
}

} // namespace vadu::db
