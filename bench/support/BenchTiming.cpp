/*
 * Times benchmark work with QElapsedTimer and reports medians. medianMs runs the work at least
 * once and returns the middle of the sorted times. compareWithBare alternates the operation and
 * its bare SQL, and times each through changesOf, so the row counting falls inside both timings.
 * It checks every pair through expectSameWork and prints one summary line. readAllRows steps
 * through every row of a query.
 */
#include "support/BenchTiming.h"

#include "db/Sql.h"
#include "support/BenchChecks.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace vadu::bench {

double medianMs(int reps, const std::function<void()>& work) {
    std::vector<double> times;
    // A `reps` of zero or less still gives one run, so `times` is never empty and the index below
    // is valid.
    for (int r = 0; r < std::max(reps, 1); ++r) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With an even count this is the upper of the two middle values: four runs give index 2, the
    // third smallest.
    return times[times.size() / 2];
}

void compareWithBare(const char* what, int reps, const std::function<void()>& operation,
                     const std::function<void()>& bare, const std::function<void()>& between) {
    std::vector<double> a, b;
    // Every pair is checked for equal work; the first one is traced when asked.
    QStringList operationTrace, bareTrace;
    long long operationChanges = 0, bareChanges = 0;
    // The timer also covers changesOf's counting and any trace hook, for both sides alike.
    const auto timeIt = [](const std::function<void()>& work, long long& changes,
                           QStringList* trace) {
        QElapsedTimer t;
        t.start();
        changes = changesOf(work, trace);
        return double(t.nsecsElapsed()) / 1e6;
    };
    bool unequal = false;
    for (int r = 0; r < std::max(reps, 1); ++r) {
        // Only the first pair is traced. Later pairs pass null and so collect no statements.
        const bool traced = r == 0 && tracing();
        a.push_back(timeIt(operation, operationChanges, traced ? &operationTrace : nullptr));
        b.push_back(timeIt(bare, bareChanges, traced ? &bareTrace : nullptr));
        // Runs after both timings have stopped, so putting rows back costs neither side.
        if (between)
            between();
        // Reported once: the first unequal pair fails the run.
        if (!unequal)
            unequal = !expectSameWork(QString::fromUtf8(what), operationChanges, bareChanges,
                                      operationTrace, bareTrace);
        // Clearing the lists matters because expectSameWork prints whenever a list is non-empty,
        // so without it the first pair's traces would print again on every later pair.
        operationTrace.clear();
        bareTrace.clear();
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // A ratio above 1 means the operation is slower: a median of 3.0 ms against 1.5 ms bare prints
    // 2.00x.
    const double mo = a[a.size() / 2], mb = b[b.size() / 2];
    std::printf("%-32s %8.2f ms (%.2f-%.2f), bare %8.2f ms (%.2f-%.2f): %.2fx\n", what, mo,
                a.front(), a.back(), mb, b.front(), b.back(), mo / mb);
}

int readAllRows(const QString& sql, const QVariantMap& binds) {
    db::Sql s(sql);
    s.bind(binds).exec();
    int rows = 0;
    // Each row is fetched through next(), so the fetching is part of whatever timing wraps this
    // call.
    while (s.next())
        ++rows;
    return rows;
}

} // namespace vadu::bench
