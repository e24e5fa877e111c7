#pragma once

namespace vadu::db {

// A read transaction on the shared connection: every statement run inside it (a report, the
// working out of a month close) sees the same committed state of the database, even while
// other workstations commit. On PostgreSQL it is a read-only REPEATABLE READ transaction
// without JIT compilation; on SQLite (write-ahead log) a deferred transaction, which reads one
// snapshot without taking the write lock. Inside an open write transaction it joins that one
// and does nothing. Ends (without writing) when the guard goes.
class ReadSnapshot {
public:
    ReadSnapshot();
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    bool own_ = false;
};

} // namespace vadu::db
