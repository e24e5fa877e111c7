/*
 * Builds the business decision analysis page for a single checkout date. pro_YYJCFX fills MainData
 * with one row per item. The grid shows the item name, the day, month and year amounts of this
 * year, the same three for the year before, and the growth rate. A BandedHeader groups the amount
 * columns under 本年度 and 上年度, with unlabelled bands over the name and the rate.
 */
#include "reports/pages/TRpt_YYJCFXfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/BandedHeader.h"
#include "reports/procedures/ReportProcedures.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QHeaderView>

namespace vadu::reports {

TRpt_YYJCFXfrm::TRpt_YYJCFXfrm(QWidget* parent)
    : ReportPage(QStringLiteral("营业决策分析"), parent) {
    setObjectName(QStringLiteral("TRpt_YYJCFXfrm"));
    addDate(QStringLiteral("结账日期"));
    MainData->setReportName(QStringLiteral("营业决策分析"));
    declareColumns(
        MainData,
        {{QStringLiteral("OrderID"), QStringLiteral("排序号"), ReportColumn::Integer},
         {QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
         {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
         {QStringLiteral("ItemMoney"), QStringLiteral("本日累计"), ReportColumn::Money},
         {QStringLiteral("MonthItemMoney"), QStringLiteral("本月累计"), ReportColumn::Money},
         {QStringLiteral("YearItemMoney"), QStringLiteral("本年累计"), ReportColumn::Money},
         {QStringLiteral("LastItemMoney"), QStringLiteral("日同期"), ReportColumn::Money},
         {QStringLiteral("LastMonthItemMoney"), QStringLiteral("月同期"), ReportColumn::Money},
         {QStringLiteral("LastYearItemMoney"), QStringLiteral("年同期"), ReportColumn::Money},
         {QStringLiteral("YearGrowthRate"), QStringLiteral("年增长率")}});
    // The thisYear and lastYear lists feed the grid's column list, the widths and the bands.
    // Editing one of these lists therefore moves the columns, their widths and their band
    // together.
    const QStringList thisYear{QStringLiteral("ItemMoney"), QStringLiteral("MonthItemMoney"),
                               QStringLiteral("YearItemMoney")};
    const QStringList lastYear{QStringLiteral("LastItemMoney"),
                               QStringLiteral("LastMonthItemMoney"),
                               QStringLiteral("LastYearItemMoney")};
    grid = addGrid(MainData, QStringList{QStringLiteral("ItemName")} + thisYear + lastYear +
                                 QStringList{QStringLiteral("YearGrowthRate")});
    // Sorting is off so the rows keep the procedure's order, and sections cannot be moved, so no
    // column can be dragged out from under the band that spans it.
    grid->setSortingEnabled(false);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The item name is 300 wide and the growth rate 100; the loop below adds each of the six
    // amount columns at 100.
    std::vector<std::pair<QString, int>> widths{{QStringLiteral("ItemName"), 300},
                                                {QStringLiteral("YearGrowthRate"), 100}};
    for (const QString& f : thisYear + lastYear)
        widths.emplace_back(f, 100);
    setColumnWidths(grid, widths);
    bands = new framework::BandedHeader(grid, {{QString(), {QStringLiteral("ItemName")}},
                                               {QStringLiteral("本年度"), thisYear},
                                               {QStringLiteral("上年度"), lastYear},
                                               {QString(), {QStringLiteral("YearGrowthRate")}}});
}

void TRpt_YYJCFXfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate date = edtRptBegDate->date();
    runProcedure(MainData, [&] { return pro_YYJCFX(date); });
}

} // namespace vadu::reports
