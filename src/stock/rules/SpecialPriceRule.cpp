/*
 * Finds the special price in force at a moment: the first row whose window holds the time of day,
 * read in that date's column.
 */
#include "stock/rules/SpecialPriceRule.h"

namespace vadu::stock {

// "HH:mm" text compares in time order. For example, 22:00 to 02:00 holds 23:30 and 01:15 but not
// 02:00.
bool windowHolds(const QString& startTime, const QString& endTime, const QString& now) {
    if (startTime < endTime)
        return startTime <= now && now < endTime;
    if (startTime > endTime)
        return startTime <= now || now < endTime;
    return false;
}

std::optional<double> specialPriceAt(const std::vector<SpecialPriceRow>& rows, const QDateTime& at,
                                     bool holiday) {
    const QString now = at.toString(QStringLiteral("HH:mm"));
    for (const SpecialPriceRow& row : rows) {
        if (windowHolds(row.startTime, row.endTime, now))
            return row.prices[size_t(priceColumn(at.date(), holiday) - 1)];
    }
    return std::nullopt;
}

} // namespace vadu::stock
