#include "members/rules/PointsRounding.h"

#include <cmath>

namespace vadu::members {

double roundSnappedHalfEven(double value) {
    const double snapped = std::round(value * 1e6) / 1e6;
    const double down = std::floor(snapped);
    const double rest = snapped - down;
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

double roundHalfEven(double value) {
    return std::nearbyint(value);
}

} // namespace vadu::members
