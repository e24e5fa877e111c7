#pragma once

#include <QVariant>
#include <Qt>
#include <vector>

namespace vadu::framework {

// The positions of a column's values in sorted order: nulls first (ascending), numbers as
// numbers when `numeric`, anything else as text in the locale's order; equal values keep
// their order.
std::vector<int> sortedPositions(const std::vector<QVariant>& column, bool numeric,
                                 Qt::SortOrder order);

} // namespace vadu::framework
