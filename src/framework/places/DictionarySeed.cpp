/*
 * Seeds the reference dictionaries of a new database: identity-document types, one country, the
 * ethnic groups, and the province, city and district tables. seedDictionaries builds each table's
 * rows as QVariantLists in column order and passes them to insertRows, which batches them into
 * multi-row INSERT statements. Each table is filled only while it is empty, so running it again
 * leaves typed-in rows alone.
 */
#include "framework/places/DictionarySeed.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/places/DivisionData.h"

#include <QStringList>
#include <QVariantList>

namespace vadu::framework {

namespace {

// Inserts rows of equal width into a table, many rows per statement. A table that already
// has rows (typed in by the club) is left as it is.
void insertRows(const QString& table, const QStringList& columns,
                const std::vector<QVariantList>& rows) {
    // Emptiness is checked once, before all batches, so a table is either left alone or given
    // every row.
    if (db::exists(QStringLiteral("SELECT 1 FROM %1").arg(table)))
        return;
    // Each statement holds at most 100 rows: 250 rows go out as 100, 100 and 50.
    constexpr size_t kBatch = 100;
    for (size_t start = 0; start < rows.size(); start += kBatch) {
        const size_t end = std::min(rows.size(), start + kBatch);
        QStringList tuples;
        QVariantMap binds;
        for (size_t r = start; r < end; ++r) {
            QStringList marks;
            for (int c = 0; c < columns.size(); ++c) {
                // Names restart at r0 in each batch because binds is rebuilt per batch; a
                // five-column batch of 100 rows binds r0c0 through r99c4, 500 values.
                const QString name = QStringLiteral("r%1c%2").arg(r - start).arg(c);
                marks << QLatin1Char(':') + name;
                // A row shorter than columns binds a null QVariant for each missing cell, since
                // QList::value returns a default value past the end.
                binds.insert(name, rows[r].value(c));
            }
            tuples << QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        db::execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
            binds);
    }
}

// The literals in this file are UTF-8, so they are decoded as UTF-8 rather than Latin-1.
QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// The position of each name, counted from 1, becomes its two-digit MZ_Code and its OrderID.
const char* const kEthnicGroups[] = {
    "汉族",     "蒙古族",   "回族",       "藏族",     "维吾尔族",   "苗族",   "彝族",     "壮族",
    "布依族",   "朝鲜族",   "满族",       "侗族",     "瑶族",       "白族",   "土家族",   "哈尼族",
    "哈萨克族", "傣族",     "黎族",       "傈僳族",   "佤族",       "畲族",   "高山族",   "拉祜族",
    "水族",     "东乡族",   "纳西族",     "景颇族",   "柯尔克孜族", "土族",   "达斡尔族", "仫佬族",
    "羌族",     "布朗族",   "撒拉族",     "毛南族",   "仡佬族",     "锡伯族", "阿昌族",   "普米族",
    "塔吉克族", "怒族",     "乌孜别克族", "俄罗斯族", "鄂温克族",   "德昂族", "保安族",   "裕固族",
    "京族",     "塔塔尔族", "独龙族",     "鄂伦春族", "赫哲族",     "门巴族", "珞巴族",   "基诺族",
};

// One identity-document type: its code, its name, and the y/n value written to isJW.
struct Certificate {
    const char* id;
    const char* name;
    const char* abroad;
};
const Certificate kCertificates[] = {
    {"1", "居民身份证", "n"},
    {"2", "护照", "y"},
    {"3", "军官证", "n"},
    {"4", "港澳居民来往内地通行证", "y"},
    {"5", "台湾居民来往大陆通行证", "y"},
    {"6", "外国人永久居留身份证", "y"},
    {"7", "驾驶证", "n"},
    {"9", "其他证件", "n"},
};

} // namespace

void seedDictionaries() {
    // When reference seeding is configured off, no dictionary is touched.
    if (db::referenceSeedsSkipped())
        return;
    std::vector<QVariantList> rows;
    int order = 0;
    // OrderID runs 10, 20, … 80 in list order, and isStop is "n" for every type.
    for (const Certificate& c : kCertificates)
        rows.push_back({u8(c.id), u8(c.name), QStringLiteral("n"), u8(c.abroad), ++order * 10});
    insertRows(QStringLiteral("sys_certificate"),
               {QStringLiteral("Certificate_ID"), QStringLiteral("Certificate_Nm"),
                QStringLiteral("isStop"), QStringLiteral("isJW"), QStringLiteral("OrderID")},
               rows);

    insertRows(QStringLiteral("sys_country"),
               {QStringLiteral("Country_ID"), QStringLiteral("Country_Code"),
                QStringLiteral("Country_Nm"), QStringLiteral("Country_FullNm"),
                QStringLiteral("Country_TelCode"), QStringLiteral("Country_ShiCha"),
                QStringLiteral("Country_Zhou"), QStringLiteral("isStop"),
                QStringLiteral("OrderID")},
               {{QStringLiteral("CN"), QStringLiteral("CHN"), QStringLiteral("中国"),
                 QStringLiteral("中华人民共和国"), QStringLiteral("86"), QStringLiteral("0"),
                 QStringLiteral("亚洲"), QStringLiteral("n"), 10}});

    // rows and order are shared across tables, so both are reset before each new table.
    rows.clear();
    order = 0;
    for (const char* name : kEthnicGroups) {
        ++order;
        // Example: the first group gets "01" and the tenth "10"; OrderID keeps the plain number.
        rows.push_back({QStringLiteral("%1").arg(order, 2, 10, QLatin1Char('0')), u8(name),
                        u8(name), QStringLiteral("n"), order});
    }
    insertRows(QStringLiteral("sys_MinZu"),
               {QStringLiteral("MZ_Code"), QStringLiteral("MZ_Name"), QStringLiteral("MZ_FullName"),
                QStringLiteral("isStop"), QStringLiteral("OrderID")},
               rows);

    rows.clear();
    // Provinces are filled before cities and districts, whose rows carry the province or city code
    // they belong to.
    for (const ProvinceRow& p : provinceRows())
        rows.push_back({u8(p.code), u8(p.tag), u8(p.nm), u8(p.name), u8(p.fullName), u8(p.type),
                        u8(p.region), QStringLiteral("n")});
    insertRows(QStringLiteral("sys_ShengFen"),
               {QStringLiteral("SF_Code"), QStringLiteral("SF_Tag"), QStringLiteral("SF_Nm"),
                QStringLiteral("SF_Name"), QStringLiteral("SF_FullName"), QStringLiteral("SF_Type"),
                QStringLiteral("SF_DiQu"), QStringLiteral("isStop")},
               rows);

    rows.clear();
    for (const CityRow& c : cityRows())
        rows.push_back({u8(c.code), u8(c.name), u8(c.fullName), u8(c.type), u8(c.province),
                        QStringLiteral("n")});
    insertRows(QStringLiteral("sys_ChengShi"),
               {QStringLiteral("CS_Code"), QStringLiteral("CS_Name"), QStringLiteral("CS_FullName"),
                QStringLiteral("CS_Type"), QStringLiteral("SF_Code"), QStringLiteral("isStop")},
               rows);

    rows.clear();
    // Each district row carries its city's code in CS_Code, and isStop is "n" throughout.
    for (const DistrictRow& d : districtRows())
        rows.push_back(
            {u8(d.code), u8(d.name), u8(d.fullName), u8(d.type), u8(d.city), QStringLiteral("n")});
    insertRows(QStringLiteral("sys_QuYu"),
               {QStringLiteral("QY_Code"), QStringLiteral("QY_Name"), QStringLiteral("QY_FullName"),
                QStringLiteral("QY_Type"), QStringLiteral("CS_Code"), QStringLiteral("isStop")},
               rows);
}

} // namespace vadu::framework
