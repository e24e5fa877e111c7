#pragma once

#include <QString>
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
// around it); -1 on PostgreSQL, which keeps no such count.
long long changesOf(const std::function<void()>& work);

// Runs `operation` and then `bare` once each and fails the run (see fail()) when on SQLite
// they changed different numbers of rows: a bare side that skips or adds writes would make the
// comparison with it unfair. With VADU_BENCH_TRACE set, both sides' statements are printed, to
// compare the two traces by eye. Returns whether both sides did the same work.
bool checkSameWork(const QString& what, const std::function<void()>& operation,
                   const std::function<void()>& bare);

} // namespace vadu::bench
