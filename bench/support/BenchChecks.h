#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vadu::bench {

// The one way a benchmark reports that a run went wrong: a refused operation or sides that did
// unequal work. The message goes to stderr and the run's exit code becomes non-zero, so a
// smoke run of the benchmark fails; main returns exitCode().
void fail(const QString& message);

// Reports that the operation `what` was refused (or failed) with `reason`, through fail().
void refused(const QString& what, const QString& reason);

// 0 while nothing failed, 1 after any fail().
int exitCode();

// The text of an operation's failed result (empty when it did not fail), whether the result
// gives it by message() or as texts of its refusal (and error).
template <class Result> QString failureOf(const Result& result) {
    if constexpr (requires { result.message(); })
        return result.message();
    else if constexpr (requires { result.error; })
        return result.refusal + result.error;
    else
        return result.refusal;
}

// Reports `result` through refused() when it did not succeed; returns whether it succeeded.
template <class Result> bool expectDone(const QString& what, const Result& result) {
    const QString failure = failureOf(result);
    if (failure.isEmpty())
        return true;
    refused(what, failure);
    return false;
}

// The rows `work` inserted, updated or deleted on SQLite (the connection's total_changes()
// around it); -1 on PostgreSQL, which keeps no such count. With `trace`, the statements `work`
// ran are added to it (SQLite only).
long long changesOf(const std::function<void()>& work, QStringList* trace = nullptr);

// Whether VADU_BENCH_TRACE is set: the benchmark then prints the statements of both sides of
// a comparison, to compare the two traces by eye.
bool tracing();

// Fails the run (see fail()) when the two sides of `what` changed different numbers of rows
// on SQLite: a bare side that skips or adds writes would make the comparison with it unfair.
// Prints the traces when given. Returns whether both sides did the same work.
bool expectSameWork(const QString& what, long long operationChanges, long long bareChanges,
                    const QStringList& operationTrace = {}, const QStringList& bareTrace = {});

// Runs `operation` and then `bare` once each, untimed, and checks them by expectSameWork().
bool checkSameWork(const QString& what, const std::function<void()>& operation,
                   const std::function<void()>& bare);

} // namespace vadu::bench
