#include "members/rules/MemberChoices.h"

#include "framework/routines/CalendarNames.h"

#include <QStringList>

namespace vadu::members {

namespace {

// Codes are the positions from 1, padded to `width` digits.
Choices numbered(const QStringList& names, int width) {
    Choices items;
    for (int i = 0; i < names.size(); ++i)
        items.push_back({QStringLiteral("%1").arg(i + 1, width, 10, QLatin1Char('0')), names[i]});
    return items;
}

} // namespace

const Choices& sexChoices() {
    static const Choices c = numbered({QStringLiteral("男"), QStringLiteral("女")}, 1);
    return c;
}

const Choices& maritalChoices() {
    static const Choices c =
        numbered({QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离婚"),
                  QStringLiteral("丧偶"), QStringLiteral("保密")},
                 1);
    return c;
}

const Choices& educationChoices() {
    static const Choices c =
        numbered({QStringLiteral("小学及以下"), QStringLiteral("初中"), QStringLiteral("高中"),
                  QStringLiteral("大专"), QStringLiteral("本科"), QStringLiteral("研究生"),
                  QStringLiteral("博士及以上")},
                 1);
    return c;
}

const Choices& politicsChoices() {
    static const Choices c = numbered(
        {QStringLiteral("中共党员"), QStringLiteral("中共预备党员"), QStringLiteral("共青团员"),
         QStringLiteral("民革会员"), QStringLiteral("民盟盟员"), QStringLiteral("民建会员"),
         QStringLiteral("民进会员"), QStringLiteral("农工党党员"), QStringLiteral("致公党党员"),
         QStringLiteral("九三学社社员"), QStringLiteral("台盟盟员"),
         QStringLiteral("无党派民主人士"), QStringLiteral("普通公民"), QStringLiteral("港澳同胞"),
         QStringLiteral("其他")},
        2);
    return c;
}

const Choices& zodiacChoices() {
    static const Choices c = numbered(zodiacAnimals(), 1);
    return c;
}

const Choices& starSignChoices() {
    static const Choices c = numbered(starSigns(), 1);
    return c;
}

const Choices& bloodGroupChoices() {
    static const Choices c =
        numbered({QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("AB型"),
                  QStringLiteral("O型"), QStringLiteral("其他")},
                 2);
    return c;
}

} // namespace vadu::members
