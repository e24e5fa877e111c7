/*
 * Turns a date into its Chinese zodiac animal, its star sign and its weekday name, each taken from
 * a fixed list built once on first use. The two public lists are shared with the decoding of
 * identity numbers, which looks up a returned name in the same list to get its position. Each
 * function returns an empty string for an invalid date.
 */
#include "framework/routines/CalendarNames.h"

namespace vadu {

const QStringList& zodiacAnimals() {
    static const QStringList names = {
        QStringLiteral("鼠"), QStringLiteral("牛"), QStringLiteral("虎"), QStringLiteral("兔"),
        QStringLiteral("龙"), QStringLiteral("蛇"), QStringLiteral("马"), QStringLiteral("羊"),
        QStringLiteral("猴"), QStringLiteral("鸡"), QStringLiteral("狗"), QStringLiteral("猪")};
    return names;
}

const QStringList& starSigns() {
    static const QStringList names = {
        QStringLiteral("白羊座"), QStringLiteral("金牛座"), QStringLiteral("双子座"),
        QStringLiteral("巨蟹座"), QStringLiteral("狮子座"), QStringLiteral("处女座"),
        QStringLiteral("天秤座"), QStringLiteral("天蝎座"), QStringLiteral("射手座"),
        QStringLiteral("摩羯座"), QStringLiteral("水瓶座"), QStringLiteral("双鱼座")};
    return names;
}

QString GetShengXiao(const QDate& date) {
    if (!date.isValid())
        return {};
    // The second modulo keeps negative years in 0 to 11; for example 2024 gives (2020 % 12) = 4,
    // which is 龙.
    const int index = ((date.year() - 4) % 12 + 12) % 12;
    return zodiacAnimals().at(index);
}

QString GetXingZuo(const QDate& date) {
    if (!date.isValid())
        return {};
    // First day (month, day) of each sign, in the order of starSigns().
    static const int starts[12][2] = {{3, 21}, {4, 21},  {5, 21},  {6, 22},  {7, 23}, {8, 23},
                                      {9, 23}, {10, 23}, {11, 23}, {12, 22}, {1, 20}, {2, 19}};
    // Month and day as one comparable number; for example 19 February is 219.
    const int md = date.month() * 100 + date.day();
    // The sign whose start is the latest one not after the date; before 20 January the
    // date still belongs to the sign that started on 22 December.
    int best = 9; // 摩羯座
    // Starts below every real start value, so the first start not after the date always replaces
    // it.
    int bestStart = -1;
    for (int i = 0; i < 12; ++i) {
        const int s = starts[i][0] * 100 + starts[i][1];
        // On 25 December (1225) the latest start not after it is 1222, so the answer is 摩羯座. On 15
        // January (115) no start qualifies and the default is kept.
        if (s <= md && s > bestStart) {
            best = i;
            bestStart = s;
        }
    }
    return starSigns().at(best);
}

QString GetWeekName(const QDate& date) {
    if (!date.isValid())
        return {};
    static const QStringList names = {QStringLiteral("星期一"), QStringLiteral("星期二"),
                                      QStringLiteral("星期三"), QStringLiteral("星期四"),
                                      QStringLiteral("星期五"), QStringLiteral("星期六"),
                                      QStringLiteral("星期日")};
    // Qt numbers Monday as 1, so Monday maps to 星期一 and Sunday (7) maps to 星期日.
    return names.at(date.dayOfWeek() - 1);
}

} // namespace vadu
