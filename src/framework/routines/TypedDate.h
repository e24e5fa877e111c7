#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace vadu::framework {

// The one reading of a date or a date and time typed into a box, a grid cell or a calendar.
// A date is taken only with its year, month and day, in one of these forms:
//   "2023-02-08"   year, month and day with dashes
//   "2023-2-8"     the same with a one-digit month or day
//   "20230208"     eight digits
// A date and time adds a space and "HH:mm" or "HH:mm:ss" to one of them. Anything else (a
// date missing its day or month, a day no calendar has, stray characters, blanks inside) is
// no date: whoever reads the text refuses it and keeps it as typed. Blanks around the text are
// not looked at; an empty text is neither a date nor a refusal (typedDateIsEmpty).

// Whether `text` holds nothing but blanks (a box or cell cleared, not a refused date).
bool typedDateIsEmpty(const QString& text);

// The date `text` names in one of the forms above; none for any other text.
std::optional<QDate> readTypedDate(const QString& text);

// The same reading for a box that shows only some parts of a date, by its display format
// ("yyyy-MM" for a month, "MM-dd" for a day of the year; "yyyy-MM-dd" reads as above): the
// parts with dashes, one-digit months and days allowed, or the parts' digits alone. A part
// the format does not show is the first day of the month, or the year: `year`, or for a month
// and day without one the nearest leap year up to `year`, so "02-29" is a birthday.
std::optional<QDate> readTypedDate(const QString& text, const QString& format, int year);

// The date and time `text` names in one of the forms above (seconds 0 when not typed); none
// for any other text.
std::optional<QDateTime> readTypedDateTime(const QString& text);

// The refusal of typed text that is no date: "[2026-02-30]不是有效的日期,请重新输入!".
QString refusedDateText(const QString& typed);

// The refusal of typed text that is no date and time:
// "[2024-13-01 10:00]不是有效的时间,请重新输入!".
QString refusedMomentText(const QString& typed);

} // namespace vadu::framework
