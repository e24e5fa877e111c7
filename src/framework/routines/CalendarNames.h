#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vadu {

// The twelve zodiac animals in cycle order (鼠 … 猪); screens store the position 1 to 12.
const QStringList& zodiacAnimals();
// The twelve star signs in the order screens store them (白羊座 = 1 … 双鱼座 = 12).
const QStringList& starSigns();

// The zodiac animal of the date's calendar year (it changes on 1 January).
QString GetShengXiao(const QDate& date);
// The star sign of the date's month and day.
QString GetXingZuo(const QDate& date);
// "星期日" … "星期六".
QString GetWeekName(const QDate& date);

} // namespace vadu
