/*
 * Builds the cashier handover page from two data sets over one date, shift and user. MainData
 * holds the amounts of the day, read by pro_SYJB through runProcedure. qryDetail holds the money
 * per payment type, read through the SQL and binds that shiftPaymentsQuery builds. readQuery fills
 * MainData first and opens qryDetail only when that run succeeded; otherwise qryDetail is not
 * reopened.
 */
#include "reports/pages/TRpt_SYJBfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "reports/procedures/ReportProcedures.h"
#include "reports/procedures/ShiftPayments.h"

#include "framework/pickers/EntryDateEdit.h"

namespace vadu::reports {

namespace {

// Each number becomes a field name of the form FieldN with the paired label as its caption, so
// {10, "项目金额"} declares Field10 captioned 项目金额 as a money column. The list order is also the
// grid's column order.
const std::vector<std::pair<int, const char*>> kAmounts{
    {10, "项目金额"},  {20, "赠送金额"},      {30, "项目折扣"},   {40, "服务费"},
    {50, "总金额"},    {60, "总额折扣"},      {70, "抹零金额"},   {80, "应收金额"},
    {90, "收押金"},    {100, "已结押金"},     {110, "未结押金"},  {120, "储物柜租金"},
    {130, "私教购买"}, {140, "钱包充值金额"}, {150, "卡续费金额"}};

} // namespace

TRpt_SYJBfrm::TRpt_SYJBfrm(QWidget* parent) : ReportPage(QStringLiteral("收银交班报表"), parent) {
    setObjectName(QStringLiteral("TRpt_SYJBfrm"));
    addDate(QStringLiteral("日期"));
    edtJZBC = addCodePair(QStringLiteral("班次"), QStringLiteral("edtJZBC"), PickList::Shift);
    edtJZYH = addCodePair(QStringLiteral("用户"), QStringLiteral("edtJZYH"), PickList::User);

    MainData->setReportName(QStringLiteral("收银交班报表"));
    std::vector<ReportColumn> columns{
        {QStringLiteral("CheckDate"), QStringLiteral("日期"), ReportColumn::DateTime}};
    QStringList shown{QStringLiteral("CheckDate")};
    // The declared columns and the shown list are built in the same pass, so the grid shows the
    // date and then all fifteen amounts in list order.
    for (const auto& [number, label] : kAmounts) {
        columns.push_back(
            {QStringLiteral("Field%1").arg(number), QString::fromUtf8(label), ReportColumn::Money});
        shown << columns.back().field;
    }
    declareColumns(MainData, columns);
    grid = addGrid(MainData, shown, 300);

    qryDetail = new framework::DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setTag(1);
    qryDetail->setReadOnly(true);
    qryDetail->setReportName(QStringLiteral("结账方式"));
    declareColumns(qryDetail, {{QStringLiteral("CheckoutTypeCode"), QStringLiteral("结账方式编码")},
                               {QStringLiteral("CheckoutTypeName"), QStringLiteral("结账方式")},
                               {QStringLiteral("CheckOutMoney"), QStringLiteral("结账金额"),
                                ReportColumn::Money}});
    detailGrid =
        addGrid(qryDetail, {QStringLiteral("CheckoutTypeName"), QStringLiteral("CheckOutMoney")});
    setColumnWidths(detailGrid, {{QStringLiteral("CheckoutTypeName"), 200},
                                 {QStringLiteral("CheckOutMoney"), 120}});
    // Only CheckOutMoney is summed, which gives the total taken over all payment types.
    detailFooter = new framework::GridFooter(detailGrid);
    detailFooter->addSum(QStringLiteral("CheckOutMoney"));
}

void TRpt_SYJBfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate date = edtRptBegDate->date();
    const QString shift = edtJZBC.text();
    const QString user = edtJZYH.text();
    // The payment rows are read only when the takings came.
    if (!runProcedure(MainData, [&] { return pro_SYJB(date, shift, user); }))
        return;
    // The payment query gets the same date, shift and user as the procedure did, so both grids
    // cover the same checkouts.
    const BoundQuery payments = shiftPaymentsQuery(date, shift, user);
    openQuery(qryDetail, payments.sql, payments.binds);
}

} // namespace vadu::reports
