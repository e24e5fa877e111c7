/*
 * Checks the shape of an 18-character identity number, then derives the birthday, the sex code and
 * the zodiac and star-sign positions from it. The positions come from looking up the names in the
 * calendar lists.
 */
#include "framework/routines/ResidentId.h"

#include "framework/routines/CalendarNames.h"

namespace vadu::framework {

namespace {

// Only '0' to '9' are accepted, unlike QChar::isDigit, which also takes other scripts' digits.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<ResidentId> decodeResidentId(const QString& typed) {
    const QString number = typed.trimmed();
    if (number.size() != 18)
        return std::nullopt;
    for (int i = 0; i < 17; ++i)
        if (!isAsciiDigit(number.at(i)))
            return std::nullopt;
    const QChar last = number.at(17);
    if (!isAsciiDigit(last) && last != QLatin1Char('X') && last != QLatin1Char('x'))
        return std::nullopt;
    // Characters 7 to 14 are read as year, month and day. A month of 13, for example, gives an
    // invalid date, so nothing is returned.
    const QDate birthday(number.mid(6, 4).toInt(), number.mid(10, 2).toInt(),
                         number.mid(12, 2).toInt());
    if (!birthday.isValid())
        return std::nullopt;
    ResidentId id;
    id.birthday = birthday;
    // The 17th character is always a checked ASCII digit here; for example 3 gives "1" and 4 gives
    // "2".
    id.sex = number.at(16).digitValue() % 2 == 1 ? QStringLiteral("1") : QStringLiteral("2");
    // For a valid date the name always comes from that list, so the position found is 1 to 12.
    id.zodiac = int(zodiacAnimals().indexOf(GetShengXiao(birthday))) + 1;
    id.starSign = int(starSigns().indexOf(GetXingZuo(birthday))) + 1;
    return id;
}

// A position of 0 or less gives an empty string; for example 3 with width 2 gives "03".
QString positionCode(int position, int width) {
    return position > 0 ? QStringLiteral("%1").arg(position, width, 10, QLatin1Char('0'))
                        : QString();
}

} // namespace vadu::framework
