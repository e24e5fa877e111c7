/*
 * Builds the CodePick descriptions for the nationality and address pickers. Each one names the
 * record's code and name fields, the query that lists the codes, and the column captions. The
 * province, city and district pickers take `current` to switch to the current-address fields.
 */
#include "framework/pages/PersonPicks.h"

namespace vadu::framework {

namespace {

QString prefixed(bool current, const char* field) {
    // For example, prefixed(true, "SF_Code") gives "XJSF_Code", and prefixed(false, "SF_Code")
    // gives "SF_Code".
    return (current ? QStringLiteral("XJ") : QString()) + QString::fromLatin1(field);
}

} // namespace

CodePick countryPick() {
    // Nationality has a single field pair, so it takes no prefix and is neither narrowed nor
    // ordered.
    return {.field = "Country_ID",
            .nameField = "Country_Nm",
            .sql = "SELECT Country_ID, Country_Nm FROM sys_country",
            .captions = {"国籍编码", "国籍名称"}};
}

CodePick provincePick(bool current) {
    return {.field = prefixed(current, "SF_Code"),
            .nameField = prefixed(current, "SF_Name"),
            .sql = "SELECT SF_Code, SF_Name FROM sys_ShengFen WHERE 1 = 1",
            .captions = {"省份编码", "省份名称"},
            .orderBy = "SF_Code"};
}

CodePick cityPick(bool current) {
    // cityPick(true) narrows by the record's XJSF_Code against the query column SF_Code, so the
    // province of the same address limits the cities.
    return {.field = prefixed(current, "CS_Code"),
            .nameField = prefixed(current, "Cs_Name"),
            .sql = "SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1",
            .captions = {"城市编码", "城市名称"},
            .narrowField = prefixed(current, "SF_Code"),
            .narrowColumn = "SF_Code"};
}

CodePick districtPick(bool current) {
    return {.field = prefixed(current, "QY_Code"),
            .nameField = prefixed(current, "QY_Name"),
            .sql = "SELECT QY_Code, QY_Name FROM sys_QuYu WHERE 1 = 1",
            .captions = {"区域编码", "区域名称"},
            .narrowField = prefixed(current, "CS_Code"),
            .narrowColumn = "CS_Code"};
}

} // namespace vadu::framework
