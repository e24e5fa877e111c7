/*
 * Reads an executed Qt SQLite query's rows by stepping the driver's own sqlite3_stmt, skipping the
 * driver's row cache. open() accepts only an active, forward-only SQLite query with a default
 * number policy whose handle is a sqlite3_stmt with the record's column count; otherwise
 * statement_ stays null and the caller reads through the query. next() steps once per row and, at
 * the end or on failure, resets the statement and forgets it, so later calls return false.
 * readRow() converts the current row into a vector the caller has sized.
 */
#include "db/SqliteRows.h"

#include "db/DbError.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace vadu::db {

// Cleared first, so every refused open leaves next() returning false.
bool SqliteRows::open(QSqlQuery& query) {
    statement_ = nullptr;
    if (!query.isActive() || !query.isForwardOnly() || !query.driver() ||
        query.driver()->dbmsType() != QSqlDriver::SQLite)
        return false;
    // Other policies, such as LowPrecisionInt32, would have the driver convert numbers unlike
    // readRow().
    const QSql::NumericalPrecisionPolicy policy = query.numericalPrecisionPolicy();
    if (policy != QSql::LowPrecisionDouble && policy != QSql::HighPrecision)
        return false;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The type name is checked before constData() is read as a sqlite3_stmt pointer.
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return false;
    statement_ = *static_cast<sqlite3_stmt* const*>(handle.constData());
    columns_ = statement_ ? sqlite3_column_count(statement_) : 0;
    if (!statement_ || columns_ != query.record().count()) {
        statement_ = nullptr;
        return false;
    }
    return true;
}

bool SqliteRows::next() {
    if (!statement_)
        return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE leaves error_ alone; any other code builds the driver's message, with the result
    // code as the error's code.
    if (rc != SQLITE_DONE)
        error_ = DbError::fromSql(
                     QSqlError(QStringLiteral("Unable to fetch row"),
                               QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_))),
                               QSqlError::ConnectionError, QString::number(rc)))
                     .message();
    // As the driver does at the end: the statement lets go of its read transaction.
    sqlite3_reset(statement_);
    statement_ = nullptr;
    return false;
}

// values must hold at least columns_ entries; call only after next() returned true.
void SqliteRows::readRow(std::vector<QVariant>& values) const {
    for (int i = 0; i < columns_; ++i) {
        QVariant& value = values[size_t(i)];
        switch (sqlite3_column_type(statement_, i)) {
        case SQLITE_BLOB:
            value = QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, i)),
                               sqlite3_column_bytes(statement_, i));
            break;
        case SQLITE_INTEGER:
            value = qlonglong(sqlite3_column_int64(statement_, i));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(statement_, i);
            break;
        case SQLITE_NULL:
            // A NULL becomes a null QVariant typed QString, not an invalid QVariant.
            value = QVariant(QMetaType::fromType<QString>());
            break;
        // SQLITE_TEXT: UTF-16 text, with its length in bytes halved into QChars, so "abc" gives 6
        // bytes and 3 characters.
        default: {
            const auto* text = static_cast<const QChar*>(sqlite3_column_text16(statement_, i));
            value = QString(text, sqlite3_column_bytes16(statement_, i) / qsizetype(sizeof(QChar)));
            break;
        }
        }
    }
}

} // namespace vadu::db
