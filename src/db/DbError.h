#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

namespace vadu::db {

// A failed database statement or a broken invariant of a database operation. The message is
// the text shown to the operator (the database's own message for driver errors); the code is
// the driver's native error code (PostgreSQL's SQLSTATE, SQLite's result code), empty for
// errors raised by our own operations.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& code = {})
        : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
    static DbError fromSql(const QSqlError& error);

    const QString& message() const { return message_; }
    const QString& code() const { return code_; }
    // Whether a primary key or unique index refused the row (typically: another workstation
    // saved the same key first).
    bool isKeyViolation() const;

private:
    QString message_;
    QString code_;
};

} // namespace vadu::db
