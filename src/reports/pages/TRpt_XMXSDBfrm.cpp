/*
 * Builds the item sales comparison page from a checkout date range, which defaults to the month to
 * date, and a radio group that chooses quantity, amount or amount after discount. readQuery hands
 * the range and the chosen index to pro_XMXSDuiBiFx through runDayColumns. runDayColumns lays out
 * the grid with an ItemName column 90 wide plus the ItemMoney day columns, and fills the footer.
 */
#include "reports/pages/TRpt_XMXSDBfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "reports/procedures/ReportProcedures.h"

#include "framework/pickers/EntryDateEdit.h"

namespace vadu::reports {

TRpt_XMXSDBfrm::TRpt_XMXSDBfrm(QWidget* parent)
    : ReportPage(QStringLiteral("项目销售对比"), parent) {
    setObjectName(QStringLiteral("TRpt_XMXSDBfrm"));
    addDatePair(QStringLiteral("结账日期"));
    grpType = addRadioGroup(
        QStringLiteral("统计方式"), QStringLiteral("grpType"),
        {QStringLiteral("按项目数量"), QStringLiteral("按项目金额"), QStringLiteral("按折后金额")});
    setDefaultDates(DefaultDates::MonthToDate);
    // The templates of this page read its rows under the business summary's name.
    MainData->setReportName(QStringLiteral("营业汇总报表"));
    grid = addGrid(MainData, {});
    // Sorting is off, so the rows keep the order the procedure returns.
    grid->setSortingEnabled(false);
    footer = new framework::GridFooter(grid);
}

void TRpt_XMXSDBfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    // The chosen radio index is sent to the procedure as text, following the order of the three
    // radio items.
    const QString measure = QString::number(grpType->itemIndex());
    runDayColumns(
        grid, begin, end, {{QStringLiteral("ItemName"), QStringLiteral("项目"), 90}},
        QStringLiteral("ItemMoney"), {}, [&] { return pro_XMXSDuiBiFx(begin, end, measure); },
        footer);
}

} // namespace vadu::reports
