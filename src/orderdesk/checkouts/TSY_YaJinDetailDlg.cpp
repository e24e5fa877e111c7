/*
 * Shows the deposits taken on a checkout's bills in an upper grid and, in a lower grid, the
 * payment rows of the deposit selected above; both are read-only. The constructor builds both data
 * sets and grids and fixes the detail query's SQL once. FormShow builds the deposit query from
 * BillVouCode and GroupMergevouCode, so those properties must be set before the dialog is shown.
 * Each move of the current deposit calls qryYaJinAfterScroll, which rebinds :vouCode and reopens
 * the payment rows.
 */
#include "orderdesk/checkouts/TSY_YaJinDetailDlg.h"
#include "orderdesk/privateteach/TrainingQueryPanel.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/GridFooter.h"
#include "orderdesk/checkouts/CheckoutBills.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

TSY_YaJinDetailDlg::TSY_YaJinDetailDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_YaJinDetailDlg"));
    setWindowTitle(QStringLiteral("已收押金"));
    // The dialog only views data, so OK is hidden and Cancel serves as the close button.
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    auto* layout = new QVBoxLayout(RzPanel1);
    qryYaJin = new framework::DataSet(this, QStringLiteral("qryYaJin"));
    qryYaJin->setReadOnly(true);
    gridYaJin = new framework::DataGrid(qryYaJin, RzPanel1);
    gridYaJin->setObjectName(QStringLiteral("gridYaJin"));
    // The stretches 3 and 2 give the deposits grid three fifths of the panel's height and the
    // payment grid two fifths.
    layout->addWidget(gridYaJin, 3);
    footerYaJin = new framework::GridFooter(gridYaJin);

    qryYaJinDetail = new framework::DataSet(this, QStringLiteral("qryYaJinDetail"));
    qryYaJinDetail->setReadOnly(true);
    // This SQL is kept and reused by qryYaJinAfterScroll, which reopens it with only :vouCode
    // rebound; the LEFT JOIN keeps a payment row whose checkout type has no Sys_CheckoutType
    // entry, with an empty name.
    qryYaJinDetail->setSql(QStringLiteral(
        "SELECT a.CheckoutTypeCode, a.CheckoutMoney AS CheckOutMoney, b.CheckoutTypeName "
        "FROM SY_OrderDepositaDetail a LEFT JOIN Sys_CheckoutType b ON b.CheckoutTypeCode = "
        "a.CheckoutTypeCode WHERE a.vouCode = :vouCode ORDER BY a.RowNo"));
    gridYaJinDetail = new framework::DataGrid(qryYaJinDetail, RzPanel1);
    gridYaJinDetail->setObjectName(QStringLiteral("gridYaJinDetail"));
    layout->addWidget(gridYaJinDetail, 2);
    footerDetail = new framework::GridFooter(gridYaJinDetail);
    resize(860, 480);
}

void TSY_YaJinDetailDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    QVariantMap binds;
    // The condition from checkoutBillsCondition, built on a.opvouCode from the two bill numbers,
    // follows WHERE 1 = 1 and adds its values to binds.
    const QString sql =
        QStringLiteral("SELECT a.*, b.ShouPaiCode FROM SY_OrderDeposita a LEFT JOIN SY_OpenOrder "
                       "b ON b.vouCode = a.opvouCode WHERE 1 = 1") +
        checkoutBillsCondition(QStringLiteral("a.opvouCode"), BillVouCode, GroupMergevouCode,
                               binds) +
        QStringLiteral(" ORDER BY a.vouCode");
    // The handler is detached while the deposits open, then called once.
    disconnect(scroll_);
    // If the deposits fail to open, the handler stays disconnected and the lower grid keeps
    // whatever it showed before.
    if (!TrainingQueryPanel::reopen(qryYaJin, sql, binds))
        return;
    qryYaJin->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    qryYaJin->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    gridYaJin->dataModel()->showFields(
        {"vouCode", "opvouCode", "ShouPaiCode", "vouDate", "CheckoutMoney", "CreateUser",
         "CreateDateTime", "Memo"},
        {"押金单号", "开单单号", "手牌号", "日期", "押金金额", "操作用户", "操作时间", "备注"});
    footerYaJin->clearSummaries();
    footerYaJin->addCount(QStringLiteral("vouCode"));
    footerYaJin->addMoneySum(QStringLiteral("CheckoutMoney"));
    footerYaJin->refresh();
    framework::fitGridColumns(gridYaJin, 60, 220);
    // The connection is made again on every show, after the disconnect above, so at most one
    // connection exists and a move never runs the detail query twice.
    scroll_ = connect(qryYaJin, &framework::DataSet::currentChanged, this,
                      &TSY_YaJinDetailDlg::qryYaJinAfterScroll);
    // The rows were opened while disconnected, so the call here makes the lower grid match the
    // first deposit at once.
    qryYaJinAfterScroll();
}

void TSY_YaJinDetailDlg::qryYaJinAfterScroll() {
    // With no current deposit, an empty number is still bound and the query is reopened, so the
    // lower grid is reread even when the deposit list is empty.
    const QString deposit =
        qryYaJin->hasCurrent() ? qryYaJin->text(QStringLiteral("vouCode")) : QStringLiteral("");
    if (!TrainingQueryPanel::reopen(qryYaJinDetail, qryYaJinDetail->sql(),
                                    {{QStringLiteral("vouCode"), deposit}}))
        return;
    gridYaJinDetail->dataModel()->showFields({"CheckoutTypeName", "CheckOutMoney"},
                                             {"结账方式", "押金金额"});
    // The summaries are cleared before the sum is added, so repeated moves do not stack footer
    // sums.
    footerDetail->clearSummaries();
    footerDetail->addMoneySum(QStringLiteral("CheckOutMoney"));
    footerDetail->refresh();
}

} // namespace vadu::orderdesk
