/*
 * Reads the birthday, sex, region prefixes, zodiac and star sign from an 18-character resident
 * identity number. A number is decoded only when the document type is "1" and characters 7 to 14
 * are all digits forming a real date; anything else yields nothing.
 */
#include "members/rules/ResidentId.h"

#include "framework/routines/CalendarNames.h"

namespace vadu::members {

namespace {

bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // An empty text does not count as all digits.
    return !text.isEmpty();
}

} // namespace

std::optional<ResidentId> decodeResidentId(const QString& certificateId, const QString& number) {
    if (certificateId != QLatin1String("1") || number.size() != 18)
        return std::nullopt;
    const QString year = number.mid(6, 4), month = number.mid(10, 2), day = number.mid(12, 2);
    if (!allDigits(year) || !allDigits(month) || !allDigits(day))
        return std::nullopt;
    const QDate birthday(year.toInt(), month.toInt(), day.toInt());
    if (!birthday.isValid())
        return std::nullopt;
    ResidentId id;
    id.birthday = birthday;
    const QChar sexDigit = number.at(16);
    // A non-digit 17th character, such as a letter, makes the sex "2".
    id.sex = allDigits(QString(sexDigit)) && sexDigit.digitValue() % 2 == 1 ? QStringLiteral("1")
                                                                            : QStringLiteral("2");
    id.province = number.left(2);
    id.city = number.left(4);
    id.district = number.left(6);
    // The position in the calendar name list, counted from 1. A name that is not found gives
    // indexOf −1 and so "0".
    id.zodiac = QString::number(zodiacAnimals().indexOf(GetShengXiao(birthday)) + 1);
    id.starSign = QString::number(starSigns().indexOf(GetXingZuo(birthday)) + 1);
    return id;
}

} // namespace vadu::members
