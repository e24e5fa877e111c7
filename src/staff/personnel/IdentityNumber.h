#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vadu::staff {

// What an 18-character resident identity number tells: the birthday (characters 7 to 14),
// the sex (character 17: odd is '1' male, even '2' female), and the zodiac and star sign
// codes of the birthday ('01' to '12' in the order of the code lists, Capricorn '10').
struct IdentityFacts {
    QDate birthday;
    QString sex;
    QString zodiac;   // SX
    QString starSign; // XZ
};

// Empty when the number is not 18 characters long or characters 7 to 14 are no date.
std::optional<IdentityFacts> identityFacts(const QString& number);

// The home places the first six characters of the number name: the first province whose code
// begins with characters 1-2, the first city whose code begins with characters 1-4, the
// district whose code is characters 1-6 (each empty when not found), and the address made of
// their full names.
struct IdentityPlaces {
    QString provinceCode, provinceName;
    QString cityCode, cityName;
    QString districtCode, districtName;
    QString address;
};
IdentityPlaces identityPlaces(const QString& number);

// Two-digit codes of a zodiac animal and a star sign for a date (empty for no date).
QString zodiacCode(const QDate& date);
QString starSignCode(const QDate& date);

} // namespace vadu::staff
