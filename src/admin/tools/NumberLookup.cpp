/*
 * Answers the number lookups with lines of display text read from the region tables. A mobile
 * prefix yields province, city, area code and card type; an area code and city name yield cities;
 * a postcode or ID-number prefix and a district name yield districts. Typed values are bound as
 * LIKE patterns built through the database dialect. A lookup that finds no rows returns one 未检索到
 * line, and lookupMobile returns an empty list for input that is not seven characters long after
 * trimming.
 */
#include "admin/tools/NumberLookup.h"
#include "db/Database.h"

#include "db/LikePattern.h"
#include "db/Sql.h"

namespace vadu::admin {

namespace {

QString like(const QString& column, const QString& placeholder) {
    // The dialect decides how the match expression is written for the database in use; the value
    // itself is always bound through the placeholder.
    return db::Database::dialect().like(column, placeholder);
}

const QString kNothing = QStringLiteral("  未检索到相关信息!");

QString text(db::Sql& q, const char* field) {
    return q.value(QString::fromLatin1(field)).toString();
}

// The districts whose `column` begins with `code` and whose name contains `name`.
QStringList districts(const char* column, const QString& code, const QString& name,
                      const QString& label) {
    // %1 is pasted into the statement text as a column name; the callers in this file pass only
    // "QY_YouBian" or "QY_Code". COALESCE makes a null column compare as empty text rather than as
    // null.
    db::Sql q(QStringLiteral("SELECT a.QY_Code, a.QY_YouBian, a.QY_Name, b.CS_Name "
                             "FROM sys_QuYu a LEFT JOIN sys_ChengShi b ON a.CS_Code = b.CS_Code "
                             "LEFT JOIN sys_ShengFen c ON b.SF_Code = c.SF_Code "
                             "WHERE %2 AND %3 ORDER BY a.%1 NULLS FIRST, a.QY_Code")
                  .arg(QString::fromLatin1(column),
                       like(QStringLiteral("COALESCE(a.%1, '')").arg(QString::fromLatin1(column)),
                            QStringLiteral(":code")),
                       like(QStringLiteral("a.QY_Name"), QStringLiteral(":name"))));
    // The code is matched as a prefix of the column and the name anywhere within QY_Name, both
    // after trimming.
    q.bind(QStringLiteral("code"), db::likePrefix(code.trimmed()));
    q.bind(QStringLiteral("name"), db::likeContains(name.trimmed()));
    q.exec();
    QStringList lines;
    // Each district becomes one line, headed by the caller's label, for example "邮编".
    while (q.next())
        lines << QStringLiteral("  %1【%2】  市县【%3】  城市【%4】")
                     .arg(label, q.value(QString::fromLatin1(column)).toString(),
                          text(q, "QY_Name"), text(q, "CS_Name"));
    if (lines.isEmpty())
        lines << kNothing;
    return lines;
}

} // namespace

QStringList lookupMobile(const QString& number) {
    const QString prefix = number.trimmed();
    // Only the length is tested: after trimming, exactly seven characters are looked up, whatever
    // they are.
    if (prefix.size() != 7)
        return {};
    db::Sql q(
        QStringLiteral("SELECT a.SJ_Code, a.Remark, b.CS_Name, b.CS_QuHao, c.SF_Name "
                       "FROM sys_MobilePhone a LEFT JOIN sys_ChengShi b ON a.CS_Code = b.CS_Code "
                       "LEFT JOIN sys_ShengFen c ON b.SF_Code = c.SF_Code "
                       "WHERE a.SJ_Code IN (:c7, :c6, :c5, :c4) ORDER BY LENGTH(a.SJ_Code) DESC"));
    // Mobile prefixes are four to seven digits long, as their number ranges are: the longest
    // one that the typed seven digits start with answers.
    for (int length = 7; length >= 4; --length)
        q.bind(QStringLiteral("c%1").arg(length), prefix.left(length));
    // Example: for "1391234" the binds are c7 "1391234", c6 "139123", c5 "13912" and c4 "1391".
    // Ordering by code length puts the longest stored match first, and only that first row is
    // read.
    q.exec();
    if (!q.next())
        return {QStringLiteral("  未检索到手机号码归属地!")};
    return {QStringLiteral("  手机号码【%1】").arg(prefix),
            QStringLiteral("  省份    【%1】").arg(text(q, "SF_Name")),
            QStringLiteral("  城市    【%1】").arg(text(q, "CS_Name")),
            QStringLiteral("  区号    【%1】").arg(text(q, "CS_QuHao")),
            QStringLiteral("  卡类型  【%1】").arg(text(q, "Remark"))};
}

QStringList lookupAreaCode(const QString& code, const QString& city) {
    db::Sql q(
        QStringLiteral("SELECT a.CS_QuHao, a.CS_Name, c.SF_Name "
                       "FROM sys_ChengShi a LEFT JOIN sys_ShengFen c ON a.SF_Code = c.SF_Code "
                       "WHERE %1 AND %2 ORDER BY a.CS_QuHao NULLS FIRST, a.CS_Code")
            .arg(like(QStringLiteral("COALESCE(a.CS_QuHao, '')"), QStringLiteral(":code")),
                 like(QStringLiteral("a.CS_Name"), QStringLiteral(":city"))));
    // The area code is matched as a prefix and the city name anywhere within CS_Name, both after
    // trimming.
    q.bind(QStringLiteral("code"), db::likePrefix(code.trimmed()));
    q.bind(QStringLiteral("city"), db::likeContains(city.trimmed()));
    q.exec();
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("  区号【%1】  城市【%2】  省份【%3】")
                     .arg(text(q, "CS_QuHao"), text(q, "CS_Name"), text(q, "SF_Name"));
    if (lines.isEmpty())
        lines << kNothing;
    return lines;
}

QStringList lookupPostcode(const QString& postcode, const QString& name) {
    // Postcodes are matched against the district's QY_YouBian column.
    return districts("QY_YouBian", postcode, name, QStringLiteral("邮编"));
}

QStringList lookupIdNumber(const QString& number, const QString& name) {
    // ID numbers are matched against the district code, so a typed number finds the districts
    // whose QY_Code it begins.
    return districts("QY_Code", number, name, QStringLiteral("身份证号"));
}

} // namespace vadu::admin
