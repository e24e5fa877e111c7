#include "framework/places/IdentityPlaces.h"

#include "db/Sql.h"

namespace vadu::framework {

IdentityPlaces identityPlaces(const QString& number) {
    IdentityPlaces places;
    if (const auto row =
            db::firstRow(QStringLiteral("SELECT SF_Code, SF_FullName, SF_Name FROM sys_ShengFen "
                                        "WHERE SUBSTR(SF_Code, 1, 2) = :c ORDER BY SF_Code"),
                         {{"c", number.trimmed().left(2)}})) {
        places.provinceCode = row->value(0).toString();
        places.provinceName = row->value(2).toString();
        places.address += row->value(1).toString();
    }
    if (const auto row =
            db::firstRow(QStringLiteral("SELECT CS_Code, CS_FullName, CS_Name FROM sys_ChengShi "
                                        "WHERE SUBSTR(CS_Code, 1, 4) = :c ORDER BY CS_Code"),
                         {{"c", number.trimmed().left(4)}})) {
        places.cityCode = row->value(0).toString();
        places.cityName = row->value(2).toString();
        places.address += row->value(1).toString();
    }
    if (const auto row =
            db::firstRow(QStringLiteral("SELECT QY_Code, QY_FullName, QY_Name FROM sys_QuYu "
                                        "WHERE QY_Code = :c"),
                         {{"c", number.trimmed().left(6)}})) {
        places.districtCode = row->value(0).toString();
        places.districtName = row->value(2).toString();
        places.address += row->value(1).toString();
    }
    return places;
}

} // namespace vadu::framework
