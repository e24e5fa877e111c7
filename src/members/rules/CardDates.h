#pragma once

#include <QDate>
#include <QVariant>

namespace vadu::members {

// Months of validity of a card type: the stored value read as a whole number; anything else
// (empty, not a number, a fraction) counts as 12.
int validMonthsOf(const QVariant& stored);

// Last day of validity of a card issued on `issued`: the same day `months` calendar months
// later, or that month's last day when the month is shorter.
QDate cardEndDate(const QDate& issued, int months);

} // namespace vadu::members
