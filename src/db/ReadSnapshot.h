#pragma once

#include <QString>

namespace vadu::db {

// A read transaction on the shared connection (on a thread under a ThreadConnection guard, on
// the guard's connection): every statement run inside it (a report, the
// working out of a month close) sees the same committed state of the database, even while
// other workstations commit. On PostgreSQL it is a read-only REPEATABLE READ transaction
// without JIT compilation; on SQLite (write-ahead log) a deferred transaction, which reads one
// snapshot without taking the write lock. Inside an open write transaction it joins that one
// and does nothing (a guard's connection holds no write transaction of the program's). Ends
// (without writing) when the guard goes.
class ReadSnapshot {
public:
    ReadSnapshot();
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    bool own_ = false;
    QString connection_;
};

} // namespace vadu::db
