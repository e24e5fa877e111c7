/*
 * Records failed benchmark runs and checks that an operation and its bare SQL change the same
 * number of rows. fail sets a flag that exitCode returns. changesOf reads SQLite's running change
 * count on the shared connection before and after the work, and can hook a statement trace that
 * collects each SQL text into a list. expectSameWork prints any traces and fails on unequal
 * counts. checkSameWork feeds it one untimed run of each side.
 */
#include "support/BenchChecks.h"

#include "db/Database.h"

#include <QSqlDriver>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace vadu::bench {

namespace {

// Only fail() sets this, and nothing resets it, so one failure decides the run's exit code.
int g_exitCode = 0;

// The shared connection's SQLite handle, or null on PostgreSQL.
sqlite3* sqliteHandle() {
    const QVariant handle = db::Database::connection().driver()->handle();
    // Only the SQLite driver's handle carries the type name "sqlite3*". With any other driver the
    // caller falls back to uncounted work.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Statement trace callback: the last argument is the statement's SQL text, and the context is the
// list that changesOf passed in. SQLite expects 0 as the result.
int collectStatement(unsigned, void* context, void*, void* sql) {
    static_cast<QStringList*>(context)->append(QString::fromUtf8(static_cast<const char*>(sql)));
    return 0;
}

void printTrace(const char* side, const QStringList& trace) {
    std::printf("  %s:\n", side);
    for (const QString& sql : trace)
        std::printf("    %s\n", qPrintable(sql.simplified()));
}

} // namespace

void fail(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fflush(stderr);
    g_exitCode = 1;
}

void refused(const QString& what, const QString& reason) {
    fail(QStringLiteral("refused: %1: %2").arg(what, reason));
}

int exitCode() {
    return g_exitCode;
}

long long changesOf(const std::function<void()>& work, QStringList* trace) {
    sqlite3* handle = sqliteHandle();
    // Without SQLite the work still runs. Both sides then return -1, which compare equal, so a
    // PostgreSQL run never fails on unequal work.
    if (!handle) {
        work();
        return -1;
    }
    if (trace)
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, collectStatement, trace);
    const long long before = sqlite3_total_changes64(handle);
    work();
    const long long changes = sqlite3_total_changes64(handle) - before;
    if (trace)
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return changes;
}

bool tracing() {
    return qEnvironmentVariableIsSet("VADU_BENCH_TRACE");
}

bool expectSameWork(const QString& what, long long operationChanges, long long bareChanges,
                    const QStringList& operationTrace, const QStringList& bareTrace) {
    // The lists are filled only while tracing on SQLite, so nothing is printed otherwise.
    if (!operationTrace.isEmpty() || !bareTrace.isEmpty()) {
        std::printf("-- statements of %s\n", qPrintable(what));
        printTrace("operation", operationTrace);
        printTrace("bare", bareTrace);
    }
    if (operationChanges == bareChanges)
        return true;
    fail(QStringLiteral("unequal work: %1 changed %2 rows, its bare side %3")
             .arg(what)
             .arg(operationChanges)
             .arg(bareChanges));
    return false;
}

bool checkSameWork(const QString& what, const std::function<void()>& operation,
                   const std::function<void()>& bare) {
    QStringList operationTrace, bareTrace;
    // The operation runs before the bare side, and tracing() is read for each, so both sides are
    // traced or neither.
    const long long ours = changesOf(operation, tracing() ? &operationTrace : nullptr);
    const long long theirs = changesOf(bare, tracing() ? &bareTrace : nullptr);
    return expectSameWork(what, ours, theirs, operationTrace, bareTrace);
}

} // namespace vadu::bench
