/*
 * Builds the SQL of the bill-line view and opens datasets on it. lineViewBody ends in "AND " so
 * each builder appends its own condition on the bill and then kOrder. LineViewJoinedFields names
 * the columns the joins add, and OpenLineView picks one of the two queries depending on whether a
 * merge group number is given.
 */
#include "frontdesk/lines/LineView.h"

#include "framework/dataset/DataSet.h"

namespace vadu::frontdesk {

namespace {

// Everything of the view but its condition on the bill.
QString lineViewBody() {
    // The trailing "AND " is incomplete on its own; both builders append a condition right after
    // it.
    return QStringLiteral(
        "SELECT a.*, b.ItemName, u.UnitName, r.PriceRuleName, s.pname AS SaleName, "
        "p.pname AS PeiLName, c.ChangDiName, b.isGive AS isCanGive, b.isDiscount, b.isJiFen, "
        "b.isEditPrice, b.isHWF, b.isSaleTc, b.SaleTcRate, b.SaleTcMoney, b.isJRKC, "
        "b.WarningKC, b.isChangDi, b.isBinding, b.isPriceRule, b.PriceRuleCode, "
        "b.isSpecialPrice, b.isPeiL "
        "FROM SY_OrderDetail a "
        "LEFT JOIN Sp_ItemDetail b ON b.ItemCode = a.ItemCode "
        "LEFT JOIN Sp_Unit u ON u.UnitCode = a.UnitCode "
        "LEFT JOIN Sp_PriceRule r ON r.PriceRuleCode = b.PriceRuleCode "
        "LEFT JOIN HR_Personnel s ON s.pnl = a.SalePnl "
        "LEFT JOIN HR_Personnel p ON p.pnl = a.PeiLPnl "
        "LEFT JOIN Bas_ChangDi c ON c.ChangDiCode = a.ChangDiCode "
        "WHERE a.isCancel = 'n' AND ");
}

// Ordering time, then the line number so lines of one instant keep a stable order.
const char* const kOrder = " ORDER BY a.CreateDateTime, a.kvouCode";

} // namespace

QString BillLineViewSql() {
    // The caller binds :vouCode; OpenLineView binds it from the trimmed number.
    return lineViewBody() + QStringLiteral("a.vouCode = :vouCode") + QLatin1String(kOrder);
}

QString MergeGroupLineViewSql() {
    // The subquery leaves out cancelled bills of the group, and lines of all member bills come
    // mixed in ordering time.
    return lineViewBody() +
           QStringLiteral("a.vouCode IN (SELECT o.vouCode FROM SY_OpenOrder o WHERE "
                          "o.MergevouCode = :MergevouCode AND o.isCancel = 'n')") +
           QLatin1String(kOrder);
}

const QStringList& LineViewJoinedFields() {
    // The names match the aliases and plain column names in lineViewBody, in the same order; a
    // change to the select list needs the same change here. The list is built once on first use.
    static const QStringList fields{
        QStringLiteral("ItemName"),       QStringLiteral("UnitName"),
        QStringLiteral("PriceRuleName"),  QStringLiteral("SaleName"),
        QStringLiteral("PeiLName"),       QStringLiteral("ChangDiName"),
        QStringLiteral("isCanGive"),      QStringLiteral("isDiscount"),
        QStringLiteral("isJiFen"),        QStringLiteral("isEditPrice"),
        QStringLiteral("isHWF"),          QStringLiteral("isSaleTc"),
        QStringLiteral("SaleTcRate"),     QStringLiteral("SaleTcMoney"),
        QStringLiteral("isJRKC"),         QStringLiteral("WarningKC"),
        QStringLiteral("isChangDi"),      QStringLiteral("isBinding"),
        QStringLiteral("isPriceRule"),    QStringLiteral("PriceRuleCode"),
        QStringLiteral("isSpecialPrice"), QStringLiteral("isPeiL")};
    return fields;
}

void OpenLineView(framework::DataSet& lines, const QString& vouCode, const QString& mergevouCode) {
    // Closing and clearing the parameters before setSql keeps a value bound for the other query
    // (vouCode or MergevouCode) from lingering.
    lines.close();
    lines.clearParams();
    // A merge number that is blank or only spaces falls back to the single bill.
    if (!mergevouCode.trimmed().isEmpty()) {
        lines.setSql(MergeGroupLineViewSql());
        lines.setParam(QStringLiteral("MergevouCode"), mergevouCode.trimmed());
    } else {
        lines.setSql(BillLineViewSql());
        lines.setParam(QStringLiteral("vouCode"), vouCode.trimmed());
    }
    lines.setReadOnly(true);
    lines.open();
}

} // namespace vadu::frontdesk
