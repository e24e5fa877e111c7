/*
 * Sets up the trial-balance page's date range and a fixed grid over MainData, whose declared rows
 * pair a debit entry with a credit entry. Each query fills MainData from a procedure. The grid
 * shows only the names and amounts; the IDs and item codes remain declared in the dataset but are
 * not displayed.
 */
#include "reports/pages/TRpt_CWSSPHfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "reports/procedures/ReportProcedures.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QHeaderView>

namespace vadu::reports {

TRpt_CWSSPHfrm::TRpt_CWSSPHfrm(QWidget* parent)
    : ReportPage(QStringLiteral("财务试算平衡"), parent) {
    setObjectName(QStringLiteral("TRpt_CWSSPHfrm"));
    addDatePair(QStringLiteral("结账日期"));
    // The range starts preset, so a first run already has both bounds without user input.
    setDefaultDates(DefaultDates::MonthToDate);
    MainData->setReportName(QStringLiteral("财务试算平衡"));
    declareColumns(
        MainData,
        {{QStringLiteral("ID"), QStringLiteral("借方序号"), ReportColumn::Integer},
         {QStringLiteral("ItemCode"), QStringLiteral("借方项目编码")},
         {QStringLiteral("ItemName"), QStringLiteral("借方项目")},
         {QStringLiteral("ItemMoney"), QStringLiteral("借方金额"), ReportColumn::Money},
         {QStringLiteral("DF_ID"), QStringLiteral("贷方序号"), ReportColumn::Integer},
         {QStringLiteral("DF_ItemCode"), QStringLiteral("贷方项目编码")},
         {QStringLiteral("DF_ItemName"), QStringLiteral("贷方项目")},
         {QStringLiteral("DF_ItemMoney"), QStringLiteral("贷方金额"), ReportColumn::Money}});
    grid = addGrid(MainData, {QStringLiteral("ItemName"), QStringLiteral("ItemMoney"),
                              QStringLiteral("DF_ItemName"), QStringLiteral("DF_ItemMoney")});
    // The rows stay in the order of the entries.
    grid->setSortingEnabled(false);
    // Sections are locked in place so the debit pair stays left of the credit pair, matching the
    // widths set below.
    grid->horizontalHeader()->setSectionsMovable(false);
    setColumnWidths(grid, {{QStringLiteral("ItemName"), 300},
                           {QStringLiteral("ItemMoney"), 100},
                           {QStringLiteral("DF_ItemName"), 300},
                           {QStringLiteral("DF_ItemMoney"), 100}});
    footer = new framework::GridFooter(grid);
    footer->addMoneySum(QStringLiteral("ItemMoney"));
    footer->addMoneySum(QStringLiteral("DF_ItemMoney"));
}

void TRpt_CWSSPHfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    // The base readQuery runs first, and the dates are read after it. The lambda captures them by
    // reference, and runProcedure invokes it while they are still in scope.
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    runProcedure(MainData, [&] { return Pro_CWSSPH(begin, end); });
}

} // namespace vadu::reports
