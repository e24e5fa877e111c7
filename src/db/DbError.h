#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

namespace vadu::db {

// A failed database statement or a broken invariant of a database operation. The message is
// the text shown to the operator: for driver errors the program's own sentence with the
// database's text after it, a plain Chinese text alone for the failures an operator must be
// able to understand (a lost connection, a lock that another workstation holds too long). The code
// is the driver's native error code (PostgreSQL's SQLSTATE, SQLite's result code), empty for errors
// raised by our own operations; detail() keeps the driver's text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& code = {}, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), code_(code),
          detail_(detail) {}
    static DbError fromSql(const QSqlError& error);
    // The error a statement raises when the connection to the server is gone.
    static DbError connectionLost(const QString& detail = {});

    // The program's own sentence for a failed statement ("数据库操作失败(错误代码…)!") with the
    // driver's text after it on its own line.
    static QString failureText(const QString& code, const QString& detail);

    static const QString kConnectionLostText;
    static const QString kLockTimeoutText;

    const QString& message() const { return message_; }
    const QString& code() const { return code_; }
    const QString& detail() const { return detail_; }
    // Whether a primary key or unique index refused the row (typically: another workstation
    // saved the same key first).
    bool isKeyViolation() const;
    // PostgreSQL found a deadlock and chose this transaction to end (40P01).
    bool isDeadlock() const;
    // PostgreSQL could not serialise this transaction with a concurrent one (40001).
    bool isSerialization() const;
    // SQLite's database (or a table of it) stayed locked by another connection for the whole
    // busy wait.
    bool isBusy() const;
    // A lock wait ended by the lock wait limit (PostgreSQL 55P03) or SQLite's busy wait.
    bool isLockTimeout() const;
    // The connection to the server broke (server restart, network); the statement, and the
    // transaction it belonged to, did not complete.
    bool isConnectionLost() const;
    // Whether re-running the whole transaction may succeed: deadlock, serialization failure,
    // busy database.
    bool isRetryable() const { return isDeadlock() || isSerialization() || isBusy(); }

private:
    QString message_;
    QString code_;
    QString detail_;
};

} // namespace vadu::db
