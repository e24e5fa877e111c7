/*
 * Maps each pick list to its select statement, its binds and the captions of its two columns. Most
 * lists are fixed text with no binds. The three item lists that follow a type edit go through
 * narrowed, which adds a bound type condition before the ordering. The typed code only ever enters
 * as a bind value, never into the statement text.
 */
#include "reports/PickLists.h"

namespace vadu::reports {

namespace {

// `select` must end in a where clause, hence the "where 1=1" of its callers, so that " and" can
// follow; `typeColumn` goes into the text and comes only from this file. Example: Locker with " A1
// " gives "... where 1=1 and ChuWuGuiTypeCode = :type order by OrderID NULLS FIRST" with type
// bound to "A1"; with an empty code only the ordering is added.
PickListQuery narrowed(const QString& select, const QString& typeColumn, const QString& typeCode,
                       const QStringList& captions) {
    PickListQuery q{select, {}, captions};
    const QString code = typeCode.trimmed();
    if (!code.isEmpty()) {
        q.sql += QStringLiteral(" and %1 = :type").arg(typeColumn);
        q.binds.insert(QStringLiteral("type"), code);
    }
    // Rows without an OrderID come ahead of the numbered ones.
    q.sql += QStringLiteral(" order by OrderID NULLS FIRST");
    return q;
}

} // namespace

PickListQuery pickListQuery(PickList list, const QString& narrowBy) {
    switch (list) {
    // COALESCE counts a null isStop as not stopped, so such card types stay in this list;
    // AnyCardType drops the condition.
    case PickList::CardType:
        return {QStringLiteral("select CardTypeCode, CardTypeName from HY_CardType where "
                               "COALESCE(isStop, 'n') = 'n' order by OrderID NULLS FIRST"),
                {},
                {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")}};
    case PickList::AnyCardType:
        return {QStringLiteral("select CardTypeCode, CardTypeName from HY_CardType order by "
                               "OrderID NULLS FIRST"),
                {},
                {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")}};
    // User, Salesperson and Shift have no order by, so their rows come in whatever order the
    // database returns.
    case PickList::User:
        return {QStringLiteral("select SU_ID, SU_NM from Sys_user"),
                {},
                {QStringLiteral("用户ID"), QStringLiteral("用户名称")}};
    case PickList::Salesperson:
        return {QStringLiteral("select pnl, pname from HR_Personnel where isSale = 'y'"),
                {},
                {QStringLiteral("销售员工号"), QStringLiteral("销售员名称")}};
    case PickList::Shift:
        return {QStringLiteral("select BanCiCode, BanCiName from Sys_BanCi"),
                {},
                {QStringLiteral("班次编码"), QStringLiteral("班次名称")}};
    case PickList::GiftReason:
        // Gift and cancel reasons share Sp_Reason and differ only in the ReasonType value and
        // captions.
        return {QStringLiteral("select ReasonCode, ReasonName from Sp_Reason where ReasonType = "
                               "'1' and COALESCE(isStop, 'n') = 'n' order by OrderID NULLS FIRST"),
                {},
                {QStringLiteral("赠送原因编码"), QStringLiteral("赠送原因名称")}};
    case PickList::CancelReason:
        return {QStringLiteral("select ReasonCode, ReasonName from Sp_Reason where ReasonType = "
                               "'2' and COALESCE(isStop, 'n') = 'n' order by OrderID NULLS FIRST"),
                {},
                {QStringLiteral("原因编码"), QStringLiteral("原因名称")}};
    case PickList::Wristband:
        return narrowed(
            QStringLiteral("select ShouPaiCode, ShouPaiName from Bas_ShouPai where 1=1"),
            QStringLiteral("ShouPaiTypeCode"), narrowBy,
            {QStringLiteral("手牌编码"), QStringLiteral("手牌名称")});
    case PickList::WristbandType:
        return {QStringLiteral("select ShouPaiTypeCode, ShouPaiTypeName from Bas_ShouPaiType "
                               "order by OrderID NULLS FIRST"),
                {},
                {QStringLiteral("手牌类型编码"), QStringLiteral("手牌类型名称")}};
    case PickList::Locker:
        return narrowed(
            QStringLiteral("select ChuWuGuiCode, ChuWuGuiName from Bas_ChuWuGui where 1=1"),
            QStringLiteral("ChuWuGuiTypeCode"), narrowBy,
            {QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")});
    case PickList::LockerType:
        return {QStringLiteral("select ChuWuGuiTypeCode, ChuWuGuiTypeName from Bas_ChuWuGuiType "
                               "order by OrderID NULLS FIRST"),
                {},
                {QStringLiteral("储物柜类型编码"), QStringLiteral("储物柜类型名称")}};
    case PickList::Venue:
        return narrowed(
            QStringLiteral("select ChangDiCode, ChangDiName from Bas_ChangDi where 1=1"),
            QStringLiteral("ChangDiTypeCode"), narrowBy,
            {QStringLiteral("场地编码"), QStringLiteral("场地名称")});
    case PickList::VenueType:
        return {QStringLiteral("select ChangDiTypeCode, ChangDiTypeName from Bas_ChangDiType "
                               "order by OrderID NULLS FIRST"),
                {},
                {QStringLiteral("场地类型编码"), QStringLiteral("场地类型名称")}};
    }
    // Reached only for a value outside the enum: empty statement, binds and captions.
    return {};
}

} // namespace vadu::reports
