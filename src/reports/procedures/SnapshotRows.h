#pragma once

#include "db/PgChunkFetcher.h"
#include "db/Sql.h"
#include "db/SqliteRows.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace vadu::reports {

// Reads the rows of one statement inside the open read snapshot of this thread's connection.
// On PostgreSQL the rows come through a cursor fetched in chunks, the server working out the
// next chunk while the rows at hand are read: a report's large reads then cost about the
// larger of the server's and the reader's time, not the two one after the other. Elsewhere
// (and for a statement a cursor cannot take) the rows come through the driver; on SQLite the
// rows after the first straight from the statement, without the driver's copy of each row. A
// refused statement throws DbError. While a read lives, the connection runs nothing else: the
// server may be at work on its next chunk.
class SnapshotRows {
public:
    SnapshotRows(const QString& sql, const QVariantMap& binds);
    ~SnapshotRows();
    SnapshotRows(const SnapshotRows&) = delete;
    SnapshotRows& operator=(const SnapshotRows&) = delete;

    bool next();
    QVariant value(int column) const;

private:
    bool openCursor(const QString& sql, const QVariantMap& binds);
    void closeCursor();
    bool nextOfQuery();

    std::unique_ptr<db::Sql> query_; // when read through the driver
    db::SqliteRows statement_;       // its rows after the first, on SQLite
    bool fromStatement_ = false, first_ = true;
    QString cursor_;
    db::PgChunkFetcher fetcher_;
    std::vector<QVariant> values_;
    int row_ = 0, rows_ = 0, asked_ = 0;
    bool waiting_ = false;
};

} // namespace vadu::reports
