/*
 * Builds the deposit income page as a master grid with a detail grid below it. readQuery turns the
 * criteria into conditions and reopens MainData with the deposits of SY_OrderDeposita, each with
 * the wristband of its bill from SY_OpenOrder. setFollowers ties MainDataAfterScroll to MainData,
 * and that method reopens qryDetail with the payment lines of the current deposit. The upper
 * footer counts the deposits and sums their amounts, and the lower footer sums the payment lines.
 */
#include "reports/pages/TRpt_YaJinSRfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/ReportConditions.h"

#include <QLineEdit>

namespace vadu::reports {

TRpt_YaJinSRfrm::TRpt_YaJinSRfrm(QWidget* parent)
    : ReportPage(QStringLiteral("押金收入明细"), parent) {
    setObjectName(QStringLiteral("TRpt_YaJinSRfrm"));
    std::tie(edtRptBeg, edtRptEnd) =
        addOptionalDatePair(QStringLiteral("单据日期"), QStringLiteral("edtRptBegDate"),
                            QStringLiteral("edtRptEndDate"), true);
    std::tie(edtTwoBegDate, edtTwoEndDate) =
        addOptionalDatePair(QStringLiteral("结账日期"), QStringLiteral("edtTwoBegDate"),
                            QStringLiteral("edtTwoEndDate"));
    edtYJDH = addEdit(QStringLiteral("押金单号"), QStringLiteral("edtYJDH"));
    edtKDDH = addEdit(QStringLiteral("开单单号"), QStringLiteral("edtKDDH"));
    edtBanCi =
        addCodePair(QStringLiteral("收押金班次"), QStringLiteral("edtBanCi"), PickList::Shift);
    edtYH = addCodePair(QStringLiteral("收押金用户"), QStringLiteral("edtYH"), PickList::User);

    MainData->setReportName(QStringLiteral("押金收入明细"));
    declareColumns(
        MainData,
        {{QStringLiteral("vouCode"), QStringLiteral("押金单号")},
         {QStringLiteral("opvouCode"), QStringLiteral("开单单号")},
         {QStringLiteral("ShouPaiCode"), QStringLiteral("手牌号")},
         {QStringLiteral("vouDate"), QStringLiteral("日期"), ReportColumn::DateTime},
         {QStringLiteral("CheckoutMoney"), QStringLiteral("押金金额"), ReportColumn::Money},
         {QStringLiteral("CreateUser"), QStringLiteral("操作用户")},
         {QStringLiteral("CreateDateTime"), QStringLiteral("操作时间"), ReportColumn::DateTime},
         {QStringLiteral("Memo"), QStringLiteral("备注")}});
    grid = addGrid(MainData, {QStringLiteral("vouCode"), QStringLiteral("opvouCode"),
                              QStringLiteral("ShouPaiCode"), QStringLiteral("vouDate"),
                              QStringLiteral("CheckoutMoney"), QStringLiteral("CreateUser"),
                              QStringLiteral("CreateDateTime"), QStringLiteral("Memo")});
    footer = new framework::GridFooter(grid);
    footer->addCount(QStringLiteral("vouCode"));
    footer->addMoneySum(QStringLiteral("CheckoutMoney"));

    qryDetail = new framework::DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setTag(1);
    qryDetail->setReadOnly(true);
    qryDetail->setReportName(QStringLiteral("押金付款方式"));
    declareColumns(qryDetail, {{QStringLiteral("CheckoutTypeCode"), QStringLiteral("结账方式编码")},
                               {QStringLiteral("CheckoutTypeName"), QStringLiteral("结账方式")},
                               {QStringLiteral("CheckOutMoney"), QStringLiteral("押金金额"),
                                ReportColumn::Money}});
    detailGrid = addGrid(
        qryDetail, {QStringLiteral("CheckoutTypeName"), QStringLiteral("CheckOutMoney")}, 160);
    setColumnWidths(detailGrid, {{QStringLiteral("CheckoutTypeName"), 200},
                                 {QStringLiteral("CheckOutMoney"), 120}});
    detailFooter = new framework::GridFooter(detailGrid);
    detailFooter->addSum(QStringLiteral("CheckOutMoney"));
    // The callback opens qryDetail, so it is registered only after qryDetail, its grid and its
    // footer exist.
    setFollowers(MainData, [this] { MainDataAfterScroll(); });
}

void TRpt_YaJinSRfrm::readQuery(const TakenCriteria& criteria) {
    ReportPage::readQuery(criteria);
    ReportConditions c;
    // Every condition names a column of the deposit table a, so SY_OpenOrder is joined only to
    // supply the wristband number.
    c.dateFrom(QStringLiteral("a.vouDate"), edtRptBeg->value())
        .dateTo(QStringLiteral("a.vouDate"), edtRptEnd->value())
        .dateFrom(QStringLiteral("a.CheckOutDateTime"), edtTwoBegDate->value())
        .dateTo(QStringLiteral("a.CheckOutDateTime"), edtTwoEndDate->value())
        .prefix(QStringLiteral("a.vouCode"), edtYJDH->text())
        .prefix(QStringLiteral("a.opvouCode"), edtKDDH->text())
        .exact(QStringLiteral("a.BanCiCode"), edtBanCi.text())
        .exact(QStringLiteral("a.CreateUser"), edtYH.text());
    // Deposits by their number, so the list keeps its order from run to run.
    reopenLead([&] {
        // WHERE 1 = 1 gives the appended condition text a WHERE clause to follow, whether or not
        // any condition was set.
        openQuery(MainData,
                  QStringLiteral("SELECT a.*, b.ShouPaiCode FROM SY_OrderDeposita a LEFT JOIN "
                                 "SY_OpenOrder b ON b.vouCode = a.opvouCode WHERE 1 = 1") +
                      c.text() + QStringLiteral(" ORDER BY a.vouCode"),
                  c.binds());
    });
}

// The payment lines of the current deposit; none without a deposit.
void TRpt_YaJinSRfrm::MainDataAfterScroll() {
    // vouCode is read only when MainData has a row; otherwise an empty QString is bound.
    const QString code =
        !MainData->isEmpty() ? MainData->text(QStringLiteral("vouCode")) : QString();
    // The type name comes through a LEFT JOIN on Sys_CheckoutType, so a line whose code is missing
    // there still shows its money, with a null name.
    openQuery(qryDetail,
              QStringLiteral("SELECT a.CheckoutTypeCode, a.CheckOutMoney, b.CheckoutTypeName FROM "
                             "SY_OrderDepositaDetail a LEFT JOIN Sys_CheckoutType b ON "
                             "b.CheckoutTypeCode = a.CheckoutTypeCode WHERE a.vouCode = :vouCode "
                             "ORDER BY a.CheckoutTypeCode"),
              {{QStringLiteral("vouCode"), code}});
}

} // namespace vadu::reports
