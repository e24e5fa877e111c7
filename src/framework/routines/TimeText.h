#pragma once

#include <QString>

namespace vadu {

// Times of day written as "HH:mm" text.

// Minutes since midnight: hours (first two characters) × 60 + minutes (last two); 0 when the
// text is not exactly five characters long. The middle character is not looked at. When either
// part is not a number the answer is 0 and `ok` (when given) is set false; it never throws, so
// a board can fall back to its own default for a bad setting.
int TimeStrToMinutes(const QString& text, bool* ok = nullptr);

// "HH:mm" of a count of minutes (hours of 100 or more give three digits; 1440 is "24:00").
QString MinutesToTimeStr(int minutes);

// True when the text is not a valid time of day "00:00" to "23:59". Trailing blanks are
// allowed, leading blanks are not.
bool IsBadHHmmTime(const QString& text);

} // namespace vadu
