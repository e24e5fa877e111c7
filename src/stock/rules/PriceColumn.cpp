#include "stock/rules/PriceColumn.h"

#include <cmath>

namespace vadu::stock {

int priceColumn(const QDate& day, bool holiday) {
    if (holiday)
        return 8;
    return day.dayOfWeek() % 7 + 1; // Qt: Monday 1 ... Sunday 7
}

QString dayPriceColumns() {
    return QStringLiteral("Price1, Price2, Price3, Price4, Price5, Price6, Price7, Price8");
}

double roundCents(double amount) {
    // Snapped after scaling: 2.675 * 100 is 267.49999999999997 and counts as 267.5.
    const double scaled = std::round(amount * 100.0 * 1e6) / 1e6;
    return std::round(scaled) / 100.0;
}

} // namespace vadu::stock
