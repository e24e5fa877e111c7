#pragma once

#include <QString>
#include <QVariant>
#include <vector>

class QSqlQuery;
struct sqlite3_stmt;

namespace vadu::db {

// Reads the rows of an executed forward-only SQLite query straight from its statement, each
// value converted as the driver converts it (the driver copies every row into a cache of its
// own and each value out of it again). The query's first row is read through the query
// itself (the driver has stepped to it already); `next()` steps to the ones after it.
class SqliteRows {
public:
    // False (read through the query instead) when `query` is not an active SQLite query or
    // asks numbers to be converted otherwise than the driver's default.
    bool open(QSqlQuery& query);
    // Steps to the next row: false at the end and on a failure (`error()` not empty).
    bool next();
    void readRow(std::vector<QVariant>& values) const;
    // The failure as the driver reports it (the message of the error it would give).
    QString error() const { return error_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int columns_ = 0;
    QString error_;
};

} // namespace vadu::db
