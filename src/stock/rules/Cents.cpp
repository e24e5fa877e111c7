#include "stock/rules/Cents.h"

#include <cmath>

namespace vadu::stock {

double roundCents(double amount) {
    // Snapped after scaling: 1.005 * 100 is 100.49999999999999 and counts as 100.5.
    const double scaled = std::round(amount * 100.0 * 1e6) / 1e6;
    return std::round(scaled) / 100.0;
}

} // namespace vadu::stock
