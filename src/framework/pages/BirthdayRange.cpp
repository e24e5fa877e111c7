/*
 * Turns an optional from and to date into a SQL condition on a column's month and day, comparing
 * the MMDD numbers the dialect computes from the column so the year plays no part.
 */
#include "framework/pages/BirthdayRange.h"

namespace vadu::framework {

namespace {

// The month and day as the number MMDD, the form Dialect::monthDayNumberOf gives a column.
int monthDay(const QDate& date) {
    // 20 December gives 1220, 10 January gives 110.
    return date.month() * 100 + date.day();
}

} // namespace

db::SqlCondition birthdayRange(const db::Dialect& dialect, const QString& column,
                               const std::optional<QDate>& from, const std::optional<QDate>& to) {
    const bool hasFrom = from && from->isValid();
    const bool hasTo = to && to->isValid();
    const QString md = dialect.monthDayNumberOf(column);
    if (hasFrom && hasTo) {
        const int first = monthDay(*from), last = monthDay(*to);
        // first > last means the range wraps the year end: 1220 to 110 uses "or", so 1225 and 105
        // both match.
        const QString test = first > last ? QStringLiteral("(%1 >= ?1 or %1 <= ?2)")
                                          : QStringLiteral("%1 >= ?1 and %1 <= ?2");
        return {test.arg(md), {first, last}};
    }
    if (hasFrom)
        return {md + QStringLiteral(" >= ?1"), {monthDay(*from)}};
    if (hasTo)
        return {md + QStringLiteral(" <= ?1"), {monthDay(*to)}};
    // With neither bound valid the condition is empty, so the query is not narrowed.
    return {};
}

} // namespace vadu::framework
