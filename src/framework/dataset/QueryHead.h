#pragma once

#include "framework/dataset/PackedRow.h"
#include "framework/dataset/RowStream.h"

#include <QSqlRecord>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace vadu::framework {

// The start of reading a dataset's query: its columns, the first rows, and the stream the
// other rows arrive on (none when every row is already here).
struct QueryHead {
    QSqlRecord record;
    std::vector<PackedRow> rows;
    std::unique_ptr<RowStream> stream;
};

// Runs the query. Where a connection of its own may read (RowStream::canReadAside) only the
// first screenful is read before this returns, however large the result; the rest follow on
// the stream, which calls `wake` as RowStream describes. Otherwise (a transaction open on the
// shared connection, an in-memory database, no second connection to be had) every row is
// read on the shared connection. Throws db::DbError.
QueryHead readQueryHead(const QString& sql, const QVariantMap& params, std::function<void()> wake);

} // namespace vadu::framework
