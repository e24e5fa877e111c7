#include "stock/rules/Cents.h"

#include "framework/numbers/Tolerance.h"

#include <cmath>

namespace vadu::stock {

double roundCents(double amount) {
    // Snapped after scaling: 1.005 * 100 is 100.49999999999999 and counts as 100.5.
    const double scaled = framework::snapped(amount * 100.0);
    return std::round(scaled) / 100.0;
}

} // namespace vadu::stock
