/*
 * Formats and parses the "yyyy-MM-dd HH:mm" minute stamps and decides whether a schedule falls due
 * in a given minute. isReminderDue first requires the same hour and minute and a date not before
 * the start. It then chooses the rule by the trimmed repeat text, counting whole days from the
 * start date.
 */
#include "shell/reminders/ReminderRules.h"

namespace vadu::shell {

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// The day of `month` in `year` that corresponds to `day`, clamped to the month's length.
int clampedDay(int year, int month, int day) {
    // Example: a start on the 31st, checked in February 2023, gives min(31, 28) = 28.
    return qMin(day, QDate(year, month, 1).daysInMonth());
}
} // namespace

QString reminderStamp(const QDateTime& at) {
    return at.toString(kFormat);
}

QDateTime parseReminderStamp(const QString& text) {
    return QDateTime::fromString(text.trimmed(), kFormat);
}

bool isReminderDue(const QDateTime& start, const QString& repeatType, const QDateTime& at) {
    if (!start.isValid() || !at.isValid())
        return false;
    // Seconds are dropped, so a start at 08:30:45 matches a tick at 08:30:00.
    const QTime startTime(start.time().hour(), start.time().minute());
    const QTime atTime(at.time().hour(), at.time().minute());
    if (startTime != atTime)
        return false;
    const QDate s = start.date(), d = at.date();
    if (d < s)
        return false;
    const QString kind = repeatType.trimmed();
    // Here days is never negative because of the d < s test above, so the modulo checks below see
    // values of 0 or more.
    const qint64 days = s.daysTo(d);
    if (kind == QStringLiteral("每天"))
        return true;
    if (kind == QStringLiteral("每周"))
        return days % 7 == 0;
    if (kind == QStringLiteral("每两周"))
        return days % 14 == 0;
    if (kind == QStringLiteral("每月"))
        return d.day() == clampedDay(d.year(), d.month(), s.day());
    // Example: a start on 29 February 2024, checked in 2025, clamps to 28, so it falls due on 28
    // February 2025.
    if (kind == QStringLiteral("每年"))
        return d.month() == s.month() && d.day() == clampedDay(d.year(), d.month(), s.day());
    return days == 0;
}

} // namespace vadu::shell
