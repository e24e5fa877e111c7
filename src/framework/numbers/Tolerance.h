#pragma once

#include <cmath>

namespace vadu::framework {

// Money, prices, quantities and hours are doubles, and a computed one may lie a hair beside
// the value it stands for (179.99999999999997 for 180, 70.00000000001 for 70). Every rounding
// rule first snaps a value to a millionth, and comparisons of such values allow a millionth.
inline constexpr double kSnapsPerUnit = 1e6;
inline constexpr double kNumberTolerance = 1.0 / kSnapsPerUnit;

// The value snapped to the nearest millionth: 267.49999999999997 gives 267.5.
inline double snapped(double value) {
    return std::round(value * kSnapsPerUnit) / kSnapsPerUnit;
}

// Half a cent: an amount smaller than it shows as 0.00.
inline constexpr double kHalfCent = 0.005;

} // namespace vadu::framework
