#pragma once

#include "framework/dataset/PackedRow.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vadu::framework {

// Reads the rows of one SELECT on a worker thread over a connection of its own, opened with
// the shared connection's parameters (a clone of it: the same SQLite file, whose WAL journal
// lets it read while the shared connection writes; its own PostgreSQL session). The rows
// are handed over in chunks; the first chunk is small so that a page can show its first
// screenful at once.
//
// The object belongs to the thread that created it. `wake` is called on the worker thread
// whenever rows (or the end) become available and nothing has been taken since the last
// call; it must only post to the owner's thread. The destructor stops the read and waits
// until the worker has let go of it. A few idle workers keep their connection for the next
// stream, so a small dataset opened again and again does not open a connection each time.
class RowStream {
public:
    using Row = PackedRow;
    enum class Head { Rows, ConnectFailed, QueryFailed };

    // Rows in the first chunk handed over.
    static constexpr int kFirstChunk = 200;

    RowStream(const QString& sql, const QVariantMap& params, std::function<void()> wake);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // Waits until the query has run and the first chunk (or the end) is there. ConnectFailed:
    // the reader connection could not be opened (the caller may read on the shared
    // connection instead); QueryFailed: the database refused the statement (error()).
    Head waitForHead();
    // The columns of the result (valid once waitForHead() returned Rows).
    QSqlRecord record() const;

    // Appends the rows read so far (at most `limit`) to `out`; with `wait` first waits until
    // there is at least one row or the stream has ended. Returns the number of rows appended.
    size_t take(std::vector<Row>& out, bool wait, size_t limit = SIZE_MAX);
    // True once every row has been read or reading stopped on an error, and the last rows
    // have been taken.
    bool atEnd() const;
    // The database's message when reading stopped on an error (empty otherwise).
    QString error() const;

    // Whether a dataset may read on a connection of its own now: not while a transaction is
    // open on the shared connection (the reader would not see its writes) and not for an
    // in-memory SQLite database (a second connection would open another, empty one).
    static bool canReadAside();
    // Ends the readers that wait for work, closing their connections (readers are kept
    // for the next dataset after a read; they also end by themselves after a minute idle
    // and when the application object goes).
    static void closeIdleReaders();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vadu::framework
