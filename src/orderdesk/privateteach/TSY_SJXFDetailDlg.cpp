/*
 * Builds a read-only dialog that lists the consumption rows of one purchase, joined to the member,
 * card type and trainer names. The constructor only prepares the query, the grid and the footer.
 * FormShow binds vouCode, opens the query, and then sets the date format, the column labels, and a
 * count plus an hours sum in the footer. vouCode therefore has to be set before the dialog is
 * shown.
 */
#include "orderdesk/privateteach/TSY_SJXFDetailDlg.h"

#include "db/DbError.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridFooter.h"
#include "framework/refusal/ShowRefusal.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

TSY_SJXFDetailDlg::TSY_SJXFDetailDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_SJXFDetailDlg"));
    setWindowTitle(QStringLiteral("私教消费明细"));
    // Only the close button remains, since nothing in this dialog is saved.
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    auto* layout = new QVBoxLayout(RzPanel1);
    qryDetail = new framework::DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setSql(QStringLiteral(
        "SELECT a.vouCode, a.vouDate, a.CardCode, b.MemberName, a.MemberType, c.CardTypeName, "
        "d.Pname, a.Number, a.Memo FROM SY_PrivateTeachXF a "
        "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
        "LEFT JOIN HY_CardType c ON c.CardTypeCode = b.CardTypeCode "
        "LEFT JOIN HR_Personnel d ON d.pnl = a.pnl WHERE a.sjvouCode = :vouCode "
        "ORDER BY a.vouCode"));
    qryDetail->setReadOnly(true);
    gridDetail = new framework::DataGrid(qryDetail, RzPanel1);
    gridDetail->setObjectName(QStringLiteral("gridDetail"));
    layout->addWidget(gridDetail, 1);
    footer = new framework::GridFooter(gridDetail);
    resize(760, 400);
}

void TSY_SJXFDetailDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    try {
        // The query is closed first so it can be run again with a new vouCode each time the dialog
        // is shown.
        qryDetail->close();
        qryDetail->setParam(QStringLiteral("vouCode"), vouCode);
        qryDetail->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        // On a database error the date format, labels and footer summaries are skipped, and the
        // error is shown instead.
        return;
    }
    qryDetail->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    gridDetail->dataModel()->showFields({"vouCode", "vouDate", "CardCode", "MemberName",
                                         "MemberType", "CardTypeName", "Pname", "Number", "Memo"},
                                        {"单号", "日期", "会员卡号", "会员姓名", "会员类型",
                                         "卡类型", "私教姓名", "消费小时", "备注"});
    // The summaries are cleared before new ones are added, so showing the dialog again does not
    // stack a second count and sum.
    footer->clearSummaries();
    footer->addCount(QStringLiteral("vouCode"));
    footer->addSum(QStringLiteral("Number"), QStringLiteral("###.##"));
    footer->refresh();
}

} // namespace vadu::orderdesk
