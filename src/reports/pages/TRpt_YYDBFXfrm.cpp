/*
 * Builds the net takings comparison per day from a checkout date range, which defaults to the
 * month to date. The grid has no declared columns. runDayColumns fills it from pro_YYDuiBiFx with
 * an ItemName column 90 wide and one ItemMoney column for each day.
 */
#include "reports/pages/TRpt_YYDBFXfrm.h"

#include "framework/dataset/DataGrid.h"
#include "reports/procedures/ReportProcedures.h"

#include "framework/pickers/EntryDateEdit.h"

namespace vadu::reports {

TRpt_YYDBFXfrm::TRpt_YYDBFXfrm(QWidget* parent)
    : ReportPage(QStringLiteral("营业对比分析"), parent) {
    setObjectName(QStringLiteral("TRpt_YYDBFXfrm"));
    addDatePair(QStringLiteral("结账日期"));
    setDefaultDates(DefaultDates::MonthToDate);
    MainData->setReportName(QStringLiteral("营业对比分析"));
    grid = addGrid(MainData, {});
    // Sorting is off, so the rows keep the order the procedure returns.
    grid->setSortingEnabled(false);
}

void TRpt_YYDBFXfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    runDayColumns(grid, begin, end, {{QStringLiteral("ItemName"), QStringLiteral("项目"), 90}},
                  QStringLiteral("ItemMoney"), {}, [&] { return pro_YYDuiBiFx(begin, end); });
}

} // namespace vadu::reports
