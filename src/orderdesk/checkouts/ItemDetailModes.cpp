/*
 * Gives each checkout drill-down mode a caption and the SQL condition it adds, and builds the
 * query for the lines of a checkout's bills. The query joins the item and unit names, keeps
 * uncancelled lines of the checkout's bill or group, appends the mode's condition and orders the
 * lines by creation time.
 */
#include "orderdesk/checkouts/ItemDetailModes.h"

#include "orderdesk/checkouts/CheckoutBills.h"

namespace vadu::orderdesk {

ItemDetailMode itemDetailMode(const QString& mode) {
    if (mode == QLatin1String("ItemGiveMoney"))
        return {QStringLiteral("赠送金额"), QStringLiteral(" AND a.isGive = 'y'")};
    if (mode == QLatin1String("ItemCanGiveMoney"))
        return {QStringLiteral("可赠送项目金额"), QStringLiteral(" AND b.isGive = 'y'")};
    if (mode == QLatin1String("ItemZkMoney"))
        // The lines of the items the checkout counts as discountable, special-priced ones too.
        return {QStringLiteral("可优惠项目金额"),
                QStringLiteral(" AND (b.isDiscount = 'y' OR b.isEditPrice = 'y' OR "
                               "b.isSpecialPrice = 'y')")};
    // The only mode that tints the 项目金额 column; it keeps the lines that carry a discount reason.
    if (mode == QLatin1String("ZkMoney"))
        return {QStringLiteral("已优惠项目金额"), QStringLiteral(" AND a.DiscountMemo <> ''"),
                true};
    if (mode == QLatin1String("HWFMoney"))
        return {QStringLiteral("服务费项目金额"), QStringLiteral(" AND b.isHWF = 'y'")};
    if (mode == QLatin1String("ItemPriceRuleMoney"))
        return {QStringLiteral("计时项目金额"), QStringLiteral(" AND b.isPriceRule = 'y'")};
    // An unknown mode adds no condition, so every uncancelled line of the bills is listed.
    return {QStringLiteral("项目明细"), QString()};
}

// checkoutBillsCondition fills `binds`, and the caller must run the text with them. Each mode
// condition starts with " AND" so that it can follow the bill condition directly.
QString itemDetailSql(const QString& mode, const QString& billVouCode,
                      const QString& groupMergevouCode, QVariantMap& binds) {
    return QStringLiteral("SELECT a.*, b.ItemName, b.price * a.number AS ItemMoneyTotal, "
                          "b.price * a.number - a.MoneyTotal AS zkTotal, c.UnitName "
                          "FROM SY_OrderDetail a LEFT JOIN Sp_ItemDetail b ON b.ItemCode = "
                          "a.ItemCode LEFT JOIN Sp_Unit c ON c.UnitCode = a.UnitCode "
                          "WHERE a.isCancel = 'n'") +
           checkoutBillsCondition(QStringLiteral("a.vouCode"), billVouCode, groupMergevouCode,
                                  binds) +
           itemDetailMode(mode).condition +
           QStringLiteral(" ORDER BY a.CreateDateTime, a.kvouCode");
}

} // namespace vadu::orderdesk
