/*
 * Builds the SQL for the front desk's visit lists. A fixed select joins each visit to its member,
 * card type, wristband, locker and venue. One of three WHERE conditions follows, chosen by
 * VisitList, then the filter's AND clauses, ordered by vouCode. The filter's values go into the
 * caller's bind map, which must not be null and must be bound to the returned text.
 */
#include "frontdesk/operations/VisitLists.h"
#include "db/Database.h"

#include "db/Dialect.h"
#include "db/LikePattern.h"

namespace vadu::frontdesk {

namespace {

// MemberName comes from the member row when one matches, else from the visit. MemberTypeName is
// NULL for any type other than '1', '2' or '3'.
const char* const kSelect =
    "SELECT o.vouCode, o.vouDate, o.CardCode, COALESCE(m.MemberName, o.MemberName) AS MemberName, "
    "CASE o.MemberType WHEN '1' THEN '储值卡' WHEN '2' THEN '计次卡' WHEN '3' THEN '时段卡' END "
    "AS MemberTypeName, t.CardTypeName, o.RCFree, o.ShouPaiCode, sp.ShouPaiName, o.ChuWuGuiCode, "
    "g.ChuWuGuiName, o.ChangDiCode, cd.ChangDiName, o.CreateDateTime, o.CreateUser, o.Memo, "
    "o.isCheckOut, o.isLC, o.LCDateTime, m.ChipCode "
    "FROM SY_OpenOrder o "
    "LEFT JOIN HY_Member m ON m.CardCode = o.CardCode "
    "LEFT JOIN HY_CardType t ON t.CardTypeCode = o.CardTypeCode "
    "LEFT JOIN Bas_ShouPai sp ON sp.ShouPaiCode = o.ShouPaiCode "
    "LEFT JOIN Bas_ChuWuGui g ON g.ChuWuGuiCode = o.ChuWuGuiCode "
    "LEFT JOIN Bas_ChangDi cd ON cd.ChangDiCode = o.ChangDiCode ";

// Inside needs the visit not checked out. MayLeave allows checked-out visits but no unpaid line.
// NotYetLeft drops the card test and excludes shop sales.
const char* condition(VisitList list) {
    switch (list) {
    case VisitList::Inside:
        return "WHERE o.isCancel = 'n' AND o.isCheckOut = 'n' "
               "AND o.isLC = 'n' AND o.Status = '0' AND o.CardCode <> ''";
    case VisitList::MayLeave:
        return "WHERE o.isCancel = 'n' AND o.isLC = 'n' AND o.Status = '0' AND o.CardCode <> '' "
               "AND NOT EXISTS (SELECT 1 FROM SY_OrderDetail d WHERE d.vouCode = o.vouCode "
               "AND d.isCheckOut = 'n' AND d.isCancel = 'n')";
    case VisitList::NotYetLeft:
        return "WHERE o.isCancel = 'n' AND o.isLC = 'n' AND o.Status = '0' "
               "AND COALESCE(o.vouType, '') <> 'CS'";
    }
    return "";
}

} // namespace

QString visitListSql(VisitList list, const VisitFilter& f, QVariantMap* binds) {
    return QString::fromUtf8(kSelect) + QLatin1String(condition(list)) + visitFilterSql(f, binds) +
           QStringLiteral(" ORDER BY o.vouCode");
}

QString visitFilterSql(const VisitFilter& f, QVariantMap* binds) {
    QString sql;
    // A blank value adds no clause, and values are bound trimmed. The column and bind name go into
    // the text; only the value is bound.
    const auto equal = [&](const QString& column, const QString& name, const QString& value) {
        if (value.trimmed().isEmpty())
            return;
        sql += QStringLiteral(" AND %1 = :%2").arg(column, name);
        binds->insert(name, value.trimmed());
    };
    if (f.dateFrom) {
        sql += QStringLiteral(" AND o.vouDate >= :dateFrom");
        // The start is midnight of dateFrom, inclusive.
        binds->insert(QStringLiteral("dateFrom"), db::toDbDateTime(QDateTime(*f.dateFrom, {})));
    }
    if (f.dateTo) {
        sql += QStringLiteral(" AND o.vouDate < :dateTo");
        // The end is exclusive at the next midnight, so dateTo 10 keeps vouDate before 11 00:00
        // and covers all of the 10th.
        binds->insert(QStringLiteral("dateTo"),
                      db::toDbDateTime(QDateTime(f.dateTo->addDays(1), {})));
    }
    equal(QStringLiteral("o.CardCode"), QStringLiteral("cardCode"), f.cardCode);
    if (!f.memberName.trimmed().isEmpty()) {
        // A LIKE written by the dialect, matched against db::likePrefix of the trimmed name.
        sql +=
            QStringLiteral(" AND ") + db::Database::dialect().like(QStringLiteral("o.MemberName"),
                                                                   QStringLiteral(":memberName"));
        binds->insert(QStringLiteral("memberName"), db::likePrefix(f.memberName.trimmed()));
    }
    equal(QStringLiteral("o.CreateUser"), QStringLiteral("createUser"), f.createUser);
    equal(QStringLiteral("o.MemberType"), QStringLiteral("memberType"), f.memberType);
    equal(QStringLiteral("o.CardTypeCode"), QStringLiteral("cardType"), f.cardTypeCode);
    // The type filters test joined columns, so a visit without a wristband, locker or venue fails
    // them, because NULL never equals a value.
    equal(QStringLiteral("sp.ShouPaiTypeCode"), QStringLiteral("bandType"), f.shouPaiTypeCode);
    equal(QStringLiteral("o.ShouPaiCode"), QStringLiteral("band"), f.shouPaiCode);
    equal(QStringLiteral("g.ChuWuGuiTypeCode"), QStringLiteral("lockerType"), f.chuWuGuiTypeCode);
    equal(QStringLiteral("o.ChuWuGuiCode"), QStringLiteral("locker"), f.chuWuGuiCode);
    equal(QStringLiteral("cd.ChangDiTypeCode"), QStringLiteral("venueType"), f.changDiTypeCode);
    equal(QStringLiteral("o.ChangDiCode"), QStringLiteral("venue"), f.changDiCode);
    return sql;
}

} // namespace vadu::frontdesk
