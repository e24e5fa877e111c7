/*
 * Sums the recharge rows (bill_no 'CZ') of the card ledger per ledger day, oldest day first. The
 * constructor lays out the query fields, declares the day column and five money columns, and gives
 * the footer a money sum for each amount. readQuery builds ReportConditions from the fields,
 * appends them to the fixed select and groups the result by vouDate.
 */
#include "reports/pages/TRpt_MemberDayCzfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/pages/LedgerDayRange.h"

#include <QLineEdit>

namespace vadu::reports {

namespace {

// Each amount is taken as 0 when NULL before summing. ScMoney is the charged amount minus the
// gift, and ScTotalMoney adds the fee. For example, one day with rows AddMoney 500 / ZsMoney 100 /
// AddShipFree 50 and AddMoney 200 / ZsMoney NULL / AddShipFree NULL gives AddMoney 700, ZsMoney
// 100, ScMoney 600, AddShipFree 50 and ScTotalMoney 650. HY_Member is joined only for the
// member-name condition; no b column is selected.
const char* const kMemberDaySelect =
    "SELECT a.vouDate, SUM(COALESCE(a.AddMoney, 0)) AS AddMoney, SUM(COALESCE(a.ZsMoney, 0)) "
    "AS ZsMoney, SUM(COALESCE(a.AddMoney, 0) - COALESCE(a.ZsMoney, 0)) AS ScMoney, "
    "SUM(COALESCE(a.AddShipFree, 0)) AS AddShipFree, SUM(COALESCE(a.AddMoney, 0) - "
    "COALESCE(a.ZsMoney, 0) + COALESCE(a.AddShipFree, 0)) AS ScTotalMoney FROM HY_Cardio a LEFT "
    "JOIN HY_Member b ON b.CardCode = a.CardCode WHERE a.bill_no = 'CZ'";

} // namespace

TRpt_MemberDayCzfrm::TRpt_MemberDayCzfrm(QWidget* parent)
    : ReportPage(QStringLiteral("充值收入汇总"), parent) {
    setObjectName(QStringLiteral("TRpt_MemberDayCzfrm"));
    std::tie(edtBegin, edtEnd) =
        addOptionalDatePair(QStringLiteral("充值日期"), QStringLiteral("edtRptBegDate"),
                            QStringLiteral("edtRptEndDate"), true);
    edtMemberCode = addEdit(QStringLiteral("会员卡号"), QStringLiteral("edtMemberCode"));
    edtMemberName = addEdit(QStringLiteral("会员姓名"), QStringLiteral("edtMemberName"));
    grpMemType = addMemTypeGroup();
    edtDJYH = addCodePair(QStringLiteral("操作用户"), QStringLiteral("edtDJYH"), PickList::User);
    edtXSY = addCodePair(QStringLiteral("销售员"), QStringLiteral("edtXSY"), PickList::Salesperson);
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    MainData->setReportName(QStringLiteral("充值收入汇总"));
    declareColumns(
        MainData,
        {{QStringLiteral("vouDate"), QStringLiteral("充值日期"), ReportColumn::DateTime},
         {QStringLiteral("AddMoney"), QStringLiteral("充值金额"), ReportColumn::Money},
         {QStringLiteral("ZsMoney"), QStringLiteral("赠送金额"), ReportColumn::Money},
         {QStringLiteral("ScMoney"), QStringLiteral("实收金额"), ReportColumn::Money},
         {QStringLiteral("AddShipFree"), QStringLiteral("续费金额"), ReportColumn::Money},
         {QStringLiteral("ScTotalMoney"), QStringLiteral("累计实收"), ReportColumn::Money}});
    // One list drives both the grid columns after vouDate and the footer sums, so an amount added
    // here gets both.
    const QStringList amounts{QStringLiteral("AddMoney"), QStringLiteral("ZsMoney"),
                              QStringLiteral("ScMoney"), QStringLiteral("AddShipFree"),
                              QStringLiteral("ScTotalMoney")};
    grid = addGrid(MainData, QStringList{QStringLiteral("vouDate")} + amounts);
    footer = new framework::GridFooter(grid);
    for (const QString& f : amounts)
        footer->addMoneySum(f);
}

void TRpt_MemberDayCzfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    ReportConditions c;
    // Day bounds on a.vouDate come from the optional date pair.
    ledgerDays(c, QStringLiteral("a.vouDate"), edtBegin, edtEnd);
    c.exact(QStringLiteral("a.CardCode"), edtMemberCode->text())
        .prefix(QStringLiteral("b.MemberName"), edtMemberName->text())
        .memberType(QStringLiteral("a.MemberType"), grpMemType->itemIndex())
        .exact(QStringLiteral("a.CreateUser"), edtDJYH.text())
        .exact(QStringLiteral("a.SalePnl"), edtXSY.text())
        .exact(QStringLiteral("a.CardTypeCode"), edtCardType.text());
    // The conditions follow the fixed "WHERE a.bill_no = 'CZ'", so they can only narrow the
    // recharge rows. GROUP BY comes after them, and the grouping needs the select list to hold
    // only vouDate and sums.
    openQuery(MainData,
              QString::fromLatin1(kMemberDaySelect) + c.text() +
                  QStringLiteral(" GROUP BY a.vouDate ORDER BY a.vouDate"),
              c.binds());
}

} // namespace vadu::reports
