#pragma once

#include <QString>

namespace vadu::framework {

// The home places the first six characters of a resident identity-card number name: the
// first province whose code begins with characters 1-2, the first city whose code begins with
// characters 1-4, the district whose code is characters 1-6 (each empty when not found), and
// the address made of their full names. Reads the place dictionaries; throws db::DbError.
struct IdentityPlaces {
    QString provinceCode, provinceName;
    QString cityCode, cityName;
    QString districtCode, districtName;
    QString address;
};
IdentityPlaces identityPlaces(const QString& number);

} // namespace vadu::framework
