#include "framework/places/PlaceOwnNames.h"

#include "db/Sql.h"

namespace vadu::framework {

void keepPlaceOwnNames() {
    // Districts first: the program wrote their full name as their city's full name (the
    // province's name for the counties of a municipality) followed by their own name.
    db::execute(QStringLiteral(
        "UPDATE sys_QuYu SET QY_FullName = QY_Name WHERE QY_FullName <> QY_Name AND "
        "QY_FullName = (SELECT CASE WHEN c.CS_Name = s.SF_Name || '所辖县' THEN s.SF_Name "
        "ELSE c.CS_FullName END || sys_QuYu.QY_Name FROM sys_ChengShi c JOIN sys_ShengFen s "
        "ON s.SF_Code = c.SF_Code WHERE c.CS_Code = sys_QuYu.CS_Code)"));
    // Cities: the province's name followed by their own; a municipality's grouping levels
    // carry the province's name (市辖区) or the province's name and 所辖县.
    db::execute(QStringLiteral(
        "UPDATE sys_ChengShi SET CS_FullName = CASE WHEN CS_FullName = CS_Name THEN '' "
        "WHEN CS_Name LIKE '%直辖县级行政区划' THEN '' ELSE CS_Name END WHERE "
        "CS_FullName = (SELECT s.SF_Name || sys_ChengShi.CS_Name FROM sys_ShengFen s "
        "WHERE s.SF_Code = sys_ChengShi.SF_Code) OR (CS_FullName = CS_Name AND CS_Name IN "
        "(SELECT s.SF_Name FROM sys_ShengFen s WHERE s.SF_Code = sys_ChengShi.SF_Code UNION "
        "SELECT s.SF_Name || '所辖县' FROM sys_ShengFen s WHERE s.SF_Code = "
        "sys_ChengShi.SF_Code))"));
}

} // namespace vadu::framework
