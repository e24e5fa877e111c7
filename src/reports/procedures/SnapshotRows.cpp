/*
 * Reads one statement's rows through either a PostgreSQL cursor fetched in growing chunks or a
 * driver query. The constructor tries the cursor first and falls back to a db::Sql query when the
 * connection is in no transaction or the cursor cannot be declared or opened. next() takes the
 * driver path whenever query_ is set. value() reads values_ except while the driver serves rows
 * itself.
 */
#include "reports/procedures/SnapshotRows.h"

#include "db/DbError.h"
#include "db/PgConnection.h"
#include "db/PgCursor.h"
#include "db/ThreadConnection.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

namespace vadu::reports {

namespace {

// Rows asked for at first, and at most in one chunk: the first chunk comes soon, so the reader
// has work while the server makes the next.
constexpr int kFirstChunk = 2000;
// Chunks grow fourfold up to this cap: 2000, then 8000, then 16000, since 32000 is cut to 16000.
constexpr int kLargestChunk = 16000;

} // namespace

SnapshotRows::SnapshotRows(const QString& sql, const QVariantMap& binds) {
    if (openCursor(sql, binds))
        return;
    query_ = std::make_unique<db::Sql>(sql);
    query_->bind(binds).exec();
}

SnapshotRows::~SnapshotRows() {
    closeCursor();
}

bool SnapshotRows::openCursor(const QString& sql, const QVariantMap& binds) {
    QSqlDatabase db = QSqlDatabase::database(db::ThreadConnection::current(), false);
    // A cursor lives in a transaction: without the snapshot's, the driver reads the rows.
    if (!db::pgInTransaction(db))
        return false;
    // One counter across all reads, so each cursor gets its own name on the connection.
    static std::atomic<int> serial{0};
    const QString cursor = QStringLiteral("vadu_snapshot_rows_%1").arg(++serial);
    QString error;
    if (!db::declarePgCursor(db, cursor, sql, binds, &error)) {
        // A refusal with error text throws; an empty text only sends the statement to the driver.
        if (!error.isEmpty())
            throw db::DbError(db::DbError::failureText(QString(), error), QString(), error);
        return false;
    }
    cursor_ = cursor;
    if (!fetcher_.open(db, cursor_) || !fetcher_.request(kFirstChunk)) {
        closeCursor();
        return false;
    }
    asked_ = kFirstChunk;
    waiting_ = true;
    values_.resize(size_t(fetcher_.columnCount()));
    return true;
}

void SnapshotRows::closeCursor() {
    if (cursor_.isEmpty())
        return;
    // A pending chunk is received before CLOSE, since the connection can run nothing else
    // meanwhile.
    fetcher_.drain();
    waiting_ = false;
    QSqlDatabase db = QSqlDatabase::database(db::ThreadConnection::current(), false);
    QSqlQuery close(db);
    close.exec(QStringLiteral("CLOSE ") + cursor_);
    cursor_.clear();
}

bool SnapshotRows::next() {
    if (query_)
        return nextOfQuery();
    if (row_ + 1 < rows_) {
        fetcher_.readRow(++row_, values_);
        return true;
    }
    if (!waiting_)
        return false;
    QString error;
    if (!fetcher_.receive(&error)) {
        waiting_ = false;
        throw db::DbError(db::DbError::failureText(QString(), error), QString(), error);
    }
    rows_ = fetcher_.rowCount();
    row_ = 0;
    // A full chunk: ask for the next one before these rows are read.
    waiting_ = rows_ == asked_;
    if (waiting_) {
        asked_ = std::min(asked_ * 4, kLargestChunk);
        if (!fetcher_.request(asked_)) {
            waiting_ = false;
            throw db::DbError::connectionLost();
        }
    }
    // An empty chunk means the rows ended exactly with the last full chunk, or there were none.
    if (rows_ == 0)
        return false;
    fetcher_.readRow(0, values_);
    return true;
}

bool SnapshotRows::nextOfQuery() {
    if (fromStatement_) {
        if (statement_.next()) {
            statement_.readRow(values_);
            return true;
        }
        if (!statement_.error().isEmpty())
            throw db::DbError(statement_.error());
        return false;
    }
    if (!query_->next())
        return false;
    // On SQLite the first row is copied from the driver; later rows come from statement_, or from
    // the driver if it fails to open.
    if (first_ && statement_.open(query_->query())) {
        values_.resize(size_t(query_->query().record().count()));
        for (size_t i = 0; i < values_.size(); ++i)
            values_[i] = query_->value(int(i));
        fromStatement_ = true;
    }
    first_ = false;
    return true;
}

QVariant SnapshotRows::value(int column) const {
    return query_ && !fromStatement_ ? query_->value(column) : values_[size_t(column)];
}

} // namespace vadu::reports
