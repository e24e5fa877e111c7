/*
 * Computes the points a spending earns, either in proportion to the amount or from a table of
 * spending ranges.
 */
#include "members/rules/PointsRule.h"

#include <algorithm>

namespace vadu::members {

double pointsFor(double amount, const QString& rule, double rate, std::vector<PointRange> ranges) {
    if (rule.trimmed() != QLatin1String("0"))
        return amount * rate;
    if (ranges.empty())
        return 0;
    // ranges is taken by value so it can be sorted here. stable_sort keeps ranges with equal upTo
    // in their given order, so the first one listed wins. Example: ranges 100→5 and 50→2 with
    // amount 80 sort to 50, 100 and give 5.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const PointRange& a, const PointRange& b) { return a.upTo < b.upTo; });
    for (const PointRange& r : ranges)
        if (r.upTo >= amount)
            return r.points;
    return ranges.back().points;
}

} // namespace vadu::members
