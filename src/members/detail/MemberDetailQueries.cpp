/*
 * Builds the SQL text for the member detail dialog's history lists and their detail lists, and
 * picks how the dialog is shaped for each card kind. Most head queries share one date filter.
 * withDays splices that filter between a query's WHERE clause and its ORDER BY, so each head
 * passes its select and its ordering separately. The detail queries and the leave list are written
 * out whole because they filter on other columns or not by date at all. memberKindShape starts
 * from the stored-value caption with every part shown, then changes only what a known kind differs
 * in.
 */
#include "members/detail/MemberDetailQueries.h"

namespace vadu::members {

namespace detailsql {

namespace {

// Begins with " AND", so every head passed to withDays must end in a WHERE clause whose filter on
// alias a it can extend.
const char* const kDays = " AND a.vouDate >= :BegDate AND a.vouDate < :EndDate";

// head + kDays + order. An empty order gives no ORDER BY, which is how checkouts() is built.
QString withDays(const char* head, const char* order) {
    return QString::fromUtf8(head) + QString::fromLatin1(kDays) + QString::fromUtf8(order);
}

} // namespace

QString entryFees() {
    // Only visits that are not cancelled and that carry an entry fee. The member, card type,
    // wristband, locker and venue names are joined in by code, and a missing one leaves the name
    // null.
    return withDays(
        "SELECT a.vouCode, a.vouDate, a.RCFree, sp.ShouPaiName, cw.ChuWuGuiName, cd.ChangDiName, "
        "a.CreateDateTime, a.CreateUser, a.Memo, m.MemberName, ct.CardTypeName "
        "FROM SY_OpenOrder a "
        "LEFT JOIN HY_Member m ON m.CardCode = a.CardCode "
        "LEFT JOIN HY_CardType ct ON ct.CardTypeCode = a.CardTypeCode "
        "LEFT JOIN Bas_ShouPai sp ON sp.ShouPaiCode = a.ShouPaiCode "
        "LEFT JOIN Bas_ChuWuGui cw ON cw.ChuWuGuiCode = a.ChuWuGuiCode "
        "LEFT JOIN Bas_ChangDi cd ON cd.ChangDiCode = a.ChangDiCode "
        "WHERE a.isCancel = 'n' AND a.isRCFree = 'y' AND a.CardCode = :CardCode",
        " ORDER BY a.vouCode DESC");
}

QString cardLedger() {
    // The CASE turns each of four bill_no codes into its caption and any other code into an empty
    // string.
    return withDays(
        "SELECT a.vouCode, a.vouDate, "
        "CASE a.bill_no WHEN 'CZ' THEN '充值' WHEN 'ZZ' THEN '转账' WHEN 'XF' THEN '消费' "
        "WHEN 'JF' THEN '积分' ELSE '' END AS bill_nm, "
        "a.lCardYuE, a.AddMoney, a.ZsMoney, a.CardYuE, a.lShipFree, a.AddShipFree, "
        "a.ShipFreeTotal, a.lCardTime, a.AddTime, a.CardTime, b.SU_NM, a.CreateDateTime, a.Memo "
        "FROM HY_Cardio a LEFT JOIN Sys_user b ON b.SU_ID = a.CreateUser "
        "WHERE a.CardCode = :CardCode",
        " ORDER BY a.CreateDateTime DESC");
}

QString checkouts() {
    // A checkout is listed when it is checked out, with a null isCheckOut counted as 'n', and when
    // at least one of its payment lines is of type 'CzCard' with this card. The card on the
    // opening bill plays no part. Joined names come from the opening bill b.
    return withDays(
        "SELECT a.vouDate, a.vouCode, a.opvouCode, b.ShouPaiCode, a.CardCode, a.ItemMoney, "
        "a.ItemDiscountMoney, a.HWFTotal, a.TotalMoney, a.TotalMoneyDiscountRate, "
        "a.TotalMoneyDiscountMoney, a.LtGiveMoney, a.DiscountTotal, a.RealMoney, a.CheckTimes, "
        "a.BanCiCode, a.CheckOutUser, a.CheckOutDateTime, b.MergevouCode, b.SubShouPaiCode, "
        "m.MemberName, ct.CardTypeName, cw.ChuWuGuiName, cd.ChangDiName "
        "FROM SY_CheckOrder a "
        "LEFT JOIN SY_OpenOrder b ON b.vouCode = a.opvouCode "
        "LEFT JOIN HY_Member m ON m.CardCode = b.CardCode "
        "LEFT JOIN HY_CardType ct ON ct.CardTypeCode = b.CardTypeCode "
        "LEFT JOIN Bas_ChuWuGui cw ON cw.ChuWuGuiCode = b.ChuWuGuiCode "
        "LEFT JOIN Bas_ChangDi cd ON cd.ChangDiCode = b.ChangDiCode "
        "WHERE COALESCE(a.isCheckOut, 'n') = 'y' AND a.vouCode IN (SELECT d.vouCode FROM "
        "SY_CheckDetail d WHERE d.CheckoutTypeCode = 'CzCard' AND d.CardCode = :CardCode)",
        "");
}

QString lockerRentals() {
    // HireType codes other than the two named ones are shown unchanged.
    return withDays(
        // The rental kind as its two choices show it.
        "SELECT a.vouCode, a.vouDate, g.ChuWuGuiName, t.ChuWuGuiTypeName, "
        "CASE a.HireType WHEN 'CZ' THEN '长期' WHEN 'LZ' THEN '临时' ELSE a.HireType END "
        "AS HireType, a.BegDate, a.EndDate, a.HireMoney, a.HireTotal, f.BanCiName, a.CreateUser, "
        "a.CreateDateTime, "
        "a.MC_NM, a.shUser, a.shDate, a.Memo "
        "FROM SY_ChuWu a "
        "LEFT JOIN Bas_ChuWuGui g ON g.ChuWuGuiCode = a.ChuWuGuiCode "
        "LEFT JOIN Bas_ChuWuGuiType t ON t.ChuWuGuiTypeCode = g.ChuWuGuiTypeCode "
        "LEFT JOIN Sys_BanCi f ON f.BanCiCode = a.BanCiCode "
        "WHERE a.CardCode = :CardCode",
        " ORDER BY a.vouCode DESC");
}

QString trainingBuys() {
    // wUseNumber counts null totals as 0. For example, NumberTotal 10 with UseNumber null gives
    // 10, and a null NumberTotal with UseNumber 3 gives -3.
    return withDays(
        "SELECT a.vouCode, a.vouDate, f.pname AS Pname, a.Price, a.Number, a.MoneyTotal, "
        "a.GiveNumber, a.NumberTotal, a.UseNumber, "
        "COALESCE(a.NumberTotal, 0) - COALESCE(a.UseNumber, 0) AS wUseNumber, a.Memo, "
        "m.MemberName, m.CardYuE, ct.CardTypeName, c.SU_NM, e.SU_NM AS sh_Nm "
        "FROM SY_PrivateTeach a "
        "LEFT JOIN HY_Member m ON m.CardCode = a.CardCode "
        "LEFT JOIN HY_CardType ct ON ct.CardTypeCode = m.CardTypeCode "
        "LEFT JOIN Sys_user c ON c.SU_ID = a.CreateUser "
        "LEFT JOIN Sys_user e ON e.SU_ID = a.shUser "
        "LEFT JOIN HR_Personnel f ON f.pnl = a.pnl "
        "WHERE a.CardCode = :CardCode",
        " ORDER BY a.vouCode DESC");
}

QString pointExchanges() {
    return withDays("SELECT a.vouCode, a.vouDate, a.CreateDateTime, a.JiFenTotal, a.shUser, "
                    "a.shdate, a.Memo, b.SU_NM "
                    "FROM HY_PointRedemption a LEFT JOIN Sys_user b ON b.SU_ID = a.CreateUser "
                    "WHERE a.CardCode = :CardCode",
                    " ORDER BY a.vouCode DESC");
}

QString leaves() {
    // Filters on lvDate, not vouDate, so it cannot go through withDays. The half-open range is the
    // same.
    return QStringLiteral(
        "SELECT a.lvDate, a.lvBegDate, a.lvEndDate, a.CancelDate, a.shUser, a.shdate, "
        "a.CreateUser, a.CreateDateTime, a.Memo, b.SU_NM, c.SU_NM AS sh_Nm "
        "FROM HY_Cardleave a LEFT JOIN Sys_user b ON b.SU_ID = a.CreateUser "
        "LEFT JOIN Sys_user c ON c.SU_ID = a.shUser "
        "WHERE a.CardCode = :CardCode AND a.lvDate >= :BegDate AND a.lvDate < :EndDate "
        "ORDER BY a.CreateDateTime DESC");
}

QString billLines() {
    // Lines of one opening bill. Cancelled lines are left out, and the lines are in the order they
    // were entered.
    return QStringLiteral(
        "SELECT a.isGive, i.ItemName, u.UnitName, a.price, a.number, a.Discount, a.MoneyTotal, "
        "a.DiscountMemo, a.ChangDiCode, e.pname AS SaleName, a.CreateDateTime, a.Memo, "
        "f.pname AS PeiLName "
        "FROM SY_OrderDetail a "
        "LEFT JOIN Sp_ItemDetail i ON i.ItemCode = a.ItemCode "
        "LEFT JOIN Sp_Unit u ON u.UnitCode = a.UnitCode "
        "LEFT JOIN HR_Personnel e ON e.pnl = a.SalePnl "
        "LEFT JOIN HR_Personnel f ON f.pnl = a.PeiLPnl "
        "WHERE a.isCancel = 'n' AND a.vouCode = :vouCode ORDER BY a.CreateDateTime");
}

QString checkoutPayments() {
    return QStringLiteral(
        "SELECT t.CheckoutTypeName, a.CheckoutMoney, a.CardCode, m.MemberName, ct.CardTypeName "
        "FROM SY_CheckDetail a "
        "LEFT JOIN Sys_CheckoutType t ON t.CheckoutTypeCode = a.CheckoutTypeCode "
        "LEFT JOIN HY_Member m ON m.CardCode = a.CardCode "
        "LEFT JOIN HY_CardType ct ON ct.CardTypeCode = a.CardTypeCode "
        "WHERE a.vouCode = :vouCode");
}

QString billDeposits() {
    // The inner join keeps only lines whose deposit head exists. :vouCode is matched against the
    // head's opvouCode, so the caller binds the opening bill number here, not a checkout number.
    return QStringLiteral("SELECT t.CheckoutTypeName, a.CheckoutMoney "
                          "FROM SY_OrderDepositaDetail a "
                          "JOIN SY_OrderDeposita c ON c.vouCode = a.vouCode "
                          "LEFT JOIN Sys_CheckoutType t ON t.CheckoutTypeCode = a.CheckoutTypeCode "
                          "WHERE c.opvouCode = :vouCode");
}

QString exchangeLines() {
    // Gifts without an OrderID sort first. Ties, and the gifts without one, are then ordered by
    // ItemCode.
    return QStringLiteral(
        "SELECT a.ItemCode, b.ItemName, a.JiFen, a.number, a.JiFenTotal, b.OrderID "
        "FROM HY_PointRedemptionDetail a LEFT JOIN HY_Points b ON b.ItemCode = a.ItemCode "
        "WHERE a.vouCode = :vouCode ORDER BY b.OrderID NULLS FIRST, a.ItemCode");
}

} // namespace detailsql

// Worked out for each kind: '1' hides both strips and both column groups; '2' keeps all four and
// only changes the caption; '3' keeps the fee strip and fee columns and hides the count strip and
// count columns.
MemberKindShape memberKindShape(const QString& memberType) {
    MemberKindShape s;
    s.caption = QStringLiteral("储值卡会员");
    // Compared as text, so a value such as " 1" or "01" takes the default shape.
    if (memberType == QLatin1String("1")) {
        s.feeStrip = s.countStrip = s.feeColumns = s.countColumns = false;
    } else if (memberType == QLatin1String("2")) {
        s.caption = QStringLiteral("计次卡会员");
    } else if (memberType == QLatin1String("3")) {
        s.caption = QStringLiteral("时段卡会员");
        s.countStrip = false;
        s.countColumns = false;
    }
    return s;
}

} // namespace vadu::members
