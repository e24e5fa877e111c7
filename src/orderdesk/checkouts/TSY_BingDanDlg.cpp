#include "orderdesk/checkouts/TSY_BingDanDlg.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "orderdesk/checkouts/BillLists.h"
#include "orderdesk/checkouts/MergeBills.h"

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

TSY_BingDanDlg::TSY_BingDanDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_BingDanDlg"));
    setWindowTitle(QStringLiteral("并单结账"));
    const QStringList captions{QStringLiteral("手牌"), QStringLiteral("子手牌")};
    lists = new BillLists(QStringLiteral("未结手牌"), captions, QStringLiteral("合并结账"),
                          captions, RzPanel1);
    (new QVBoxLayout(RzPanel1))->addWidget(lists);
    mtKD = lists->left;
    mtBD = lists->right;
    mtBD->setObjectName(QStringLiteral("mtBD"));
    btnAdd = lists->btnAdd;
    btnDel = lists->btnDel;
    connect(lists, &BillLists::addRequested, this, &TSY_BingDanDlg::btnAddClick);
    connect(lists, &BillLists::deleteRequested, this, &TSY_BingDanDlg::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &TSY_BingDanDlg::btnOKClick);
    resize(620, 420);
}

void TSY_BingDanDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    loadLists();
}

void TSY_BingDanDlg::loadLists() {
    mtKD->setRowCount(0);
    mtBD->setRowCount(0);
    MergeView view;
    try {
        view = loadMergeView(BillVouCode, GroupMergevouCode);
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    if (!view.caption.isEmpty())
        setWindowTitle(view.caption);
    for (const MergeCandidate& c : view.candidates)
        BillLists::addRow(mtKD, {c.vouCode, c.shouPaiCode, c.subShouPaiCode});
    if (mtKD->rowCount() > 0)
        mtKD->setCurrentCell(0, 1);
}

void TSY_BingDanDlg::btnAddClick() {
    BillLists::moveSelected(mtKD, mtBD);
}

void TSY_BingDanDlg::btnDelClick() {
    BillLists::moveSelected(mtBD, mtKD);
}

void TSY_BingDanDlg::btnOKClick() {
    if (mtBD->rowCount() == 0)
        return;
    if (!ConfirmMsg(QStringLiteral("并单成功后,主单将支付所有子单的消费金额!")))
        return;
    const GroupOutcome out =
        MergeBills({BillVouCode, GroupMergevouCode, BillLists::column(mtBD, 0)});
    if (!out.ok()) {
        if (!out.refusal.isEmpty())
            ShowInfoMsg(out.refusal);
        else
            ShowErrorMsg(out.error);
        loadLists();
        return;
    }
    ResultMergevouCode = out.mergevouCode;
    accept();
}

} // namespace vadu::orderdesk
