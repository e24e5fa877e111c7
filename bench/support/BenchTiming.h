#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

namespace vadu::bench {

// The median of `reps` runs of `work`, in milliseconds.
double medianMs(int reps, const std::function<void()>& work);

// Runs a query on the shared connection and reads every row; returns the number of rows.
int readAllRows(const QString& sql, const QVariantMap& binds = {});

} // namespace vadu::bench
