#pragma once

#include "stock/rules/PriceColumn.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace vadu::stock {

// The special prices of a window, Sunday ... Saturday and holidays; a day left empty has none.
using DayOffers = std::array<std::optional<double>, 8>;

// A special-price window of an item: from StartTime up to EndTime ("HH:mm"); a window whose
// start is later than its end runs over midnight, equal times never apply.
struct SpecialPriceRow {
    QString startTime;
    QString endTime;
    DayOffers prices{};
};

// Whether the window holds the time of day `now` ("HH:mm"); compared as text, as stored.
bool windowHolds(const QString& startTime, const QString& endTime, const QString& now);

// The special price at `at`: the first row (in StartTime order) whose window holds its time
// of day, in the holiday column on a holiday, else the weekday's; nothing when none holds or
// that day's price of the window is empty (the list price applies; 0.00 is a price).
std::optional<double> specialPriceAt(const std::vector<SpecialPriceRow>& rows, const QDateTime& at,
                                     bool holiday);

} // namespace vadu::stock
