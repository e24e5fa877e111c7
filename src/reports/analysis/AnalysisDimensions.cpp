#include "reports/analysis/AnalysisDimensions.h"

#include "db/Database.h"

namespace vadu::reports {

namespace {

QString educationName() {
    return QStringLiteral(
        "CASE %1 WHEN '1' THEN '小学及以下' WHEN '2' THEN '初中' WHEN '3' THEN '高中' "
        "WHEN '4' THEN '大专' WHEN '5' THEN '本科' WHEN '6' THEN '研究生' "
        "WHEN '7' THEN '博士及以上' END");
}

QString politicsName() {
    return QStringLiteral(
        "CASE %1 WHEN '01' THEN '中共党员' WHEN '02' THEN '中共预备党员' "
        "WHEN '03' THEN '共青团员' WHEN '04' THEN '民革会员' WHEN '05' THEN '民盟盟员' "
        "WHEN '06' THEN '民建会员' WHEN '07' THEN '民进会员' WHEN '08' THEN '农工党党员' "
        "WHEN '09' THEN '致公党党员' WHEN '10' THEN '九三学社社员' WHEN '11' THEN '台盟盟员' "
        "WHEN '12' THEN '无党派民主人士' WHEN '13' THEN '普通公民' WHEN '14' THEN '港澳同胞' "
        "WHEN '15' THEN '其他' END");
}

Dimension lookup(const char* caption, const char* code, const char* table, const char* key,
                 const char* name, bool direct = false) {
    return {QString::fromUtf8(caption), QString::fromLatin1(code), QString::fromLatin1(table),
            QString::fromLatin1(key),   QString::fromLatin1(name), direct};
}

Dimension coded(const char* caption, const char* code, QString name, bool direct = false) {
    return {QString::fromUtf8(caption), QString::fromLatin1(code), {}, {}, std::move(name), direct};
}

std::vector<Dimension> shared(Dimension first, Dimension second, Dimension sixth) {
    Dimension age{QStringLiteral("年龄"), {}, {}, {}, {}, false, true};
    return {first,
            second,
            age,
            coded("文化程度", "Education_ID", educationName()),
            lookup("省份", "SF_Code", "sys_ShengFen", "SF_Code", "SF_Name"),
            lookup("城市", "CS_Code", "sys_ChengShi", "CS_Code", "CS_Name"),
            sixth,
            lookup("民族", "MZ_Code", "sys_MinZu", "MZ_Code", "MZ_Name"),
            lookup("宗教信仰", "ZJXYCode", "Sys_ZJXY", "ZJXYCode", "ZJXYName"),
            coded("政治面貌", "PoliticsStatus", politicsName())};
}

// The whitelist entry of a run (the first when out of range).
const Dimension& dimensionOf(const GroupingRun& run) {
    const auto& list = dimensions(run.view);
    return list.at(run.dimension >= 0 && run.dimension < int(list.size()) ? run.dimension : 0);
}

// The name of a group from its grouped code g.TJTypeCode (and the lookup row l).
QString nameExpression(const Dimension& d) {
    if (d.age)
        return QStringLiteral("g.TJTypeCode || '岁'");
    if (!d.lookupTable.isEmpty())
        return QStringLiteral("l.") + d.name;
    return d.name.arg(QStringLiteral("g.TJTypeCode"));
}

// The sex name of the view, from the base table's sex code.
QString sexName(AnalysisView view) {
    return view == AnalysisView::Members
               ? QStringLiteral("CASE Sex WHEN '1' THEN '男' WHEN '2' THEN '女' END")
               : QStringLiteral("CASE Sex WHEN '1' THEN '男' WHEN '2' THEN '女' ELSE '' END");
}

// A code as the drill-down compares it: NULL arrives as empty text.
QVariant codeValue(const QVariant& code) {
    const QString text = code.toString();
    return text.isNull() ? QString::fromLatin1("") : text;
}

} // namespace

const std::vector<Dimension>& dimensions(AnalysisView view) {
    static const std::vector<Dimension> members = shared(
        [] {
            Dimension kind = coded("会员类型", "MemberType",
                                   QStringLiteral("CASE %1 WHEN '1' THEN '储值卡' WHEN '2' THEN "
                                                  "'计次卡' WHEN '3' THEN '时段卡' END"),
                                   true);
            kind.fewIndexedCodes = true;
            return kind;
        }(),
        lookup("卡类型", "CardTypeCode", "HY_CardType", "CardTypeCode", "CardTypeName", true),
        lookup("职业", "ZYCode", "Sys_ZY", "ZYCode", "ZYName"));
    static const std::vector<Dimension> staff =
        shared(lookup("部门", "secCode", "HR_sec", "secCode", "secName"),
               lookup("员工类别", "pnlTypeCode", "HR_PersonnelType", "pnlTypeCode", "pnlTypeName"),
               lookup("职务类型", "zwCode", "HR_zw", "zwCode", "zwName"));
    return view == AnalysisView::Members ? members : staff;
}

QStringList dimensionCaptions(AnalysisView view) {
    QStringList list;
    for (const Dimension& d : dimensions(view))
        list << d.caption;
    return list;
}

QString viewName(AnalysisView view) {
    return view == AnalysisView::Members ? QStringLiteral("HY_MemberView")
                                         : QStringLiteral("HR_PersonnelView");
}

QString baseTable(AnalysisView view) {
    return view == AnalysisView::Members ? QStringLiteral("HY_Member")
                                         : QStringLiteral("HR_Personnel");
}

QString ageExpression(const QDate& today) {
    // The year is the program's own number, never typed text.
    const QString year = QString::number(today.year());
    return QStringLiteral("CAST(%1 - %2 AS VARCHAR(5))")
        .arg(year, db::Database::dialect().yearOf(QStringLiteral("Birthday")));
}

BoundSql groupingQuery(const GroupingRun& run) {
    const Dimension& d = dimensionOf(run);
    BoundSql q;
    const QString sex = run.sexSplit ? sexName(run.view) : QStringLiteral("NULL");
    QString inner;
    const bool walkCodes = d.fewIndexedCodes && run.where.isEmpty() && !run.sexSplit;
    if (d.age) {
        // The age depends on the birthday alone: the people are counted by birthday first
        // (along the birthday index, without working out an age for each of them) and those
        // counts are added up by age.
        const QString keys =
            run.sexSplit ? QStringLiteral("Birthday, Sex") : QStringLiteral("Birthday");
        QString people = QStringLiteral("SELECT %1, COUNT(*) AS n FROM %2 WHERE 1=1")
                             .arg(keys, baseTable(run.view));
        people += run.where.render(q.binds);
        people += QStringLiteral(" GROUP BY ") + keys;
        inner = QStringLiteral("SELECT %1 AS TJTypeCode, %2 AS Sex, CAST(SUM(n) AS BIGINT) AS "
                               "RenShu FROM (")
                    .arg(ageExpression(run.today), sex) +
                people + QStringLiteral(") b");
    } else if (walkCodes) {
        // Every person counted by a code of a few values: counting each code's range of the
        // index reads the entries alone, where grouping them also compares every row's code
        // with the one before (a third less time at a million members).
        inner = QStringLiteral(
                    "WITH RECURSIVE k(c) AS (SELECT MIN(%1) FROM %2 UNION ALL SELECT (SELECT "
                    "MIN(b.%1) FROM %2 b WHERE b.%1 > k.c) FROM k WHERE k.c IS NOT NULL) SELECT "
                    "k.c AS TJTypeCode, NULL AS Sex, (SELECT COUNT(*) FROM %2 b WHERE b.%1 = "
                    "k.c) AS RenShu FROM k WHERE k.c IS NOT NULL")
                    .arg(d.codeColumn, baseTable(run.view));
    } else {
        inner = QStringLiteral("SELECT %1 AS TJTypeCode, %2 AS Sex, COUNT(*) AS RenShu "
                               "FROM %3 WHERE 1=1")
                    .arg(d.codeColumn, sex, baseTable(run.view));
        inner += run.where.render(q.binds);
    }
    // Grouped by position: the age expression then stands once.
    if (!walkCodes)
        inner += run.sexSplit ? QStringLiteral(" GROUP BY 1, 2") : QStringLiteral(" GROUP BY 1");
    q.sql = QStringLiteral("SELECT g.TJTypeCode AS TJTypeCode, %1 AS TJTypeName, %2 AS Sex, "
                           "g.RenShu AS RenShu FROM (%3) g")
                .arg(nameExpression(d),
                     run.sexSplit ? QStringLiteral("g.Sex")
                                  : QStringLiteral("CAST('All' AS VARCHAR(10))"),
                     inner);
    if (!d.lookupTable.isEmpty())
        q.sql += QStringLiteral(" LEFT JOIN %1 l ON l.%2 = g.TJTypeCode")
                     .arg(d.lookupTable, d.lookupKey);
    // Groups without a code or name (no birthday, no province) come first on both engines, and
    // within a group the people without a sex, then men, then women: by the sex's code, not
    // its name, whose order would follow the server's collation.
    q.sql += QStringLiteral(" ORDER BY 1 NULLS FIRST, 2 NULLS FIRST");
    if (run.sexSplit)
        q.sql += QStringLiteral(", CASE g.Sex WHEN '男' THEN 1 WHEN '女' THEN 2 ELSE 0 END");
    return q;
}

BoundSql drillDownQuery(const GroupingRun& run, const QVariant& code, const QVariant& sex) {
    const Dimension& d = dimensionOf(run);
    BoundSql q;
    q.sql = QStringLiteral("SELECT * FROM %1 WHERE 1=1").arg(viewName(run.view));
    q.sql += run.where.render(q.binds);
    if (d.age)
        q.sql += QStringLiteral(" AND %1 = :code").arg(ageExpression(run.today));
    else if (d.direct)
        q.sql += QStringLiteral(" AND %1 = :code").arg(d.codeColumn);
    else
        q.sql += QStringLiteral(" AND COALESCE(%1, '') = :code").arg(d.codeColumn);
    q.binds.insert(QStringLiteral("code"), codeValue(code));
    if (run.sexSplit) {
        q.sql += QStringLiteral(" AND SexName = :sex");
        q.binds.insert(QStringLiteral("sex"), codeValue(sex));
    }
    return q;
}

BoundSql emptyDetailQuery(AnalysisView view) {
    return {QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(viewName(view)), {}};
}

BoundSql resignationGroupingQuery(const WhereText& where) {
    BoundSql q;
    q.sql = QStringLiteral("SELECT diCode, diName, COUNT(*) AS RenShu FROM HR_PersonnelView "
                           "WHERE 1=1");
    q.sql += where.render(q.binds);
    q.sql +=
        QStringLiteral(" GROUP BY diCode, diName ORDER BY diCode NULLS FIRST, diName NULLS FIRST");
    return q;
}

BoundSql resignationDrillDownQuery(const WhereText& where, const QVariant& diCode) {
    BoundSql q;
    q.sql = QStringLiteral("SELECT * FROM HR_PersonnelView WHERE 1=1");
    q.sql += where.render(q.binds);
    q.sql += QStringLiteral(" AND COALESCE(diCode, '') = :code");
    q.binds.insert(QStringLiteral("code"), codeValue(diCode));
    return q;
}

} // namespace vadu::reports
