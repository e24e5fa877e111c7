/*
 * Builds the SQL and binds of the member checkout list and holds the three detail queries of one
 * checkout. memberCheckoutStatement joins a fixed select, two ReportConditions sets and joins that
 * are added only when a filter refers to their table. One set filters the stored-value card
 * payment rows (x, y); the other filters the checkout and its bill (a, b, e, f, g). The binds of
 * both sets are merged into one map. The detail queries are static strings that take :vouCode.
 */
#include "reports/visits/MemberCheckoutQuery.h"

#include "reports/ReportConditions.h"

namespace vadu::reports {

// The result lists only checkouts with isCheckOut 'y' for which a CzCard payment row with a
// non-empty card number passes the card filters.
ReportStatement memberCheckoutStatement(const MemberCheckoutFilter& f) {
    // The checkout's columns are listed so that 会员卡号 can fall back on the paying card: the
    // checkout writes its own card number empty.
    static const QString select = QStringLiteral(
        "SELECT a.vouCode, a.vouDate, a.opvouCode, COALESCE(NULLIF(a.CardCode, ''), (SELECT "
        "MIN(p.CardCode) FROM SY_CheckDetail p WHERE p.vouCode = a.vouCode AND "
        "p.CheckoutTypeCode = 'CzCard' AND p.CardCode <> '')) AS CardCode, a.MemberType, "
        "a.CardTypeCode, a.ItemMoney, a.ItemChengBen, a.ItemMoneyisDiscount, "
        "a.ItemDiscountMoney, a.ItemMoneyisHWF, a.HWFRate, a.HWFMoney, a.HWFTotal, "
        "a.ItemMoneyisGive, a.TotalMoney, a.TotalMoneyDiscountRate, a.TotalMoneyDiscountMoney, "
        "a.TotalMoneyTotalDiscountMoney, a.LtGiveMoney, a.DiscountTotal, a.YaJiMoney, "
        "a.RealMoney, a.SSMoney, a.ZLMoney, a.CheckTimes, a.BanCiCode, a.Memo, a.CheckOutUser, "
        "a.CheckOutDateTime, a.MC_NM, a.CreateUser, a.CreateDateTime, a.isCheckOut, CASE WHEN "
        "b.MemberType = '1' THEN '储值卡' WHEN b.MemberType = '2' THEN '计次卡' WHEN "
        "b.MemberType = '3' THEN '时段卡' END AS MemberTypeName, b.MergevouCode, b.ShouPaiCode, "
        "b.SubShouPaiCode, c.MemberName, d.CardTypeName, e.ChuWuGuiName, f.ChangDiName FROM "
        "SY_CheckOrder a LEFT JOIN SY_OpenOrder b ON b.vouCode = a.opvouCode LEFT JOIN HY_Member "
        "c ON c.CardCode = b.CardCode LEFT JOIN HY_CardType d ON d.CardTypeCode = b.CardTypeCode "
        "LEFT JOIN Bas_ChuWuGui e ON e.ChuWuGuiCode = b.ChuWuGuiCode LEFT JOIN Bas_ChangDi f ON "
        "f.ChangDiCode = b.ChangDiCode");
    // The paying card: a stored-value card payment row with a card number.
    ReportConditions card(QStringLiteral("k"));
    // The payment-row table is x. y exists only when a member name is given, which is also the
    // only case in which the prefix condition on y.MemberName is emitted.
    card.memberType(QStringLiteral("x.MemberType"), f.memberKind)
        .exact(QStringLiteral("x.CardTypeCode"), f.cardType)
        .exact(QStringLiteral("x.CardCode"), f.cardCode)
        .prefix(QStringLiteral("y.MemberName"), f.memberName);
    // The binds of this set and of the card set end up in one QVariantMap, where insert replaces
    // any key that is already present.
    ReportConditions main(QStringLiteral("m"));
    // The condition on g.ShouPaiTypeCode is emitted only for a non-empty wristband type, the same
    // case in which the g join below is added. The e and f conditions use joins that the select
    // always has.
    main.dateFrom(QStringLiteral("a.CheckOutDateTime"), f.begin)
        .dateTo(QStringLiteral("a.CheckOutDateTime"), f.end)
        .exact(QStringLiteral("a.CreateUser"), f.resources.createUser)
        .exact(QStringLiteral("g.ShouPaiTypeCode"), f.resources.wristbandType)
        .exact(QStringLiteral("b.ShouPaiCode"), f.resources.wristband)
        .exact(QStringLiteral("e.ChuWuGuiTypeCode"), f.resources.lockerType)
        .exact(QStringLiteral("b.ChuWuGuiCode"), f.resources.locker)
        .exact(QStringLiteral("f.ChangDiTypeCode"), f.resources.venueType)
        .exact(QStringLiteral("b.ChangDiCode"), f.resources.venue);
    // Paid from such a card. With a card number the payment rows of that card lead (few rows
    // by their index); otherwise each checkout of the range looks up its own card row.
    const QString payer = f.memberName.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral(" LEFT JOIN HY_Member y ON y.CardCode = x.CardCode");
    // The shared body of both subquery forms: CzCard rows with a card number, plus the member join
    // when a name filter needs it.
    const QString cardRows = QStringLiteral("FROM SY_CheckDetail x") + payer +
                             QStringLiteral(" WHERE x.CheckoutTypeCode = 'CzCard' AND "
                                            "x.CardCode <> ''");
    // With a card number, the matching payment rows are collected first and the checkouts are
    // picked by vouCode IN. Without one, a correlated EXISTS tests each checkout's own rows.
    const QString paidByCard = f.cardCode.trimmed().isEmpty()
                                   ? QStringLiteral(" AND EXISTS (SELECT 1 ") + cardRows +
                                         QStringLiteral(" AND x.vouCode = a.vouCode") +
                                         card.text() + QLatin1Char(')')
                                   : QStringLiteral(" AND a.vouCode IN (SELECT x.vouCode ") +
                                         cardRows + card.text() + QLatin1Char(')');
    // The wristband and the paying member are joined only when a filter needs them: every
    // further table counts towards the joins PostgreSQL plans as a whole, and beyond eight
    // it no longer lets the card's few payment rows lead.
    const QString wristband =
        f.resources.wristbandType.trimmed().isEmpty()
            ? QString()
            : QStringLiteral(" LEFT JOIN Bas_ShouPai g ON g.ShouPaiCode = b.ShouPaiCode");
    QVariantMap binds = main.binds();
    binds.insert(card.binds());
    // The wristband join must come before WHERE. The card subquery follows the main conditions,
    // and the newest checkout number comes first.
    return {select + wristband + QStringLiteral(" WHERE a.isCheckOut = 'y'") + main.text() +
                paidByCard + QStringLiteral(" ORDER BY a.vouCode DESC"),
            binds};
}

const QString& checkoutLinesSql() {
    // Built on the first call and returned by reference; the string lives for the rest of the
    // program.
    static const QString sql = QStringLiteral(
        "SELECT a.*, b.ItemName, b.isGive AS isCanGive, b.isDiscount, b.isJiFen, b.isEditPrice, "
        "b.isHWF, b.isSaleTc, b.SaleTcRate, b.SaleTcMoney, b.isJRKC, b.WarningKC, b.isChangDi, "
        "b.isBinding, b.isPriceRule, b.PriceRuleCode, b.isSpecialPrice, b.isPeiL, c.UnitName, "
        "d.PriceRuleName, e.pname AS SaleName, f.pname AS PeiLName FROM SY_OrderDetail a LEFT "
        "JOIN Sp_ItemDetail b ON b.ItemCode = a.ItemCode LEFT JOIN Sp_Unit c ON c.UnitCode = "
        "a.UnitCode LEFT JOIN Sp_PriceRule d ON d.PriceRuleCode = b.PriceRuleCode LEFT JOIN "
        "HR_Personnel e ON e.pnl = a.SalePnl LEFT JOIN HR_Personnel f ON f.pnl = a.PeiLPnl WHERE "
        "a.isCancel = 'n' AND a.vouCode = :vouCode ORDER BY a.CreateDateTime, a.kvouCode");
    return sql;
}

const QString& checkoutPaymentsSql() {
    // Every payment row of the checkout, with the names of its payment type, member and card type,
    // ordered by payment type code.
    static const QString sql = QStringLiteral(
        "SELECT a.*, b.CheckoutTypeName, c.MemberName, d.CardTypeName FROM SY_CheckDetail a LEFT "
        "JOIN Sys_CheckoutType b ON b.CheckoutTypeCode = a.CheckoutTypeCode LEFT JOIN HY_Member "
        "c ON c.CardCode = a.CardCode LEFT JOIN HY_CardType d ON d.CardTypeCode = a.CardTypeCode "
        "WHERE a.vouCode = :vouCode ORDER BY a.CheckoutTypeCode");
    return sql;
}

const QString& checkoutDepositsSql() {
    // Deposit rows are found through their SY_OrderDeposita header, whose opvouCode is the bill
    // number, and are ordered by deposit voucher, then row number.
    static const QString sql = QStringLiteral(
        "SELECT a.*, b.CheckoutTypeName FROM SY_OrderDepositaDetail a LEFT JOIN Sys_CheckoutType "
        "b ON b.CheckoutTypeCode = a.CheckoutTypeCode JOIN SY_OrderDeposita c ON c.vouCode = "
        "a.vouCode WHERE c.opvouCode = :vouCode ORDER BY a.vouCode, a.RowNo");
    return sql;
}

} // namespace vadu::reports
