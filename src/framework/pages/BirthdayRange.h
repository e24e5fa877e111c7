#pragma once

#include "db/Dialect.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vadu::framework {

// The condition of a query panel's 出生日期 range on the date column `column`: month and day
// from `from` to `to`, both days included, in any year. A start later in the year than the end
// wraps round the year end: 20 December to 10 January finds the birthdays from 20 December to
// 31 December and from 1 January to 10 January. A bound not given leaves its side open; with
// neither the condition is empty (no text). Values are bound at ?1, ?2.
db::SqlCondition birthdayRange(const db::Dialect& dialect, const QString& column,
                               const std::optional<QDate>& from, const std::optional<QDate>& to);

} // namespace vadu::framework
