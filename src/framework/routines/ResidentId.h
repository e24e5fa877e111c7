#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vadu::framework {

// What a resident identity-card number tells of its holder (the member and staff records
// fill these in when the number is entered).
struct ResidentId {
    QDate birthday;   // characters 7 to 14
    QString sex;      // "1" male (odd 17th digit), "2" female
    int zodiac = 0;   // 1 鼠 … 12 猪 of the birth year
    int starSign = 0; // 1 白羊座 … 12 双鱼座 of the birth day
};

// Decodes the trimmed `number` when it has exactly 18 characters, the first 17 digits and the
// last a digit or X (either case), and characters 7 to 14 form a valid date; otherwise
// nothing. The check digit is not verified: a number with a mistyped last character still
// tells the birthday and sex it shows.
std::optional<ResidentId> decodeResidentId(const QString& number);

// A position of the zodiac or star-sign list as the record stores it: `width` digits with
// leading zeros (the member record stores "1" to "12", the staff record "01" to "12").
QString positionCode(int position, int width);

} // namespace vadu::framework
