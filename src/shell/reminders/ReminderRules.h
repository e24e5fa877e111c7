#pragma once

#include <QDateTime>
#include <QString>

namespace vadu::shell {

// The text form of reminder minutes: "yyyy-MM-dd HH:mm".
QString reminderStamp(const QDateTime& at);
// Reads a schedule's or a stamp's time; invalid when the text is not in that form.
QDateTime parseReminderStamp(const QString& text);

// Whether a schedule that starts at `start` and repeats as `repeatType` falls due in the
// minute `at`. "永不" (and any text that is not a known repeat) falls due once, at its start;
// "每天" every day, "每周" every 7 days and "每两周" every 14 days from the start, at its
// time of day; "每月" on the start's day of the month (the month's last day when the month is
// shorter) and "每年" on the start's month and day (28 February in years without a 29th).
// Nothing falls due before its start.
bool isReminderDue(const QDateTime& start, const QString& repeatType, const QDateTime& at);

} // namespace vadu::shell
