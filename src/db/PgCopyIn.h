#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace vadu::db {

// Rows in PostgreSQL's COPY text format fed into a table through an open connection, inside
// the transaction open on it (a restore loads a backup's table data this way). Every failure
// throws DbError with the server's message; the transaction is then to be rolled back.
class PgCopyIn {
public:
    // Starts `statement`, a "COPY <table> (<columns>) FROM STDIN" whose names the caller took
    // from the catalogue.
    PgCopyIn(QSqlDatabase db, const QString& statement);
    // A copy that was not finished is cancelled.
    ~PgCopyIn();
    PgCopyIn(const PgCopyIn&) = delete;
    PgCopyIn& operator=(const PgCopyIn&) = delete;

    // One row, without its line end.
    void putRow(const QByteArray& row);
    // Ends the copy; returns the number of rows the server took.
    qint64 finish();

private:
    void end(const char* cancelReason);

    QSqlDatabase db_;
    void* conn_ = nullptr;
    bool open_ = false;
    QByteArray buffer_;
};

} // namespace vadu::db
