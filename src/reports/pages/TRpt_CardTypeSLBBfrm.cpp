/*
 * Builds the card type three-rate report page: a date pair, a card type code pair and a member
 * kind group on the query panel, then the declared columns of MainData, a grid and its footer.
 * readQuery reads the dates and the filter and fills MainData from pro_CardTypeSanLv through
 * runProcedure.
 */
#include "reports/pages/TRpt_CardTypeSLBBfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "reports/pages/MemberFilterPanel.h"

#include "framework/pickers/EntryDateEdit.h"

namespace vadu::reports {

TRpt_CardTypeSLBBfrm::TRpt_CardTypeSLBBfrm(QWidget* parent)
    : ReportPage(QStringLiteral("卡类型三率报表"), parent) {
    setObjectName(QStringLiteral("TRpt_CardTypeSLBBfrm"));
    addDatePair(QStringLiteral("日期"));
    edtCardType =
        addCodePair(QStringLiteral("卡类型"), QStringLiteral("edtCardType"), PickList::CardType);
    grpMemType = addMemTypeGroup();
    MainData->setReportName(QStringLiteral("卡类型三率报表"));
    // OrderID and CardTypeCode are declared but left out of the grid below; the three rates use
    // the Rate kind, the counts Integer.
    declareColumns(
        MainData, {{QStringLiteral("OrderID"), QStringLiteral("排序"), ReportColumn::Integer},
                   {QStringLiteral("CardTypeCode"), QStringLiteral("卡类型编码")},
                   {QStringLiteral("CardTypeName"), QStringLiteral("卡类型名称")},
                   {QStringLiteral("qcNumber"), QStringLiteral("期初会员"), ReportColumn::Integer},
                   {QStringLiteral("addNumber"), QStringLiteral("新增会员"), ReportColumn::Integer},
                   {QStringLiteral("qmNumber"), QStringLiteral("期末会员"), ReportColumn::Integer},
                   {QStringLiteral("xkNumber"), QStringLiteral("续卡会员"), ReportColumn::Integer},
                   {QStringLiteral("xkRate"), QStringLiteral("续卡率"), ReportColumn::Rate},
                   {QStringLiteral("xmNumber"), QStringLiteral("休眠会员"), ReportColumn::Integer},
                   {QStringLiteral("xmRate"), QStringLiteral("休眠率"), ReportColumn::Rate},
                   {QStringLiteral("lsNumber"), QStringLiteral("流失会员"), ReportColumn::Integer},
                   {QStringLiteral("lsRate"), QStringLiteral("流失率"), ReportColumn::Rate}});
    grid = addGrid(MainData, {QStringLiteral("CardTypeName"), QStringLiteral("qcNumber"),
                              QStringLiteral("addNumber"), QStringLiteral("qmNumber"),
                              QStringLiteral("xkNumber"), QStringLiteral("xkRate"),
                              QStringLiteral("xmNumber"), QStringLiteral("xmRate"),
                              QStringLiteral("lsNumber"), QStringLiteral("lsRate")});
    // The footer counts card types under the name column and sums the six member counts.
    footer = new framework::GridFooter(grid);
    footer->addCount(QStringLiteral("CardTypeName"));
    // The counts add up; the rates of the types do not.
    for (const QString& field :
         {QStringLiteral("qcNumber"), QStringLiteral("addNumber"), QStringLiteral("qmNumber"),
          QStringLiteral("xkNumber"), QStringLiteral("xmNumber"), QStringLiteral("lsNumber")})
        footer->addSum(field, QStringLiteral("###.##"));
}

// The base readQuery runs first; then the dates and the filter are read into locals, which the
// lambda captures by reference.
void TRpt_CardTypeSLBBfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    const QDate begin = edtRptBegDate->date();
    const QDate end = edtRptEndDate->date();
    // Only the member kind group and the card type code feed this filter; the first two arguments
    // are passed as null.
    const MemberFilter filter = memberFilterOf(nullptr, nullptr, grpMemType, &edtCardType);
    runProcedure(
        MainData, [&] { return pro_CardTypeSanLv(begin, end, filter); }, ProcedureRun::Aside);
}

} // namespace vadu::reports
