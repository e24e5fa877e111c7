/*
 * Split dialog: lists the group's bills with the main bill highlighted, and keeps MainMoved in
 * step as rows move between the tables. OK asks the question for the split case and calls
 * SplitBills. It then stores the bill and group the checkout continues with.
 */
#include "orderdesk/checkouts/TSY_ChaiDanDlg.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "orderdesk/checkouts/BillGroups.h"
#include "orderdesk/checkouts/SplitBills.h"

#include <QPalette>
#include <QTableWidget>
#include <QToolTip>

namespace vadu::orderdesk {

TSY_ChaiDanDlg::TSY_ChaiDanDlg(QWidget* parent)
    : BillListsDialog(QStringLiteral("并单的手牌"),
                      {QStringLiteral("手牌号"), QStringLiteral("主单")},
                      QStringLiteral("拆分出需先结账的手牌"), {QStringLiteral("手牌号")},
                      QStringLiteral("mtCD"), parent),
      mtCD(right_) {
    setObjectName(QStringLiteral("TSY_ChaiDanDlg"));
    setWindowTitle(QStringLiteral("拆单结账"));
}

void TSY_ChaiDanDlg::FormShow() {
    // The title carries the group's code.
    setWindowTitle(QStringLiteral(" 拆单结账 -并单单号：%1").arg(GroupMergevouCode));
    BillListsDialog::FormShow();
}

void TSY_ChaiDanDlg::loadLists() {
    mtKD->setRowCount(0);
    mtCD->setRowCount(0);
    // A reload starts with no main bill known and nothing moved.
    mainBill_.clear();
    MainMoved = false;
    std::vector<GroupBill> bills;
    try {
        bills = readGroupBills(GroupMergevouCode);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    const QBrush tip = QToolTip::palette().brush(QPalette::ToolTipBase);
    for (const GroupBill& b : bills) {
        addRow(mtKD,
               {b.vouCode, b.shouPaiCode, b.isMain ? QStringLiteral("是") : QStringLiteral("否")});
        if (!b.isMain)
            continue;
        mainBill_ = b.vouCode;
        // The main bill's three cells (code, wristband, main flag) get the tip background in red.
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = mtKD->item(mtKD->rowCount() - 1, c);
            item->setBackground(tip);
            item->setForeground(Qt::red);
        }
    }
    if (mtKD->rowCount() > 0)
        mtKD->setCurrentCell(0, 1);
}

void TSY_ChaiDanDlg::updateMainMoved() {
    // MainMoved is true only when a main bill was found and its code is among the right table's
    // first column.
    MainMoved = !mainBill_.isEmpty() && column(mtCD, 0).contains(mainBill_);
}

void TSY_ChaiDanDlg::btnAddClick() {
    // The last row on the left cannot be moved, because one bill must remain in the group.
    if (mtKD->rowCount() == 1) {
        ShowInfoMsg(splitKeepOneText());
        return;
    }
    moveSelected(mtKD, mtCD);
    updateMainMoved();
}

void TSY_ChaiDanDlg::btnDelClick() {
    moveSelected(mtCD, mtKD);
    updateMainMoved();
}

void TSY_ChaiDanDlg::btnOKClick() {
    if (mtCD->rowCount() == 0) {
        ShowInfoMsg(splitNothingChosenText());
        mtKD->setFocus();
        return;
    }
    const QStringList chosen = column(mtCD, 0);
    const SplitCase splitCase = splitCaseOf(int(chosen.size()), MainMoved);
    // For one sub-bill the question names row 0's wristband. Otherwise it names the current
    // right-hand row, the bill meant to lead a new group.
    int row = mtCD->currentRow();
    if (splitCase == SplitCase::OneSub)
        row = 0;
    // With no current row, the question gets an empty wristband.
    const QString wristband =
        row >= 0 && mtCD->item(row, 1) ? mtCD->item(row, 1)->text() : QString();
    if (!ConfirmMsg(splitQuestion(splitCase, wristband)))
        return;
    const GroupOutcome out =
        SplitBills({BillVouCode, GroupMergevouCode, chosen, selectedBill(mtCD), writeRight()});
    if (refused(out))
        return;
    ResultVouCode = out.vouCode;
    ResultMergevouCode = out.mergevouCode;
    accept();
}

} // namespace vadu::orderdesk
