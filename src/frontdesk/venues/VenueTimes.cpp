/*
 * Reads and formats the times of the venue dialogs and computes the leave time from the hours box.
 * parseVenueTime defers to readTypedDateTime, venueTimeText writes to the minute, and
 * leaveTimeForHours adds the typed hours to the parsed begin.
 */
#include "frontdesk/venues/VenueTimes.h"

#include "framework/numbers/TypedNumber.h"
#include "framework/routines/TypedDate.h"

#include <cmath>

namespace vadu::frontdesk {

QDateTime parseVenueTime(const QString& text) {
    return framework::readTypedDateTime(text).value_or(QDateTime());
}

QString venueTimeText(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<QString> leaveTimeForHours(const QString& beginText, const QString& hoursText) {
    // Read as every typed quantity is: "1e1" or "1,5" is no number of hours.
    const framework::TypedNumber typed = framework::parseTypedNumber(
        hoursText, framework::NumberRule{.field = QStringLiteral("时数"),
                                         .decimals = 2,
                                         .minimum = 0,
                                         .maximum = 24.0 * 366 * 10});
    const double hours = typed.value;
    // Zero or anything that is not a number leaves the box unchanged. For example, a begin of
    // 10:00 and hours of 1.5 give 5400 seconds, so the leave time is 11:30.
    if (!typed.isNumber() || !(hours > 0))
        return std::nullopt;
    const QDateTime begin = parseVenueTime(beginText);
    if (!begin.isValid())
        return QString();
    // Whole seconds, so 0.25 h is exactly 15 minutes.
    return venueTimeText(begin.addSecs(qint64(std::llround(hours * 3600.0))));
}

} // namespace vadu::frontdesk
