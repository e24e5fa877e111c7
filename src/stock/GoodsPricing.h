#pragma once

#include "stock/rules/TimeCharge.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace vadu::stock {

// Readers of the pricing tables on the shared connection (they throw db::DbError). Each
// takes its rows with bound values and leaves the arithmetic to the rules.

// Whether the date has a holiday row that is not stopped.
bool isHoliday(const QDate& date);
// The holidays (not stopped) from `first` to `last`, both included.
QSet<QDate> holidaysBetween(const QDate& first, const QDate& last);

// The charge of a line of an item charged by the rule `priceRuleCode`, used from `begin` to
// `end`. A rule code without a rule row charges nothing.
Charge priceTimedLine(const QString& priceRuleCode, const QDateTime& begin, const QDateTime& end);

// The item's special price at `at` from its rows that are not stopped; nothing when no
// window holds the time. The caller checks the item's isSpecialPrice.
std::optional<double> specialPriceFor(const QString& itemCode, const QDateTime& at);

} // namespace vadu::stock
