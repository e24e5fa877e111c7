/*
 * Derives what an identity number tells about a person. The birthday comes from characters 7 to 14
 * and the sex from character 17. The zodiac and star-sign codes come from each name's position in
 * the calendar name lists. The home province, city and district come from the address tables,
 * looked up by prefixes of the number.
 */
#include "staff/personnel/IdentityNumber.h"

#include "db/Sql.h"
#include "framework/routines/CalendarNames.h"

namespace vadu::staff {

namespace {

// Gives a two-digit position, or empty for zero or less. For example, 3 gives "03" and 12 gives
// "12".
QString twoDigits(int position) {
    return position > 0 ? QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0')) : QString();
}

} // namespace

QString zodiacCode(const QDate& date) {
    // When the animal's name is not in the list, indexOf gives -1, the sum is 0, and the code is
    // empty.
    return twoDigits(int(zodiacAnimals().indexOf(GetShengXiao(date))) + 1);
}

QString starSignCode(const QDate& date) {
    // By position: Capricorn is the tenth sign however its name is spelt.
    return twoDigits(int(starSigns().indexOf(GetXingZuo(date))) + 1);
}

std::optional<IdentityFacts> identityFacts(const QString& number) {
    if (number.size() != 18)
        return std::nullopt;
    // Characters 7 to 14 of the number are read as a date. For example, "19900215" gives 15
    // February 1990, and a string such as "19901345" is no valid date.
    const QDate birthday = QDate::fromString(number.mid(6, 8), QStringLiteral("yyyyMMdd"));
    if (!birthday.isValid())
        return std::nullopt;
    IdentityFacts facts;
    facts.birthday = birthday;
    // Index 16 is character 17. digitValue gives -1 for a non-digit such as 'X', so such a number
    // is given sex "2".
    const int digit = number.at(16).digitValue();
    // For example, '3' gives "1" and '4' or '0' gives "2".
    facts.sex = digit >= 0 && digit % 2 == 1 ? QStringLiteral("1") : QStringLiteral("2");
    facts.zodiac = zodiacCode(birthday);
    facts.starSign = starSignCode(birthday);
    return facts;
}

IdentityPlaces identityPlaces(const QString& number) {
    IdentityPlaces places;
    // firstRow with ORDER BY SF_Code takes the lowest province code that begins with the first two
    // characters.
    if (const auto row =
            db::firstRow(QStringLiteral("SELECT SF_Code, SF_FullName, SF_Name FROM sys_ShengFen "
                                        "WHERE SUBSTR(SF_Code, 1, 2) = :c ORDER BY SF_Code"),
                         {{"c", number.left(2)}})) {
        places.provinceCode = row->value(0).toString();
        places.provinceName = row->value(2).toString();
        // Full names are joined without a separator in province, city, district order. A part that
        // is not found adds nothing.
        places.address += row->value(1).toString();
    }
    if (const auto row =
            db::firstRow(QStringLiteral("SELECT CS_Code, CS_FullName, CS_Name FROM sys_ChengShi "
                                        "WHERE SUBSTR(CS_Code, 1, 4) = :c ORDER BY CS_Code"),
                         {{"c", number.left(4)}})) {
        places.cityCode = row->value(0).toString();
        places.cityName = row->value(2).toString();
        places.address += row->value(1).toString();
    }
    // Unlike the province and city lookups, the district must match all of the first six
    // characters.
    if (const auto row =
            db::firstRow(QStringLiteral("SELECT QY_Code, QY_FullName, QY_Name FROM sys_QuYu "
                                        "WHERE QY_Code = :c"),
                         {{"c", number.left(6)}})) {
        places.districtCode = row->value(0).toString();
        places.districtName = row->value(2).toString();
        places.address += row->value(1).toString();
    }
    return places;
}

} // namespace vadu::staff
