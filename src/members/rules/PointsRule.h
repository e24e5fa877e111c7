#pragma once

#include <QString>
#include <vector>

namespace vadu::members {

// One spending range of the points rule: spending up to `upTo` earns `points`.
struct PointRange {
    double upTo = 0;
    int points = 0;
};

// Points earned for spending `amount`. Rule "0": the points of the first range (by ascending
// upper end) whose upper end is not below the amount; spending above the highest range
// earns that range's points; no ranges earn nothing. Any other rule: amount × rate.
// Callers add the result to a card only when it is above 0.
double pointsFor(double amount, const QString& rule, double rate, std::vector<PointRange> ranges);

} // namespace vadu::members
