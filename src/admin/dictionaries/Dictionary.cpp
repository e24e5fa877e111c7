/*
 * Describes each of the thirteen system dictionaries as constant data: table, key and name
 * columns, check messages, grid columns, where a code is in use, and the values new rows get. Each
 * description is a function-local static built on its first call and returned by reference, so the
 * pointers in allDictionaries stay valid. The helpers below fill a DictionaryColumn for each kind.
 * select and columnOf read a description's columns to build its query and to find a field's grid
 * position.
 */
#include "admin/dictionaries/Dictionary.h"

namespace vadu::admin {

namespace {

using Kind = DictionaryColumn::Kind;

// Screen named by every in-use test against HY_Member.
const QString kMembers = QStringLiteral("会员资料");
// The value each new row gets in its flag columns (isStop and, for certificates, isJW).
const QVariant kNo = QStringLiteral("n");

// Width caps what can be typed into the cell; for example, 1 allows a one-character code.
DictionaryColumn text(const char* field, const char* caption, int width) {
    return {.field = QString::fromUtf8(field),
            .caption = QString::fromUtf8(caption),
            .width = width,
            .kind = Kind::Text};
}
// Flag columns keep width 0, meaning no limit.
DictionaryColumn flag(const char* field, const char* caption) {
    return {.field = QString::fromUtf8(field),
            .caption = QString::fromUtf8(caption),
            .kind = Kind::Flag};
}
// The shared OrderID column of every ordered dictionary, captioned 序号, with no width limit.
DictionaryColumn order() {
    return {.field = QStringLiteral("OrderID"),
            .caption = QStringLiteral("序号"),
            .kind = Kind::Number};
}
// The choices are split at commas, so no single choice can contain a comma; for example, "一级,二级"
// gives two entries. The width is fixed at 16 for every choice column.
DictionaryColumn choice(const char* field, const char* caption, const char* choices) {
    return {.field = QString::fromUtf8(field),
            .caption = QString::fromUtf8(caption),
            .width = 16,
            .kind = Kind::Choice,
            .choices = QString::fromUtf8(choices).split(QLatin1Char(','))};
}

} // namespace

// Example: for the district list with a rest of "from sys_QuYu ...", the result lists its six grid
// columns, then Remark, then CS_Code, then the rest.
QString Dictionary::select(const QString& rest) const {
    QStringList fields;
    for (const DictionaryColumn& c : columns)
        fields << c.field;
    // The description and parent columns are appended only when they are set and not already a
    // grid column, compared without case. The mobile list, for example, has Remark among its grid
    // columns and no remarkField, so only CS_Code is added after them.
    for (const QString& extra : {remarkField, parentField}) {
        if (!extra.isEmpty() && !fields.contains(extra, Qt::CaseInsensitive))
            fields << extra;
    }
    return QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QLatin1Char(' ') + rest;
}

// Field names are matched without case. The result is -1 for any field that is not a grid column,
// such as the district list's parent field CS_Code.
int Dictionary::columnOf(const QString& field) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Certificate codes are one character long. On edit, the duplicate test looks for the trimmed
// code, and new rows start with both flags set to 'n'.
const Dictionary& certificateDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("MainData"),
        .table = QStringLiteral("sys_certificate"),
        .codeField = QStringLiteral("Certificate_ID"),
        .nameField = QStringLiteral("Certificate_Nm"),
        .codeMessage = QStringLiteral("请输入证件类型编号!"),
        .nameMessage = QStringLiteral("请输入证件类型名称!"),
        .from = QStringLiteral("from sys_certificate Order by Certificate_ID"),
        .columns = {text("Certificate_ID", "证件类型编号", 1),
                    text("Certificate_Nm", "证件类型名称", 32), flag("isJW", "是否境外证件"),
                    text("PLID", "公安接口编号", 8), flag("isStop", "是否停用")},
        .inUse = InUseTest{.table = QStringLiteral("HY_Member"),
                           .field = QStringLiteral("Certificate_ID"),
                           .screen = kMembers},
        .trimCodeOnEdit = true,
        .newRowValues = {{QStringLiteral("isStop"), kNo}, {QStringLiteral("isJW"), kNo}},
    };
    return d;
}

// The only list here with a choice column of continents. A nationality held by any member in
// HY_Member cannot be deleted.
const Dictionary& countryDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryGJ"),
        .table = QStringLiteral("sys_country"),
        .codeField = QStringLiteral("Country_ID"),
        .nameField = QStringLiteral("Country_Nm"),
        .codeMessage = QStringLiteral("请输入国籍编码!"),
        .nameMessage = QStringLiteral("请输入国籍名称!"),
        .from = QStringLiteral("from sys_country Order by Country_ID"),
        .columns = {text("Country_ID", "国码", 6), text("Country_Code", "国家英文代码", 32),
                    text("Country_Nm", "国家简称", 32), text("Country_FullNm", "国家全称", 64),
                    text("Country_TelCode", "电话国码", 16),
                    text("Country_ShiCha", "与本国时差", 16),
                    choice("Country_Zhou", "隶属洲", "亚洲,欧洲,非洲,北美洲,南美洲,大洋洲,南极洲")},
        .remarkField = QStringLiteral("Remark"),
        .inUse = InUseTest{.table = QStringLiteral("HY_Member"),
                           .field = QStringLiteral("Country_ID"),
                           .screen = kMembers},
    };
    return d;
}

// A province whose code appears in sys_ChengShi.SF_Code cannot be deleted.
const Dictionary& provinceDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qrySF"),
        .table = QStringLiteral("sys_ShengFen"),
        .codeField = QStringLiteral("SF_Code"),
        .nameField = QStringLiteral("SF_Name"),
        .codeMessage = QStringLiteral("请输入省份编码!"),
        .nameMessage = QStringLiteral("请输入省份名称!"),
        .from = QStringLiteral("From sys_ShengFen Order by SF_Code"),
        .columns =
            {text("SF_Code", "省份代码", 10), text("SF_Tag", "省份缩写", 20),
             text("SF_Nm", "省份简称", 10), text("SF_Name", "省份名称", 50),
             text("SF_FullName", "省份全称", 100),
             choice("SF_Type", "省份类型", "直辖市,普通行政省,民族自治区,特别行政区"),
             choice("SF_DiQu", "归属区域",
                    "华东地区,华南地区,华中地区,华北地区,西北地区,西南地区,东北地区,港澳台地区")},
        .remarkField = QStringLiteral("Remark"),
        .inUse = InUseTest{.table = QStringLiteral("sys_ChengShi"),
                           .field = QStringLiteral("SF_Code"),
                           .screen = QStringLiteral("城市资料")},
    };
    return d;
}

// Has neither from nor parentField. SF_Code is one of its grid columns, so select appends only
// Remark.
const Dictionary& cityDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryCS"),
        .table = QStringLiteral("sys_ChengShi"),
        .codeField = QStringLiteral("CS_Code"),
        .nameField = QStringLiteral("CS_Name"),
        .codeMessage = QStringLiteral("请输入城市编码!"),
        .nameMessage = QStringLiteral("请输入城市名称!"),
        .from = {}, // follows the province tree
        .columns = {text("CS_Code", "城市代码", 10), text("CS_Tag", "城市缩写", 20),
                    text("CS_Name", "城市简称", 50), text("CS_FullName", "城市全称", 100),
                    choice("CS_Type", "城市类型", "直辖市,首府,省会,地级市县"),
                    choice("CS_DengJi", "城市等级", "一级,二级,三级,四级,五级,六级,台湾"),
                    text("CS_QuHao", "电话区号", 10), text("CS_ChePaiHao", "车牌号", 10),
                    text("SF_Code", "省份代码", 10)},
        .remarkField = QStringLiteral("Remark"),
        .inUse = InUseTest{.table = QStringLiteral("sys_QuYu"),
                           .field = QStringLiteral("CS_Code"),
                           .screen = QStringLiteral("地区资料")},
    };
    return d;
}

// A child list whose parent code is in CS_Code, so it has no from of its own. A district held by a
// member cannot be deleted.
const Dictionary& districtDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryDQ"),
        .table = QStringLiteral("sys_QuYu"),
        .codeField = QStringLiteral("QY_Code"),
        .nameField = QStringLiteral("QY_Name"),
        .codeMessage = QStringLiteral("请输入地区编码!"),
        .nameMessage = QStringLiteral("请输入地区名称!"),
        .parentField = QStringLiteral("CS_Code"),
        .columns = {text("QY_Code", "区域代码", 10), text("QY_Tag", "区域缩写", 20),
                    text("QY_Name", "区域简称", 50), text("QY_FullName", "区域全称", 100),
                    choice("QY_Type", "区域类型", "县级市,县,自治县,区,旗,自治旗,岛屿"),
                    text("QY_YouBian", "区域邮编", 6)},
        .remarkField = QStringLiteral("Remark"),
        .inUse = InUseTest{.table = QStringLiteral("HY_Member"),
                           .field = QStringLiteral("QY_Code"),
                           .screen = kMembers},
    };
    return d;
}

// Without a nameField, no name check runs. Remark is a grid column here with a limit of 1000
// characters rather than a description box, and there is no in-use test.
const Dictionary& mobileDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qrySJH"),
        .table = QStringLiteral("sys_MobilePhone"),
        .codeField = QStringLiteral("SJ_Code"),
        .codeMessage = QStringLiteral("请输入手机号码前7位!"),
        .parentField = QStringLiteral("CS_Code"),
        .columns = {text("SJ_Code", "手机号码", 7), text("Remark", "手机卡类型", 1000)},
    };
    return d;
}

// Has no in-use test, no remark box and no new-row values, so inserted rows get nothing set beyond
// what the operator types.
const Dictionary& ethnicDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryMZ"),
        .table = QStringLiteral("sys_MinZu"),
        .codeField = QStringLiteral("MZ_Code"),
        .nameField = QStringLiteral("MZ_Name"),
        .codeMessage = QStringLiteral("请输入民族编码!"),
        .nameMessage = QStringLiteral("请输入民族名称!"),
        .from = QStringLiteral("From sys_MinZu Order by MZ_Code"),
        .columns = {text("MZ_Code", "民族编码", 2), text("MZ_Tag", "民族缩写", 20),
                    text("MZ_Name", "民族简称", 50), text("MZ_FullName", "民族全称", 100)},
    };
    return d;
}

// Hobby groups, whose codes Sys_AiHao holds in AiHaoTypeCode; rows with no OrderID are listed
// first.
const Dictionary& hobbyGroupDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryXQAHLX"),
        .table = QStringLiteral("Sys_AiHaoType"),
        .codeField = QStringLiteral("AiHaoTypeCode"),
        .nameField = QStringLiteral("AiHaoTypeName"),
        .codeMessage = QStringLiteral("请输入爱好类型编码!"),
        .nameMessage = QStringLiteral("请输入爱好类型名称!"),
        .from = QStringLiteral("From Sys_AiHaoType order by OrderID NULLS FIRST"),
        .columns = {text("AiHaoTypeCode", "类型编码", 2), text("AiHaoTypeName", "类型名称", 30),
                    flag("isStop", "是否停用"), order()},
        .inUse = InUseTest{.table = QStringLiteral("Sys_AiHao"),
                           .field = QStringLiteral("AiHaoTypeCode"),
                           .screen = QStringLiteral("兴趣爱好资料")},
        .newRowValues = {{QStringLiteral("isStop"), kNo}},
    };
    return d;
}

// A child list of the hobby groups by AiHaoTypeCode, with no in-use test of its own.
const Dictionary& hobbyDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryXQAH"),
        .table = QStringLiteral("Sys_AiHao"),
        .codeField = QStringLiteral("AiHaoCode"),
        .nameField = QStringLiteral("AiHaoName"),
        .codeMessage = QStringLiteral("请输入爱好编码!"),
        .nameMessage = QStringLiteral("请输入爱好名称!"),
        .parentField = QStringLiteral("AiHaoTypeCode"),
        .columns = {text("AiHaoCode", "兴趣爱好编码", 3), text("AiHaoName", "兴趣爱好名称", 30),
                    flag("isStop", "是否停用"), order()},
        .newRowValues = {{QStringLiteral("isStop"), kNo}},
    };
    return d;
}

// Occupations, whose codes Sys_ZW holds in ZYCode, so an occupation with positions cannot be
// deleted.
const Dictionary& occupationDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryZY"),
        .table = QStringLiteral("Sys_ZY"),
        .codeField = QStringLiteral("ZYCode"),
        .nameField = QStringLiteral("ZYName"),
        .codeMessage = QStringLiteral("请输入职业编码!"),
        .nameMessage = QStringLiteral("请输入职业名称!"),
        .from = QStringLiteral("From Sys_ZY order by OrderID NULLS FIRST"),
        .columns = {text("ZYCode", "职业编码", 2), text("ZYName", "职业名称", 30),
                    flag("isStop", "是否停用"), order()},
        .inUse = InUseTest{.table = QStringLiteral("Sys_ZW"),
                           .field = QStringLiteral("ZYCode"),
                           .screen = QStringLiteral("职位资料")},
        .newRowValues = {{QStringLiteral("isStop"), kNo}},
    };
    return d;
}

// A child list of the occupations by ZYCode; new positions start with isStop set to 'n'.
const Dictionary& positionDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryZW"),
        .table = QStringLiteral("Sys_ZW"),
        .codeField = QStringLiteral("ZWCode"),
        .nameField = QStringLiteral("ZWName"),
        .codeMessage = QStringLiteral("请输入职位编码!"),
        .nameMessage = QStringLiteral("请输入职位名称!"),
        .parentField = QStringLiteral("ZYCode"),
        .columns = {text("ZWCode", "职位编码", 3), text("ZWName", "职位名称", 30),
                    flag("isStop", "是否停用"), order()},
        .newRowValues = {{QStringLiteral("isStop"), kNo}},
    };
    return d;
}

// Has no in-use test, so deleting is checked only by whatever the page itself does.
const Dictionary& religionDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryZJXY"),
        .table = QStringLiteral("Sys_ZJXY"),
        .codeField = QStringLiteral("ZJXYCode"),
        .nameField = QStringLiteral("ZJXYName"),
        .codeMessage = QStringLiteral("请输入宗教信仰编码!"),
        .nameMessage = QStringLiteral("请输入宗教信仰名称!"),
        .from = QStringLiteral("from Sys_ZJXY order by OrderID NULLS FIRST"),
        .columns = {text("ZJXYCode", "宗教信仰编码", 2), text("ZJXYName", "宗教信仰", 30),
                    flag("isStop", "是否停用"), order()},
        .newRowValues = {{QStringLiteral("isStop"), kNo}},
    };
    return d;
}

// With editTest false, the duplicate test runs only for new rows, not on edit. Its from has no
// order by.
const Dictionary& reminderItemDictionary() {
    static const Dictionary d{
        .dataSet = QStringLiteral("qryRemindItem"),
        .table = QStringLiteral("HY_RemindItem"),
        .codeField = QStringLiteral("Item_No"),
        .nameField = QStringLiteral("Item_Name"),
        .codeMessage = QStringLiteral("请输入提醒事项编码!"),
        .nameMessage = QStringLiteral("请输入提醒事项名称!"),
        .from = QStringLiteral("from HY_RemindItem"),
        .columns = {text("Item_No", "提醒事项编号", 1), text("Item_Name", "提醒事项名称", 20),
                    text("Memo", "提醒事项描述", 200), flag("isStop", "是否停用")},
        .editTest = false,
        .newRowValues = {{QStringLiteral("isStop"), kNo}},
    };
    return d;
}

// Built on the first call from the thirteen descriptions above; each entry points at a
// function-local static and so outlives every caller.
const std::vector<const Dictionary*>& allDictionaries() {
    static const std::vector<const Dictionary*> all{
        &certificateDictionary(), &countryDictionary(),    &provinceDictionary(),
        &cityDictionary(),        &districtDictionary(),   &mobileDictionary(),
        &ethnicDictionary(),      &hobbyGroupDictionary(), &hobbyDictionary(),
        &occupationDictionary(),  &positionDictionary(),   &religionDictionary(),
        &reminderItemDictionary()};
    return all;
}

} // namespace vadu::admin
