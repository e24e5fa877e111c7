#include "admin/dictionaries/Dictionary.h"

namespace vadu::admin {

namespace {

using Kind = DictionaryColumn::Kind;

const QString kMembers = QStringLiteral("会员资料");
const QVariant kNo = QStringLiteral("n");

DictionaryColumn text(const char* field, const char* caption, int width) {
    return {QString::fromUtf8(field), QString::fromUtf8(caption), width, Kind::Text, {}};
}
DictionaryColumn flag(const char* field, const char* caption) {
    return {QString::fromUtf8(field), QString::fromUtf8(caption), 0, Kind::Flag, {}};
}
DictionaryColumn order() {
    return {QStringLiteral("OrderID"), QStringLiteral("序号"), 0, Kind::Number, {}};
}
DictionaryColumn choice(const char* field, const char* caption, const char* choices) {
    return {QString::fromUtf8(field), QString::fromUtf8(caption), 16, Kind::Choice,
            QString::fromUtf8(choices).split(QLatin1Char(','))};
}

} // namespace

QString Dictionary::select(const QString& rest) const {
    QStringList fields;
    for (const DictionaryColumn& c : columns)
        fields << c.field;
    for (const QString& extra : {remarkField, parentField}) {
        if (!extra.isEmpty() && !fields.contains(extra, Qt::CaseInsensitive))
            fields << extra;
    }
    return QStringLiteral("select ") + fields.join(QStringLiteral(", ")) + QLatin1Char(' ') + rest;
}

int Dictionary::columnOf(const QString& field) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const Dictionary& certificateDictionary() {
    static const Dictionary d{
        QStringLiteral("MainData"),
        QStringLiteral("sys_certificate"),
        QStringLiteral("Certificate_ID"),
        QStringLiteral("Certificate_Nm"),
        QStringLiteral("请输入证件类型编号!"),
        QStringLiteral("请输入证件类型名称!"),
        {},
        QStringLiteral("from sys_certificate Order by Certificate_ID"),
        {text("Certificate_ID", "证件类型编号", 1), text("Certificate_Nm", "证件类型名称", 32),
         flag("isJW", "是否境外证件"), text("PLID", "公安接口编号", 8), flag("isStop", "是否停用")},
        {},
        InUseTest{QStringLiteral("HY_Member"), QStringLiteral("Certificate_ID"), kMembers},
        true,
        true,
        {{QStringLiteral("isStop"), kNo}, {QStringLiteral("isJW"), kNo}}};
    return d;
}

const Dictionary& countryDictionary() {
    static const Dictionary d{
        QStringLiteral("qryGJ"),
        QStringLiteral("sys_country"),
        QStringLiteral("Country_ID"),
        QStringLiteral("Country_Nm"),
        QStringLiteral("请输入国籍编码!"),
        QStringLiteral("请输入国籍名称!"),
        {},
        QStringLiteral("from sys_country Order by Country_ID"),
        {text("Country_ID", "国码", 6), text("Country_Code", "国家英文代码", 32),
         text("Country_Nm", "国家简称", 32), text("Country_FullNm", "国家全称", 64),
         text("Country_TelCode", "电话国码", 16), text("Country_ShiCha", "与本国时差", 16),
         choice("Country_Zhou", "隶属洲", "亚洲,欧洲,非洲,北美洲,南美洲,大洋洲,南极洲")},
        QStringLiteral("Remark"),
        InUseTest{QStringLiteral("HY_Member"), QStringLiteral("Country_ID"), kMembers},
        true,
        false,
        {}};
    return d;
}

const Dictionary& provinceDictionary() {
    static const Dictionary d{
        QStringLiteral("qrySF"),
        QStringLiteral("sys_ShengFen"),
        QStringLiteral("SF_Code"),
        QStringLiteral("SF_Name"),
        QStringLiteral("请输入省份编码!"),
        QStringLiteral("请输入省份名称!"),
        {},
        QStringLiteral("From sys_ShengFen Order by SF_Code"),
        {text("SF_Code", "省份代码", 10), text("SF_Tag", "省份缩写", 20),
         text("SF_Nm", "省份简称", 10), text("SF_Name", "省份名称", 50),
         text("SF_FullName", "省份全称", 100),
         choice("SF_Type", "省份类型", "直辖市,普通行政省,民族自治区,特别行政区"),
         choice("SF_DiQu", "归属区域",
                "华东地区,华南地区,华中地区,华北地区,西北地区,西南地区,东北地区,港澳台地区")},
        QStringLiteral("Remark"),
        InUseTest{QStringLiteral("sys_ChengShi"), QStringLiteral("SF_Code"),
                  QStringLiteral("城市资料")},
        true,
        false,
        {}};
    return d;
}

const Dictionary& cityDictionary() {
    static const Dictionary d{
        QStringLiteral("qryCS"),
        QStringLiteral("sys_ChengShi"),
        QStringLiteral("CS_Code"),
        QStringLiteral("CS_Name"),
        QStringLiteral("请输入城市编码!"),
        QStringLiteral("请输入城市名称!"),
        {},
        {}, // follows the province tree
        {text("CS_Code", "城市代码", 10), text("CS_Tag", "城市缩写", 20),
         text("CS_Name", "城市简称", 50), text("CS_FullName", "城市全称", 100),
         choice("CS_Type", "城市类型", "直辖市,首府,省会,地级市县"),
         choice("CS_DengJi", "城市等级", "一级,二级,三级,四级,五级,六级,台湾"),
         text("CS_QuHao", "电话区号", 10), text("CS_ChePaiHao", "车牌号", 10),
         text("SF_Code", "省份代码", 10)},
        QStringLiteral("Remark"),
        InUseTest{QStringLiteral("sys_QuYu"), QStringLiteral("CS_Code"),
                  QStringLiteral("地区资料")},
        true,
        false,
        {}};
    return d;
}

const Dictionary& districtDictionary() {
    static const Dictionary d{
        QStringLiteral("qryDQ"),
        QStringLiteral("sys_QuYu"),
        QStringLiteral("QY_Code"),
        QStringLiteral("QY_Name"),
        QStringLiteral("请输入地区编码!"),
        QStringLiteral("请输入地区名称!"),
        QStringLiteral("CS_Code"),
        {},
        {text("QY_Code", "区域代码", 10), text("QY_Tag", "区域缩写", 20),
         text("QY_Name", "区域简称", 50), text("QY_FullName", "区域全称", 100),
         choice("QY_Type", "区域类型", "县级市,县,自治县,区,旗,自治旗,岛屿"),
         text("QY_YouBian", "区域邮编", 6)},
        QStringLiteral("Remark"),
        InUseTest{QStringLiteral("HY_Member"), QStringLiteral("QY_Code"), kMembers},
        true,
        false,
        {}};
    return d;
}

const Dictionary& mobileDictionary() {
    static const Dictionary d{QStringLiteral("qrySJH"),
                              QStringLiteral("sys_MobilePhone"),
                              QStringLiteral("SJ_Code"),
                              {},
                              QStringLiteral("请输入手机号码前7位!"),
                              {},
                              QStringLiteral("CS_Code"),
                              {},
                              {text("SJ_Code", "手机号码", 7), text("Remark", "手机卡类型", 1000)},
                              {},
                              std::nullopt,
                              true,
                              false,
                              {}};
    return d;
}

const Dictionary& ethnicDictionary() {
    static const Dictionary d{QStringLiteral("qryMZ"),
                              QStringLiteral("sys_MinZu"),
                              QStringLiteral("MZ_Code"),
                              QStringLiteral("MZ_Name"),
                              QStringLiteral("请输入民族编码!"),
                              QStringLiteral("请输入民族名称!"),
                              {},
                              QStringLiteral("From sys_MinZu Order by MZ_Code"),
                              {text("MZ_Code", "民族编码", 2), text("MZ_Tag", "民族缩写", 20),
                               text("MZ_Name", "民族简称", 50),
                               text("MZ_FullName", "民族全称", 100)},
                              {},
                              std::nullopt,
                              true,
                              false,
                              {}};
    return d;
}

const Dictionary& hobbyGroupDictionary() {
    static const Dictionary d{
        QStringLiteral("qryXQAHLX"),
        QStringLiteral("Sys_AiHaoType"),
        QStringLiteral("AiHaoTypeCode"),
        QStringLiteral("AiHaoTypeName"),
        QStringLiteral("请输入爱好类型编码!"),
        QStringLiteral("请输入爱好类型名称!"),
        {},
        QStringLiteral("From Sys_AiHaoType order by OrderID"),
        {text("AiHaoTypeCode", "类型编码", 2), text("AiHaoTypeName", "类型名称", 30),
         flag("isStop", "是否停用"), order()},
        {},
        InUseTest{QStringLiteral("Sys_AiHao"), QStringLiteral("AiHaoTypeCode"),
                  QStringLiteral("兴趣爱好资料")},
        true,
        false,
        {{QStringLiteral("isStop"), kNo}}};
    return d;
}

const Dictionary& hobbyDictionary() {
    static const Dictionary d{QStringLiteral("qryXQAH"),
                              QStringLiteral("Sys_AiHao"),
                              QStringLiteral("AiHaoCode"),
                              QStringLiteral("AiHaoName"),
                              QStringLiteral("请输入爱好编码!"),
                              QStringLiteral("请输入爱好名称!"),
                              QStringLiteral("AiHaoTypeCode"),
                              {},
                              {text("AiHaoCode", "兴趣爱好编码", 3),
                               text("AiHaoName", "兴趣爱好名称", 30), flag("isStop", "是否停用"),
                               order()},
                              {},
                              std::nullopt,
                              true,
                              false,
                              {{QStringLiteral("isStop"), kNo}}};
    return d;
}

const Dictionary& occupationDictionary() {
    static const Dictionary d{
        QStringLiteral("qryZY"),
        QStringLiteral("Sys_ZY"),
        QStringLiteral("ZYCode"),
        QStringLiteral("ZYName"),
        QStringLiteral("请输入职业编码!"),
        QStringLiteral("请输入职业名称!"),
        {},
        QStringLiteral("From Sys_ZY order by OrderID"),
        {text("ZYCode", "职业编码", 2), text("ZYName", "职业名称", 30), flag("isStop", "是否停用"),
         order()},
        {},
        InUseTest{QStringLiteral("Sys_ZW"), QStringLiteral("ZYCode"), QStringLiteral("职位资料")},
        true,
        false,
        {{QStringLiteral("isStop"), kNo}}};
    return d;
}

const Dictionary& positionDictionary() {
    static const Dictionary d{QStringLiteral("qryZW"),
                              QStringLiteral("Sys_ZW"),
                              QStringLiteral("ZWCode"),
                              QStringLiteral("ZWName"),
                              QStringLiteral("请输入职位编码!"),
                              QStringLiteral("请输入职位名称!"),
                              QStringLiteral("ZYCode"),
                              {},
                              {text("ZWCode", "职位编码", 3), text("ZWName", "职位名称", 30),
                               flag("isStop", "是否停用"), order()},
                              {},
                              std::nullopt,
                              true,
                              false,
                              {{QStringLiteral("isStop"), kNo}}};
    return d;
}

const Dictionary& religionDictionary() {
    static const Dictionary d{QStringLiteral("qryZJXY"),
                              QStringLiteral("Sys_ZJXY"),
                              QStringLiteral("ZJXYCode"),
                              QStringLiteral("ZJXYName"),
                              QStringLiteral("请输入宗教信仰编码!"),
                              QStringLiteral("请输入宗教信仰名称!"),
                              {},
                              QStringLiteral("from Sys_ZJXY order by OrderID"),
                              {text("ZJXYCode", "宗教信仰编码", 2),
                               text("ZJXYName", "宗教信仰", 30), flag("isStop", "是否停用"),
                               order()},
                              {},
                              std::nullopt,
                              true,
                              false,
                              {{QStringLiteral("isStop"), kNo}}};
    return d;
}

const Dictionary& reminderItemDictionary() {
    static const Dictionary d{QStringLiteral("qryRemindItem"),
                              QStringLiteral("HY_RemindItem"),
                              QStringLiteral("Item_No"),
                              QStringLiteral("Item_Name"),
                              QStringLiteral("请输入提醒事项编码!"),
                              QStringLiteral("请输入提醒事项名称!"),
                              {},
                              QStringLiteral("from HY_RemindItem"),
                              {text("Item_No", "提醒事项编号", 1),
                               text("Item_Name", "提醒事项名称", 20),
                               text("Memo", "提醒事项描述", 200), flag("isStop", "是否停用")},
                              {},
                              std::nullopt,
                              false,
                              false,
                              {{QStringLiteral("isStop"), kNo}}};
    return d;
}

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
