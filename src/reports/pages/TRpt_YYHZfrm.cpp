/*
 * Builds the business summary page over a checkout date range, which defaults to the month to
 * date. pro_YYShouRuHz fills MainData through runProcedure. The columns are CheckDate plus one
 * FieldN column per entry of kSummaryAmounts. The grid shows all of them except Field90, and the
 * footer counts the rows and sums every shown amount.
 */
#include "reports/pages/TRpt_YYHZfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "reports/procedures/ReportProcedures.h"

#include "framework/pickers/EntryDateEdit.h"

namespace vadu::reports {

namespace {

// Each number becomes the name of a FieldN column, for example 170 becomes Field170 captioned
// 结账金额. The numbers skip 50, so no Field50 is declared.
const std::vector<std::pair<int, const char*>> kSummaryAmounts{
    {10, "项目金额"}, {20, "赠送金额"}, {30, "项目折扣"}, {40, "服务费"},
    {60, "总金额"},   {70, "总额折扣"}, {80, "零头赠送"}, {90, "应收金额"},
    {100, "押金"},    {110, "现金"},    {120, "银行卡"},  {130, "信用卡"},
    {140, "充值卡"},  {150, "挂账"},    {160, "其他"},    {170, "结账金额"}};

} // namespace

TRpt_YYHZfrm::TRpt_YYHZfrm(QWidget* parent) : ReportPage(QStringLiteral("营业汇总报表"), parent) {
    setObjectName(QStringLiteral("TRpt_YYHZfrm"));
    addDatePair(QStringLiteral("结账日期"));
    setDefaultDates(DefaultDates::MonthToDate);
    MainData->setReportName(QStringLiteral("营业汇总报表"));
    std::vector<ReportColumn> columns{
        {QStringLiteral("CheckDate"), QStringLiteral("结账日期"), ReportColumn::DateTime}};
    QStringList shown{QStringLiteral("CheckDate")};
    for (const auto& [number, label] : kSummaryAmounts) {
        const QString field = QStringLiteral("Field%1").arg(number);
        columns.push_back({field, QString::fromUtf8(label), ReportColumn::Money});
        if (number != 90) // 应收金额 equals 结账金额 here and is not shown
            shown << field;
    }
    declareColumns(MainData, columns);
    grid = addGrid(MainData, shown);
    footer = new framework::GridFooter(grid);
    footer->addCount(QStringLiteral("CheckDate"), QStringLiteral("行数：###"));
    // mid(1) skips CheckDate, which already carries the row count, so the money sums cover the
    // fifteen amounts that are shown.
    for (const QString& field : shown.mid(1))
        footer->addMoneySum(field);
}

void TRpt_YYHZfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    runProcedure(MainData, [&] { return pro_YYShouRuHz(begin, end); });
}

} // namespace vadu::reports
