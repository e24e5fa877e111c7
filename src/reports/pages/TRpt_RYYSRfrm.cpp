/*
 * Builds the takings-per-item page from a checkout date range, an optional checkout shift and an
 * optional checkout user, with one grid over MainData. readQuery passes the chosen range, shift
 * and user to pro_YYRiShouRu and lets runProcedure fill MainData with its rows.
 */
#include "reports/pages/TRpt_RYYSRfrm.h"

#include "framework/dataset/DataGrid.h"
#include "reports/procedures/ReportProcedures.h"

#include "framework/pickers/EntryDateEdit.h"

namespace vadu::reports {

TRpt_RYYSRfrm::TRpt_RYYSRfrm(QWidget* parent) : ReportPage(QStringLiteral("营业收入报表"), parent) {
    setObjectName(QStringLiteral("TRpt_RYYSRfrm"));
    addDatePair(QStringLiteral("结账日期"));
    edtJZBC = addCodePair(QStringLiteral("结账班次"), QStringLiteral("edtJZBC"), PickList::Shift);
    edtJZYH = addCodePair(QStringLiteral("结账用户"), QStringLiteral("edtJZYH"), PickList::User);
    MainData->setReportName(QStringLiteral("营业收入报表"));
    // OrderID and ItemCode are declared so that the rows carry them, but the grid below shows only
    // the item name and its amount.
    declareColumns(MainData,
                   {{QStringLiteral("OrderID"), QStringLiteral("排序号"), ReportColumn::Integer},
                    {QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                    {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                    {QStringLiteral("ItemMoney"), QStringLiteral("金额"), ReportColumn::Money}});
    grid = addGrid(MainData, {QStringLiteral("ItemName"), QStringLiteral("ItemMoney")});
    setColumnWidths(grid, {{QStringLiteral("ItemName"), 300}, {QStringLiteral("ItemMoney"), 120}});
}

void TRpt_RYYSRfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    // The shift and user are passed on as their texts, whether or not the user filled them in.
    const QString shift = edtJZBC.text();
    const QString user = edtJZYH.text();
    runProcedure(MainData, [&] { return pro_YYRiShouRu(begin, end, shift, user); });
}

} // namespace vadu::reports
