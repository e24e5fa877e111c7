#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace vadu::reports {

// What the report procedures share about the checkouts of a range of days.

// Bound values of a range of whole days on a date-time column, written
// `col >= :<prefix>Beg AND col < :<prefix>End` (the day after the end date, so an index on the
// column serves it). Adds the two values to `binds` and returns the condition.
QString dayRange(const QString& column, const QDate& begin, const QDate& end, QVariantMap& binds,
                 const QString& prefix = QStringLiteral("range"));

// An exact match on a code the operator typed or picked: the trimmed code bound as `:name`,
// or nothing when it is empty (then every row counts, whatever the column holds).
QString exactCode(const QString& column, const QString& code, const QString& name,
                  QVariantMap& binds);

// Checkouts that count: checked out within the days (alias `c` for SY_CheckOrder).
QString checkoutsIn(const QDate& begin, const QDate& end, QVariantMap& binds);

// Written after SY_CheckOrder in a FROM clause: the checkouts of a day are read through the
// checkout-time index whatever SQLite's statistics say. A history imported with one checkout
// time for every row makes that index look useless to the planner, which then reads the whole
// table for a day's checkouts. (PostgreSQL keeps the imported time among its most common
// values and estimates another day's range correctly; nothing is added there.)
QString checkoutTimeIndex();

// Day sums of the checkouts of a range of days (alias `s` for any of the checkout day-sum
// tables, which all have CheckDate).
QString checkoutDays(const QDate& begin, const QDate& end, QVariantMap& binds);

// The lines of the checkouts above that count (alias `d` for SY_OrderDetail joined to `c`).
QString countedLines();

// Money summed by the database, to the cent.
double moneyOf(const QVariant& value);

} // namespace vadu::reports
