#include "db/DbError.h"

#include <QSqlError>

namespace vadu::db {

DbError DbError::fromSql(const QSqlError& error) {
    return DbError(error.text(), error.nativeErrorCode());
}

bool DbError::isKeyViolation() const {
    // PostgreSQL: SQLSTATE 23505. SQLite reports the constraint code (19, or its extended
    // forms 1555 and 2067) with a message naming the kind of constraint.
    if (code_ == QLatin1String("23505") || code_ == QLatin1String("1555") ||
        code_ == QLatin1String("2067"))
        return true;
    return message_.contains(QLatin1String("UNIQUE constraint failed")) ||
           message_.contains(QLatin1String("PRIMARY KEY must be unique")) ||
           message_.contains(QLatin1String("is not unique"));
}

} // namespace vadu::db
