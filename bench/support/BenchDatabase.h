#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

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

    // Runs `measure` on the generated database, headed by a line naming the engine and, on
    // SQLite, whether the file lies on a tmpfs or a disk (on a tmpfs SQLite's syncs cost
    // nothing, so the figure is the program's own work). When VADU_BENCH_SQLITE names the
    // file, the generated database is copied to the temporary folder first and `measure` runs
    // on that copy, then on the named file: both figures from the same starting rows, side by
    // side when the named file lies on a tmpfs (/dev/shm) and the temporary folder on a disk.
    void measureOnEach(const std::function<void()>& measure);

private:
    bool reopen(const QString& file);

    QTemporaryDir dir_;
    bool open_ = false;
};

// The whole number given as argument `index` on the command line, or `fallback` without one.
int intArgument(int argc, char* argv[], int index, int fallback);

} // namespace vadu::bench
