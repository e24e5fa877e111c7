#pragma once

#include "support/BenchChecks.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace vadu::bench {

// The median of `reps` runs of `work`, in milliseconds.
double medianMs(int reps, const std::function<void()>& work);

// Runs an operation and the bare SQL writing the same rows `reps` times each, alternately,
// and prints the minimum, median and maximum of both and the ratio of the medians on one line
// headed `what`. On SQLite a pair whose sides changed different numbers of rows fails the run
// (see BenchChecks.h). `between`, when given, runs untimed after each pair (to put back what the
// pair used, outside both timings).
void compareWithBare(const char* what, int reps, const std::function<void()>& operation,
                     const std::function<void()>& bare, const std::function<void()>& between = {});

// Runs a query on the shared connection and reads every row; returns the number of rows.
int readAllRows(const QString& sql, const QVariantMap& binds = {});

} // namespace vadu::bench
