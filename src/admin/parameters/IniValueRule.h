#pragma once

#include "framework/numbers/TypedNumber.h"

#include <QString>
#include <optional>

namespace vadu::admin {

// The rule of a system parameter whose value is a number (an amount, a count, a number of
// days), named by its code and name in every refusal; nullopt for the parameters whose value
// is a choice or a text.
std::optional<framework::NumberRule> iniValueRule(const QString& iniCode, const QString& iniName);

// The value typed for a parameter as it is stored: a number in its plain form ("２" is "2",
// "12.50" is "12.5"), an empty value (0 or "no limit", as the readers take it) and the value
// of a choice or text parameter as typed. `refusal` is set, naming the parameter, when a
// number parameter gets no number within its range.
QString iniValueToStore(const QString& iniCode, const QString& iniName, const QString& value,
                        QString* refusal);

} // namespace vadu::admin
