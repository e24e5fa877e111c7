/*
 * Two half-to-even roundings. One snaps the value first, so float noise near .5 counts as a tie;
 * the other rounds the raw value.
 */
#include "members/rules/PointsRounding.h"

#include "framework/numbers/Tolerance.h"

#include <cmath>

namespace vadu::members {

double roundSnappedHalfEven(double value) {
    const double v = framework::snapped(value);
    const double down = std::floor(v);
    const double rest = v - down;
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    // Exact halves go to the even neighbour. For −2.5: floor is −3 and fmod(−3, 2) is −1, so the
    // result is −2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

double roundHalfEven(double value) {
    return std::nearbyint(value);
}

} // namespace vadu::members
