/*
 * Builds the item sales detail page directly in SQL. The query takes the lines of SY_OrderDetail
 * that are not cancelled, joins the item, item type, unit, open bill and the bill card's member,
 * and groups them per item and unit. readQuery gathers the criteria in a ReportConditions, inserts
 * its text between the select and the GROUP BY tail, and opens MainData with its binds. The three
 * optional date ranges filter on the line's creation time, the bill's business date and the line's
 * checkout time. The footer counts the rows and sums the five money columns.
 */
#include "reports/pages/TRpt_XmXsMxfrm.h"

#include "db/Dialect.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/ReportConditions.h"

#include <QLineEdit>

namespace vadu::reports {

namespace {

// The member of the bill's card (f) filters by name, kind and card type: columns of the member
// table itself, joined instead of the member view, which SQLite would build in full for every
// member at each run.
const char* const kItemSalesSelect =
    "SELECT a.ItemCode, b.ItemName, b.ItemTypeCode, c.ItemTypeName, a.UnitCode, d.UnitName, "
    "SUM(a.number) AS number, %1 AS ItemMoney, %2 AS GiveMoney, %3 AS zkMoney, %4 AS "
    "PriceMoney, %5 AS MoneyTotal "
    "FROM SY_OrderDetail a LEFT JOIN Sp_ItemDetail b ON b.ItemCode = a.ItemCode LEFT JOIN "
    "Sp_ItemType c ON c.ItemTypeCode = b.ItemTypeCode LEFT JOIN Sp_Unit d ON d.UnitCode = "
    "a.UnitCode LEFT JOIN SY_OpenOrder e ON e.vouCode = a.vouCode LEFT JOIN HY_Member f ON "
    "f.CardCode = e.CardCode WHERE COALESCE(a.isCancel, 'n') = 'n'";

// The amounts of the lines, each in the cents it was charged, and their sums in cents: the
// cells, the footer and an export add up alike.
QString itemSalesSelect() {
    // Wraps a line expression twice, so a.Itemprice * a.number becomes
    // centsOf(SUM(centsOf(a.Itemprice * a.number))): the cents of each line first, then the cents
    // of their sum.
    auto lineSum = [](const char* line) {
        return db::centsOf(QStringLiteral("SUM(%1)").arg(db::centsOf(QString::fromLatin1(line))));
    };
    // The five arguments fill %1 to %5 in order: ItemMoney, GiveMoney, zkMoney, PriceMoney and
    // MoneyTotal. As a worked case, a line of 2 at a list price of 30, charged 25 and with a
    // Discount of 0.8, gives ItemMoney 60, zkMoney 30*2*(1-0.8) = 12 and PriceMoney (30-25)*2 =
    // 10. MoneyTotal sums the stored line totals, so only its sum goes through centsOf.
    return QString::fromLatin1(kItemSalesSelect)
        .arg(lineSum("a.Itemprice * a.number"), lineSum("a.GiveNum * a.Itemprice"),
             lineSum("a.Itemprice * a.number * (1 - a.Discount)"),
             lineSum("(a.Itemprice - a.price) * a.number"),
             db::centsOf(QStringLiteral("SUM(a.MoneyTotal)")));
}

// The GROUP BY names every column of the select that is not summed. NULLS FIRST puts items without
// a type code at the top, including lines whose item has no row in Sp_ItemDetail because of the
// LEFT JOIN.
const char* const kTail = " GROUP BY a.ItemCode, b.ItemName, b.ItemTypeCode, c.ItemTypeName, "
                          "a.UnitCode, d.UnitName ORDER BY b.ItemTypeCode NULLS FIRST, a.ItemCode";

} // namespace

TRpt_XmXsMxfrm::TRpt_XmXsMxfrm(QWidget* parent)
    : ReportPage(QStringLiteral("项目销售明细"), parent) {
    setObjectName(QStringLiteral("TRpt_XmXsMxfrm"));
    // Each call returns the begin and end editors of a range, and std::tie assigns both to their
    // members.
    std::tie(edtOneBegDate, edtOneEndDate) =
        addOptionalDatePair(QStringLiteral("下单日期"), QStringLiteral("edtOneBegDate"),
                            QStringLiteral("edtOneEndDate"), true);
    std::tie(edtTwoBegDate, edtTwoEndDate) =
        addOptionalDatePair(QStringLiteral("营业日期"), QStringLiteral("edtTwoBegDate"),
                            QStringLiteral("edtTwoEndDate"));
    std::tie(edtThreeBegDate, edtThreeEndDate) =
        addOptionalDatePair(QStringLiteral("结账日期"), QStringLiteral("edtThreeBegDate"),
                            QStringLiteral("edtThreeEndDate"));
    edtMemberCode = addEdit(QStringLiteral("会员卡号"), QStringLiteral("edtMemberCode"));
    edtMemberName = addEdit(QStringLiteral("会员姓名"), QStringLiteral("edtMemberName"));
    edtKDDH = addEdit(QStringLiteral("开单单号"), QStringLiteral("edtKDDH"));
    edtCZSB = addEdit(QStringLiteral("操作设备"), QStringLiteral("edtCZSB"));
    grpMemType = addMemTypeGroup();
    edtDJYH = addCodePair(QStringLiteral("下单用户"), QStringLiteral("edtDJYH"), PickList::User);
    edtXSY = addCodePair(QStringLiteral("销售员"), QStringLiteral("edtXSY"), PickList::Salesperson);
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    edtItem = addItemPair(QStringLiteral("项目名称"));
    edtSPH = addCodePair(QStringLiteral("手牌号"), QStringLiteral("edtSPH"), PickList::Wristband);

    MainData->setReportName(QStringLiteral("项目销售明细"));
    using C = ReportColumn;
    declareColumns(MainData,
                   {{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                    {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                    {QStringLiteral("ItemTypeCode"), QStringLiteral("项目类型编码")},
                    {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型名称")},
                    {QStringLiteral("UnitCode"), QStringLiteral("单位编码")},
                    {QStringLiteral("UnitName"), QStringLiteral("单位")},
                    {QStringLiteral("number"), QStringLiteral("数量"), C::Number},
                    {QStringLiteral("ItemMoney"), QStringLiteral("项目金额"), C::Money},
                    {QStringLiteral("GiveMoney"), QStringLiteral("赠送金额"), C::Money},
                    {QStringLiteral("zkMoney"), QStringLiteral("折扣金额"), C::Money},
                    {QStringLiteral("PriceMoney"), QStringLiteral("改价金额"), C::Money},
                    {QStringLiteral("MoneyTotal"), QStringLiteral("应收金额"), C::Money}});
    grid = addGrid(MainData, {QStringLiteral("ItemTypeName"), QStringLiteral("ItemName"),
                              QStringLiteral("UnitName"), QStringLiteral("number"),
                              QStringLiteral("ItemMoney"), QStringLiteral("GiveMoney"),
                              QStringLiteral("zkMoney"), QStringLiteral("PriceMoney"),
                              QStringLiteral("MoneyTotal")});
    footer = new framework::GridFooter(grid);
    footer->addCount(QStringLiteral("ItemTypeName"));
    footer->addMoneySum(QStringLiteral("ItemMoney"));
    footer->addMoneySum(QStringLiteral("GiveMoney"));
    footer->addMoneySum(QStringLiteral("zkMoney"));
    footer->addMoneySum(QStringLiteral("PriceMoney"));
    footer->addMoneySum(QStringLiteral("MoneyTotal"));
}

void TRpt_XmXsMxfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    // Member name, bill number and device match by prefix, and the codes match exactly. When a
    // condition on f is used, lines of bills with no member drop out, because the LEFT JOIN leaves
    // f's columns null for them.
    ReportConditions c;
    c.dateFrom(QStringLiteral("a.CreateDateTime"), edtOneBegDate->value())
        .dateTo(QStringLiteral("a.CreateDateTime"), edtOneEndDate->value())
        .dateFrom(QStringLiteral("e.vouDate"), edtTwoBegDate->value())
        .dateTo(QStringLiteral("e.vouDate"), edtTwoEndDate->value())
        .dateFrom(QStringLiteral("a.CheckOutDateTime"), edtThreeBegDate->value())
        .dateTo(QStringLiteral("a.CheckOutDateTime"), edtThreeEndDate->value())
        .exact(QStringLiteral("e.CardCode"), edtMemberCode->text())
        .prefix(QStringLiteral("f.MemberName"), edtMemberName->text())
        .prefix(QStringLiteral("a.vouCode"), edtKDDH->text())
        .prefix(QStringLiteral("a.MC_NM"), edtCZSB->text())
        .memberType(QStringLiteral("f.MemberType"), grpMemType->itemIndex())
        .exact(QStringLiteral("a.CreateUser"), edtDJYH.text())
        .exact(QStringLiteral("a.SalePnl"), edtXSY.text())
        .exact(QStringLiteral("f.CardTypeCode"), edtCardType.text())
        .exact(QStringLiteral("a.ItemCode"), edtItem.text())
        .exact(QStringLiteral("e.ShouPaiCode"), edtSPH.text());
    // The condition text is placed after the select's own WHERE on isCancel and before kTail, so
    // the conditions take part in the grouping. c.binds() supplies the values that its
    // placeholders name.
    openQuery(MainData, itemSalesSelect() + c.text() + QString::fromLatin1(kTail), c.binds());
}

} // namespace vadu::reports
