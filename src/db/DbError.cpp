#include "db/DbError.h"

#include <QSqlError>

namespace vadu::db {

const QString DbError::kConnectionLostText =
    QStringLiteral("与数据库的连接已断开,请检查网络或数据库服务器!");
const QString DbError::kLockTimeoutText =
    QStringLiteral("数据正被其他工作站使用,等待超时,请稍后再试!");

namespace {

// Texts with which the drivers report a broken connection without a usable code.
bool mentionsLostConnection(const QString& text) {
    static const char* const kTexts[] = {"server closed the connection",
                                         "no connection to the server",
                                         "connection to server was lost",
                                         "could not receive data from server",
                                         "could not send data to server",
                                         "terminating connection",
                                         "connection not open",
                                         "Driver not loaded",
                                         "SSL SYSCALL error",
                                         "Connection refused"};
    for (const char* t : kTexts)
        if (text.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    return false;
}

bool codeIsLostConnection(const QString& code) {
    // Class 08: connection exceptions; 57P01..57P03: the server shuts down or is not yet up.
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
           code == QLatin1String("57P02") || code == QLatin1String("57P03");
}

bool codeIsBusy(const QString& code) {
    // SQLITE_BUSY (5) and SQLITE_LOCKED (6) with their extended forms (code + 256 * n).
    // SQLite's codes have at most four digits; PostgreSQL's SQLSTATEs always five characters.
    if (code.size() > 4)
        return false;
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok && ((n & 0xff) == 5 || (n & 0xff) == 6);
}

} // namespace

DbError DbError::fromSql(const QSqlError& error) {
    const QString code = error.nativeErrorCode().trimmed();
    const QString text = error.text();
    // SQLite reports some statement failures as connection errors, always with a code; a
    // broken PostgreSQL connection comes without one.
    if (codeIsLostConnection(code) ||
        (code.isEmpty() &&
         (error.type() == QSqlError::ConnectionError || mentionsLostConnection(text))))
        return DbError(kConnectionLostText, code.isEmpty() ? QStringLiteral("08006") : code, text);
    if (code == QLatin1String("55P03") || codeIsBusy(code))
        return DbError(kLockTimeoutText, code, text);
    if (text.contains(QLatin1String("database is locked")))
        return DbError(kLockTimeoutText, QStringLiteral("5"), text);
    // A statement that failed with neither a code nor a text lost its server (a server killed
    // right after BEGIN answers the next statement so).
    if (code.isEmpty() && text.trimmed().isEmpty())
        return connectionLost();
    return DbError(failureText(code, text), code, text.trimmed());
}

QString DbError::failureText(const QString& code, const QString& detail) {
    const QString sentence = code.isEmpty()
                                 ? QStringLiteral("数据库操作失败!")
                                 : QStringLiteral("数据库操作失败(错误代码%1)!").arg(code);
    return detail.trimmed().isEmpty() ? sentence : sentence + QLatin1Char('\n') + detail.trimmed();
}

DbError DbError::connectionLost(const QString& detail) {
    return DbError(kConnectionLostText, QStringLiteral("08006"), detail);
}

bool DbError::isKeyViolation() const {
    // PostgreSQL: SQLSTATE 23505. SQLite reports the constraint code (19, or its extended
    // forms 1555 and 2067) with a message naming the kind of constraint.
    if (code_ == QLatin1String("23505") || code_ == QLatin1String("1555") ||
        code_ == QLatin1String("2067"))
        return true;
    for (const QString* text : {&message_, &detail_})
        if (text->contains(QLatin1String("UNIQUE constraint failed")) ||
            text->contains(QLatin1String("PRIMARY KEY must be unique")) ||
            text->contains(QLatin1String("is not unique")))
            return true;
    return false;
}

bool DbError::isDeadlock() const {
    return code_ == QLatin1String("40P01");
}

bool DbError::isSerialization() const {
    return code_ == QLatin1String("40001");
}

bool DbError::isBusy() const {
    return codeIsBusy(code_);
}

bool DbError::isLockTimeout() const {
    return code_ == QLatin1String("55P03") || isBusy();
}

bool DbError::isConnectionLost() const {
    return codeIsLostConnection(code_);
}

} // namespace vadu::db
