/*
 * Builds the SQL and binds of the member visit list. A fixed select of uncancelled bills with a
 * card code, along with their card type, wristband, locker and venue names, is followed by the
 * conditions one ReportConditions set derives from a VisitFilter. The list is ordered newest entry
 * first.
 */
#include "reports/visits/MemberVisitQuery.h"

#include "reports/ReportConditions.h"

namespace vadu::reports {

ReportStatement memberVisitStatement(const VisitFilter& f) {
    // The member name, kind and card type are those recorded on the visit, both in the list
    // and in the filters.
    static const QString select = QStringLiteral(
        "SELECT a.*, CASE WHEN a.MemberType = '1' THEN '储值卡' WHEN a.MemberType = '2' THEN "
        "'计次卡' WHEN a.MemberType = '3' THEN '时段卡' END AS MemberTypeName, c.CardTypeName, "
        "d.ShouPaiName, e.ChuWuGuiName, f.ChangDiName FROM SY_OpenOrder a LEFT JOIN HY_CardType "
        "c ON c.CardTypeCode = a.CardTypeCode LEFT JOIN Bas_ShouPai d ON d.ShouPaiCode = "
        "a.ShouPaiCode LEFT JOIN Bas_ChuWuGui e ON e.ChuWuGuiCode = a.ChuWuGuiCode LEFT JOIN "
        "Bas_ChangDi f ON f.ChangDiCode = a.ChangDiCode WHERE a.isCancel = 'n' AND a.CardCode "
        "<> ''");
    // No prefix is given, unlike the two sets of the checkout list; this statement has only one
    // set.
    ReportConditions c;
    // Wristband, locker and venue codes are tested on the joined tables d, e and f. A bill whose
    // code has no row there gets nulls from the LEFT JOIN and so never matches a filter on that
    // code.
    c.dateFrom(QStringLiteral("a.vouDate"), f.begin)
        .dateTo(QStringLiteral("a.vouDate"), f.end)
        .memberType(QStringLiteral("a.MemberType"), f.memberKind)
        .exact(QStringLiteral("a.CardCode"), f.cardCode)
        .prefix(QStringLiteral("a.MemberName"), f.memberName)
        .exact(QStringLiteral("a.CreateUser"), f.resources.createUser)
        .exact(QStringLiteral("a.CardTypeCode"), f.cardType)
        .exact(QStringLiteral("d.ShouPaiTypeCode"), f.resources.wristbandType)
        .exact(QStringLiteral("d.ShouPaiCode"), f.resources.wristband)
        .exact(QStringLiteral("e.ChuWuGuiTypeCode"), f.resources.lockerType)
        .exact(QStringLiteral("e.ChuWuGuiCode"), f.resources.locker)
        .exact(QStringLiteral("f.ChangDiTypeCode"), f.resources.venueType)
        .exact(QStringLiteral("f.ChangDiCode"), f.resources.venue);
    // The SQL and the binds come from the same condition set, so every bind the text names is in
    // the map.
    return {select + c.text() + QStringLiteral(" ORDER BY a.CreateDateTime DESC"), c.binds()};
}

} // namespace vadu::reports
