#include "framework/places/IdentityPlaces.h"

#include "db/Sql.h"

namespace vadu::framework {

namespace {

// One level of the place dictionaries: its query (code, full name, short name of the first
// place whose code matches :c), how many leading characters of the number it matches, and
// where the found code and name go.
struct PlaceLevel {
    const char* sql;
    int digits;
    QString IdentityPlaces::*code;
    QString IdentityPlaces::*name;
};

constexpr PlaceLevel kLevels[] = {
    {"SELECT SF_Code, SF_FullName, SF_Name FROM sys_ShengFen WHERE SUBSTR(SF_Code, 1, 2) = :c "
     "ORDER BY SF_Code",
     2, &IdentityPlaces::provinceCode, &IdentityPlaces::provinceName},
    {"SELECT CS_Code, CS_FullName, CS_Name FROM sys_ChengShi WHERE SUBSTR(CS_Code, 1, 4) = :c "
     "ORDER BY CS_Code",
     4, &IdentityPlaces::cityCode, &IdentityPlaces::cityName},
    {"SELECT QY_Code, QY_FullName, QY_Name FROM sys_QuYu WHERE QY_Code = :c", 6,
     &IdentityPlaces::districtCode, &IdentityPlaces::districtName},
};

} // namespace

IdentityPlaces identityPlaces(const QString& number) {
    IdentityPlaces places;
    const QString trimmed = number.trimmed();
    for (const PlaceLevel& level : kLevels) {
        const auto row =
            db::firstRow(QString::fromLatin1(level.sql), {{"c", trimmed.left(level.digits)}});
        if (!row)
            continue;
        places.*level.code = row->value(0).toString();
        places.*level.name = row->value(2).toString();
        places.address += row->value(1).toString();
    }
    return places;
}

} // namespace vadu::framework
