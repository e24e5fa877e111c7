#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace vadu::stock {

// Prices by day: Price1 (Sunday) ... Price7 (Saturday), Price8 on a holiday.
using DayPrices = std::array<double, 8>;

// The price column of a day, 1 to 8: 8 on a holiday, otherwise 1 for Sunday ... 7 for Saturday.
int priceColumn(const QDate& day, bool holiday);

// The price of a day's column.
inline double priceOn(const DayPrices& prices, const QDate& day, bool holiday) {
    return prices[size_t(priceColumn(day, holiday) - 1)];
}

// The eight price columns, "Price1, ..., Price8", for select lists.
QString dayPriceColumns();

} // namespace vadu::stock
