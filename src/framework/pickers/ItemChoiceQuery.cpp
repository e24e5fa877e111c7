/*
 * Builds the SQL text and named parameters the item picker runs: the list of item types, the items
 * of one type, and one item looked up by its code. The items list and the code lookup start from
 * the same select of item, unit and charging-rule columns. modeFilter then appends the same
 * narrowing for the mode to both, so a typed code is checked against the same flags the list
 * applies. Any mode string other than the two constants adds no filter.
 */
#include "framework/pickers/ItemChoiceQuery.h"

namespace vadu::framework {

QString itemChoicePanelText(const QString& choiceMode) {
    if (choiceMode == kItemChoiceVenueItems)
        return QStringLiteral("需要场地/不计入库存");
    if (choiceMode == kItemChoiceFreeGifts)
        return QStringLiteral("参与赠送/没绑定赠送/不按计费规则");
    return {};
}

PickerQuery itemTypesQuery() {
    return {QStringLiteral("select * From Sp_ItemType where COALESCE(isStop,'n')='n' "
                           "order by OrderID NULLS FIRST"),
            {}};
}

namespace {

// The trailing "where 1=1" lets each later condition be appended as " and ..." whatever came
// before it.
const char* const kItemsSelect =
    "select a.ItemCode,a.ItemName,b.UnitName,a.price,c.PriceRuleName,a.UnitCode"
    " From Sp_ItemDetail a left join Sp_Unit b on b.UnitCode=a.UnitCode"
    " left join Sp_PriceRule c on c.PriceRuleCode=a.PriceRuleCode where 1=1";

// The mode's narrowing of the items.
QString modeFilter(const QString& choiceMode) {
    if (choiceMode == kItemChoiceVenueItems)
        return QStringLiteral(" and COALESCE(a.isChangDi,'n')='y' and COALESCE(a.isJRKC,'n')='n'");
    if (choiceMode == kItemChoiceFreeGifts)
        return QStringLiteral(" and COALESCE(a.isGive,'n')='y' and COALESCE(a.isBinding,'n')='n'"
                              " and COALESCE(a.isPriceRule,'n')='n'");
    return {};
}

} // namespace

PickerQuery itemsQuery(const QVariant& itemTypeCode, const QString& choiceMode) {
    QString sql = QString::fromLatin1(kItemsSelect);
    QVariantMap params;
    // A null type appends "1=2", so the query still runs with the same columns but returns no
    // rows.
    if (itemTypeCode.isNull()) {
        sql += QStringLiteral(" and 1=2");
    } else {
        sql += QStringLiteral(" and a.ItemTypeCode=:ItemTypeCode") + modeFilter(choiceMode);
        // The type code is bound as a text parameter, never spliced into the SQL.
        params.insert(QStringLiteral("ItemTypeCode"), itemTypeCode.toString());
    }
    sql += QStringLiteral(" order by a.OrderID NULLS FIRST,a.ItemCode");
    return {sql, params};
}

PickerQuery itemByCodeQuery(const QString& itemCode, const QString& choiceMode) {
    // With no type chosen, the lookup repeats the stopped-type check that itemTypesQuery applies,
    // so an item of a stopped type is not found.
    return {QString::fromLatin1(kItemsSelect) +
                QStringLiteral(" and a.ItemCode=:ItemCode and a.ItemTypeCode in (select "
                               "ItemTypeCode From Sp_ItemType where COALESCE(isStop,'n')='n')") +
                modeFilter(choiceMode),
            {{QStringLiteral("ItemCode"), itemCode}}};
}

} // namespace vadu::framework
