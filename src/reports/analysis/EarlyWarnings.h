#pragma once

#include "reports/analysis/WhereText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace vadu::reports {

// The six lists of the early-warning dialog, in the order the dialog fills them.
enum class WarningList { Birthdays, Balance, Points, Expiry, Lapse, Lockers };
inline constexpr int kWarningListCount = 6;

// The thresholds, parameters 200200 to 200240 read as numbers (a text that is not a number,
// an empty or missing one included, counts as 0).
struct WarningThresholds {
    double balance = 0;    // 200200: balances at or below
    double points = 0;     // 200210: points at or above
    double expiryDays = 0; // 200220: cards ending before today + days
    double lapseDays = 0;  // 200230: last visit before today - days
    double lockerDays = 0; // 200240: rentals ending on or before today + days
};
// Reads the thresholds through `read` (code -> parameter text).
WarningThresholds readThresholds(const std::function<QString(const QString&)>& read);
double parameterNumber(const QString& text);

// The statement of one list on `today` (the workstation's date).
BoundSql warningQuery(WarningList list, const WarningThresholds& thresholds, const QDate& today);

// Tab captions and the (field, caption) columns of each list.
QString warningCaption(WarningList list);
std::vector<std::pair<QString, QString>> warningColumns(WarningList list);

} // namespace vadu::reports
