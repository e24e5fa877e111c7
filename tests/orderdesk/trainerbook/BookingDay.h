#pragma once

#include <QDateTime>

// The day the trainer-booking tests book on, and times on it: the tests name them `kDay` and
// `at` through using-declarations.
namespace vadu::test::trainer_day {

inline const QDate kDay(2026, 12, 12);

// A time on that day, or on a day `dayOffset` days from it.
inline QDateTime at(int h, int m, int dayOffset = 0) {
    return QDateTime(kDay.addDays(dayOffset), QTime(h, m));
}

} // namespace vadu::test::trainer_day
