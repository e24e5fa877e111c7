#include "reports/analysis/EarlyWarnings.h"

#include "db/Dialect.h"
#include "reports/analysis/AnalysisConditions.h"

#include <cmath>

namespace vadu::reports {

double parameterNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

WarningThresholds readThresholds(const std::function<QString(const QString&)>& read) {
    WarningThresholds t;
    t.balance = parameterNumber(read(QStringLiteral("200200")));
    t.points = parameterNumber(read(QStringLiteral("200210")));
    t.expiryDays = parameterNumber(read(QStringLiteral("200220")));
    t.lapseDays = parameterNumber(read(QStringLiteral("200230")));
    t.lockerDays = parameterNumber(read(QStringLiteral("200240")));
    return t;
}

namespace {

// Whole days of a day-count parameter (a fraction is cut, as a date has no fractions).
qint64 days(double value) {
    return qint64(std::trunc(value));
}

QString memberColumns(const QString& fifth) {
    return QStringLiteral("SELECT MemberTypeName, CardTypeName, CardCode, MemberName, SexName, "
                          "%1, CardJiFen, mobile, FkDate, SalePname, LastXFDateTime "
                          "FROM HY_MemberView WHERE ")
        .arg(fifth);
}

// The condition stands on the view itself, so both engines read the members along the
// member table's index on (MemberType, CardCode) when the list is long: the rows leave in
// the list's order as they are found, and the dialog shows the first ones without waiting
// for the whole list to be read and sorted. The view's lookups that the list does not show
// are left out by both engines (each joins a key).
const QString kMemberOrder = QStringLiteral(" ORDER BY MemberType, CardCode");

} // namespace

BoundSql warningQuery(WarningList list, const WarningThresholds& t, const QDate& today) {
    BoundSql q;
    switch (list) {
    case WarningList::Birthdays:
        // This month's birthdays from today's day on; "MM-dd" text of the same month.
        q.sql =
            memberColumns(QStringLiteral("Birthday")) +
            QStringLiteral("%1 >= :fromDay AND %1 <= :monthEnd").arg(where::monthDay("Birthday")) +
            kMemberOrder;
        q.binds.insert(QStringLiteral("fromDay"), today.toString(QStringLiteral("MM-dd")));
        q.binds.insert(QStringLiteral("monthEnd"),
                       today.toString(QStringLiteral("MM")) + QStringLiteral("-31"));
        break;
    case WarningList::Balance:
        q.sql = memberColumns(QStringLiteral("CardYuE")) + QStringLiteral("CardYuE <= :CardYuE") +
                kMemberOrder;
        q.binds.insert(QStringLiteral("CardYuE"), t.balance);
        break;
    case WarningList::Points:
        q.sql = memberColumns(QStringLiteral("CardYuE")) +
                QStringLiteral("CardJiFen >= :CardJiFen") + kMemberOrder;
        q.binds.insert(QStringLiteral("CardJiFen"), t.points);
        break;
    case WarningList::Expiry:
        q.sql = memberColumns(QStringLiteral("CardEndDate")) +
                QStringLiteral("CardEndDate < :sDate") + kMemberOrder;
        q.binds.insert(QStringLiteral("sDate"), db::toDbDate(today.addDays(days(t.expiryDays))));
        break;
    case WarningList::Lapse:
        // Before the whole day today - n: the time of the last visit does not matter. A
        // member who never came has no LastXFDateTime and is never listed.
        q.sql = memberColumns(QStringLiteral("CardYuE")) +
                QStringLiteral("LastXFDateTime < :sDate") + kMemberOrder;
        q.binds.insert(QStringLiteral("sDate"), db::toDbDate(today.addDays(-days(t.lapseDays))));
        break;
    case WarningList::Lockers:
        // A rental is open while its locker has not been returned (shUser empty).
        q.sql = QStringLiteral(
            "SELECT a.*, b.MemberName, c.CardTypeName, d.ChuWuGuiName, e.ChuWuGuiTypeName, "
            "f.BanCiName, CASE a.HireType WHEN 'CZ' THEN '长期' WHEN 'LZ' THEN '临时' END "
            "AS HireTypeName FROM SY_ChuWu a "
            "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
            "LEFT JOIN HY_CardType c ON c.CardTypeCode = a.CardTypeCode "
            "LEFT JOIN Bas_ChuWuGui d ON d.ChuWuGuiCode = a.ChuWuGuiCode "
            "LEFT JOIN Bas_ChuWuGuiType e ON e.ChuWuGuiTypeCode = d.ChuWuGuiTypeCode "
            "LEFT JOIN Sys_BanCi f ON f.BanCiCode = a.BanCiCode "
            "WHERE COALESCE(a.shUser, '') = '' AND a.EndDate < :sDate ORDER BY a.vouCode");
        q.binds.insert(QStringLiteral("sDate"),
                       db::toDbDate(today.addDays(days(t.lockerDays) + 1)));
        break;
    }
    return q;
}

QString warningCaption(WarningList list) {
    static const char* const captions[] = {"生日提醒",   "余额预警", "积分预警",
                                           "有效期预警", "流失预警", "储物柜到期"};
    return QString::fromUtf8(captions[int(list)]);
}

std::vector<std::pair<QString, QString>> warningColumns(WarningList list) {
    using P = std::pair<QString, QString>;
    if (list == WarningList::Lockers)
        return {P{"vouCode", "储物单号"},
                P{"vouDate", "日期"},
                P{"CardCode", "会员卡号"},
                P{"MemberName", "会员姓名"},
                P{"CardTypeName", "会员卡类型"},
                P{"ChuWuGuiName", "储物柜"},
                P{"ChuWuGuiTypeName", "储物柜类型"},
                P{"HireTypeName", "租用类型"},
                P{"BegDate", "租用日期始"},
                P{"EndDate", "租用日期止"},
                P{"HireMoney", "租金"},
                P{"HireTotal", "累计租金"}};
    P fifth{"CardYuE", "卡余额"};
    if (list == WarningList::Birthdays)
        fifth = P{"Birthday", "出生日期"};
    else if (list == WarningList::Expiry)
        fifth = P{"CardEndDate", "有效日期"};
    return {P{"MemberTypeName", "会员类型"},
            P{"CardTypeName", "卡类型"},
            P{"CardCode", "会员卡号"},
            P{"MemberName", "会员姓名"},
            P{"SexName", "性别"},
            fifth,
            P{"CardJiFen", "积分"},
            P{"mobile", "手机号码"},
            P{"FkDate", "发卡日期"},
            P{"SalePname", "推销员"},
            P{"LastXFDateTime", "最后抵店时间"}};
}

} // namespace vadu::reports
