/*
 * Maps a date to its price column, 1 to 8, and lists the eight columns for SQL select lists.
 */
#include "stock/rules/PriceColumn.h"

namespace vadu::stock {

int priceColumn(const QDate& day, bool holiday) {
    if (holiday)
        return 8;
    // Sunday's 7 % 7 is 0, so Sunday gives 1, Monday 2 and Saturday 7.
    return day.dayOfWeek() % 7 + 1; // Qt: Monday 1 ... Sunday 7
}

QString dayPriceColumns() {
    return QStringLiteral("Price1, Price2, Price3, Price4, Price5, Price6, Price7, Price8");
}

} // namespace vadu::stock
