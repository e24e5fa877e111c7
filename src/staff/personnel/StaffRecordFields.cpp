/*
 * Sets up the staff-record dataset and fills values into a staff row. describeStaffRecords makes
 * the dataset read from HR_PersonnelView ordered by pnl and write to HR_Personnel keyed on pnl,
 * and sets its captions, date formats and read-only columns. staffGridColumns gives the subset and
 * order of columns the list shows. setNewStaffValues and setIdentityValues only set values on the
 * dataset's current row: the first fills the defaults of a new record, the second copies what a
 * decoded identity number yields.
 */
#include "staff/personnel/StaffRecordFields.h"

#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/dataset/DataSet.h"

#include <utility>

namespace vadu::staff {

void describeStaffRecords(framework::DataSet& records) {
    records.setSql(QStringLiteral("SELECT * FROM HR_PersonnelView ORDER BY pnl"));
    // Reads come from the view but writes go to the base table with pnl as its key, which is why
    // the view's name columns are marked read-only below.
    records.setUpdateTable(QStringLiteral("HR_Personnel"), {QStringLiteral("pnl")});
    records.setReportName(QStringLiteral("人事档案"));
    records.setDisplayLabels({{QStringLiteral("pnl"), QStringLiteral("工号")},
                              {QStringLiteral("pname"), QStringLiteral("姓名")},
                              {QStringLiteral("secCode"), QStringLiteral("部门编码")},
                              {QStringLiteral("secName"), QStringLiteral("部门名称")},
                              {QStringLiteral("pnlTypeCode"), QStringLiteral("员工类别编码")},
                              {QStringLiteral("pnlTypeName"), QStringLiteral("员工类别")},
                              {QStringLiteral("zwCode"), QStringLiteral("职务编码")},
                              {QStringLiteral("zwName"), QStringLiteral("职务")},
                              {QStringLiteral("SexName"), QStringLiteral("性别")},
                              {QStringLiteral("Mobile"), QStringLiteral("移动号码")},
                              {QStringLiteral("IDNumber"), QStringLiteral("证件号码")},
                              {QStringLiteral("Certificate_Nm"), QStringLiteral("证件类型")},
                              {QStringLiteral("Birthday"), QStringLiteral("出生日期")},
                              {QStringLiteral("HJAddress"), QStringLiteral("户籍地址")},
                              {QStringLiteral("XJAddress"), QStringLiteral("现居地址")},
                              {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                              {QStringLiteral("CreateUser"), QStringLiteral("登记用户")}});
    // Birthday shows only the date; CreateDateTime shows the date and the time to the second.
    records.field(QStringLiteral("Birthday")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    records.field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Names of the view and what only the personnel documents and blacklist actions set.
    for (const char* field :
         {"secName",     "pnlTypeName", "zwName",      "Certificate_Nm", "SexName",
          "MZ_Name",     "Country_Nm",  "SF_Name",     "Cs_Name",        "QY_Name",
          "XJSF_Name",   "XJCs_Name",   "XJQY_Name",   "ZJXYName",       "diName",
          "didate",      "diCode",      "isBlacklist", "CreateUser",     "CreateDateTime",
          "TrainerPrice"})
        records.field(QString::fromLatin1(field)).setReadOnly(true);
}

// The list is built once, on the first call, and every caller gets a reference to that one list;
// each name here is also captioned in describeStaffRecords, and the order here is the order of the
// columns.
const QStringList& staffGridColumns() {
    static const QStringList columns = {QStringLiteral("pnl"),
                                        QStringLiteral("pname"),
                                        QStringLiteral("secName"),
                                        QStringLiteral("pnlTypeName"),
                                        QStringLiteral("zwName"),
                                        QStringLiteral("SexName"),
                                        QStringLiteral("Mobile"),
                                        QStringLiteral("IDNumber"),
                                        QStringLiteral("Certificate_Nm"),
                                        QStringLiteral("Birthday"),
                                        QStringLiteral("HJAddress"),
                                        QStringLiteral("XJAddress"),
                                        QStringLiteral("CreateDateTime"),
                                        QStringLiteral("CreateUser")};
    return columns;
}

void setNewStaffValues(framework::DataSet& ds, const QString& user) {
    // Certificate_ID "1" is the value parseIdentityNumber requires before it decodes an identity
    // number, so a new record is ready for that decoding.
    ds.setValue(QStringLiteral("Certificate_ID"), QStringLiteral("1"));
    ds.setValue(QStringLiteral("Country_ID"), QStringLiteral("CN"));
    ds.setValue(QStringLiteral("XJCountry_ID"), QStringLiteral("CN"));
    ds.setValue(QStringLiteral("Country_Nm"), QStringLiteral("中国"));
    ds.setValue(QStringLiteral("MZ_Code"), QStringLiteral("01"));
    ds.setValue(QStringLiteral("CreateUser"), user);
    // Both stamps come from Clock and are turned into the database's date text by the db helpers,
    // so they follow its format and not the grid's display format.
    ds.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
    ds.setValue(QStringLiteral("EntryDate"), db::toDbDate(Clock::today()));
    // Each of the three flags starts as "n".
    for (const char* flag : {"isConsultant", "isTrainer", "isBlacklist"})
        ds.setValue(QString::fromLatin1(flag), QStringLiteral("n"));
}

void setIdentityValues(framework::DataSet& ds, const framework::ResidentId& facts,
                       const framework::IdentityPlaces& places) {
    ds.setValue(QStringLiteral("Birthday"), db::toDbDate(facts.birthday));
    ds.setValue(QStringLiteral("Sex"), facts.sex);
    // Sex "1" gives 男; any other value, including an empty one, gives 女.
    ds.setValue(QStringLiteral("SexName"),
                facts.sex == QLatin1String("1") ? QStringLiteral("男") : QStringLiteral("女"));
    // Each place value is written twice: to the home column and to its XJ counterpart for the
    // current residence, so both places start out the same.
    const std::pair<const char*, QString> codes[] = {
        {"SF_Code", places.provinceCode}, {"XJSF_Code", places.provinceCode},
        {"SF_Name", places.provinceName}, {"XJSF_Name", places.provinceName},
        {"CS_Code", places.cityCode},     {"XJCS_Code", places.cityCode},
        {"Cs_Name", places.cityName},     {"XJCs_Name", places.cityName},
        {"QY_Code", places.districtCode}, {"XJQY_Code", places.districtCode},
        {"QY_Name", places.districtName}, {"XJQY_Name", places.districtName}};
    for (const auto& [field, value] : codes) {
        // A place not found leaves the field as it was.
        if (!value.isEmpty())
            ds.setValue(QString::fromLatin1(field), value);
    }
    // The addresses are written even when empty, unlike the codes and names above.
    ds.setValue(QStringLiteral("HJAddress"), places.address);
    ds.setValue(QStringLiteral("XJAddress"), places.address);
    // The staff record stores zodiac and star sign with two digits.
    ds.setValue(QStringLiteral("SX"), framework::positionCode(facts.zodiac, 2));
    ds.setValue(QStringLiteral("XZ"), framework::positionCode(facts.starSign, 2));
}

} // namespace vadu::staff
