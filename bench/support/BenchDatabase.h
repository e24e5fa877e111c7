#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vadu::bench {

// The database a benchmark runs on, opened as the shared connection and migrated: a new
// SQLite file in a temporary folder (or the file VADU_BENCH_SQLITE names, which is kept), or
// PostgreSQL when VADU_BENCH_PG names a database as host:port/database (with
// VADU_BENCH_PG_USER and VADU_BENCH_PG_PASSWORD). Closed again when the object goes.
class BenchDatabase {
public:
    BenchDatabase();
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // False when the database could not be opened; the reason has been written to stderr.
    bool isOpen() const { return open_; }

private:
    QTemporaryDir dir_;
    bool open_ = false;
};

// The whole number given as argument `index` on the command line, or `fallback` without one.
int intArgument(int argc, char* argv[], int index, int fallback);

} // namespace vadu::bench
