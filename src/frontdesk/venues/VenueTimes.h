#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vadu::frontdesk {

// Times typed into the venue dialogs, read as every typed date and time is
// (readTypedDateTime): "yyyy-MM-dd HH:mm" and the table's other forms, surrounding blanks
// allowed; anything else, or an impossible date or time, is invalid.
QDateTime parseVenueTime(const QString& text);
QString venueTimeText(const QDateTime& time);

// The expected leave (departure) time for the hours box: the begin plus hours ÷ 24 days, as
// "yyyy-MM-dd HH:mm". Nothing (the box stays as it is) when the hours are not a number above
// 0; an empty text when the begin is not a valid time.
std::optional<QString> leaveTimeForHours(const QString& beginText, const QString& hoursText);

} // namespace vadu::frontdesk
