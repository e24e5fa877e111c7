#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace vadu::db {

// Reads an open cursor of a PostgreSQL connection chunk by chunk through the client library,
// asking the server for the next chunk before the rows of the one at hand are converted: the
// server reads and sends while the client converts (the driver's fetch waits for a whole chunk,
// then converts it while the server idles). Values come as the driver gives them: the same
// types, nulls typed. Only for cursors whose every column is of a type converted here; the
// caller fetches others through the driver.
class PgChunkFetcher {
public:
    PgChunkFetcher() = default;
    PgChunkFetcher(const PgChunkFetcher&) = delete;
    PgChunkFetcher& operator=(const PgChunkFetcher&) = delete;
    ~PgChunkFetcher(); // waits out a request still running, leaving the connection idle

    // Describes `cursor` on `db` (inside its transaction). False when the connection is not
    // PostgreSQL's, no such cursor is open, or a column is of a type not converted here.
    bool open(QSqlDatabase& db, const QString& cursor);
    // Asks for the next `count` rows; false when the request could not be sent.
    bool request(int count);
    // Waits for the rows asked for; false, with the server's message, when they failed.
    bool receive(QString* error);
    // Waits out a request still running and drops its rows (before the transaction ends).
    void drain();
    // Asks the server to stop the request running now; safe from any thread while the
    // fetcher lives. The waiting receive() then fails soon instead of after the whole chunk,
    // so a reader that is told to stop is free again at once. Nothing when no request runs.
    void cancelRequest();

    int rowCount() const;
    int columnCount() const { return int(columns_.size()); }
    // The values of `row` of the chunk received last, into `values` (columnCount() long).
    void readRow(int row, std::vector<QVariant>& values) const;

private:
    enum class Kind { Bool, Int, LongLong, Double, Date, DateTime, Text, Bytes };
    struct Column {
        Kind kind;
        QMetaType type;
    };
    static std::optional<Column> columnOfType(unsigned oid);
    QVariant convert(const Column& column, const char* text, int length) const;

    pg_conn* conn_ = nullptr;
    QByteArray cursor_;
    std::vector<Column> columns_;
    std::unique_ptr<pg_result, void (*)(pg_result*)> result_{nullptr, nullptr};
    std::unique_ptr<pg_cancel, void (*)(pg_cancel*)> cancel_{nullptr, nullptr};
    std::atomic<bool> waiting_{false};
};

} // namespace vadu::db
