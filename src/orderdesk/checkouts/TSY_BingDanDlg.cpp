/*
 * Merge dialog: the left table is filled from loadMergeView, and on OK the bill codes of the right
 * table go to MergeBills. The resulting group is left in ResultMergevouCode.
 */
#include "orderdesk/checkouts/TSY_BingDanDlg.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "orderdesk/checkouts/MergeBills.h"

#include <QTableWidget>

namespace vadu::orderdesk {

// mtBD names the base dialog's right table.
TSY_BingDanDlg::TSY_BingDanDlg(QWidget* parent)
    : BillListsDialog(
          QStringLiteral("未结手牌"), {QStringLiteral("手牌"), QStringLiteral("子手牌")},
          QStringLiteral("合并结账"), {QStringLiteral("手牌"), QStringLiteral("子手牌")},
          QStringLiteral("mtBD"), parent),
      mtBD(right_) {
    setObjectName(QStringLiteral("TSY_BingDanDlg"));
    setWindowTitle(QStringLiteral("并单结账"));
}

void TSY_BingDanDlg::loadLists() {
    mtKD->setRowCount(0);
    mtBD->setRowCount(0);
    MergeView view;
    // On a database error, the error is shown and both tables stay empty.
    try {
        view = loadMergeView(BillVouCode, GroupMergevouCode);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (!view.caption.isEmpty())
        setWindowTitle(view.caption);
    for (const MergeCandidate& c : view.candidates)
        addRow(mtKD, {c.vouCode, c.shouPaiCode, c.subShouPaiCode});
    // Column 1 is the wristband, after the bill code.
    if (mtKD->rowCount() > 0)
        mtKD->setCurrentCell(0, 1);
}

void TSY_BingDanDlg::btnOKClick() {
    if (mtBD->rowCount() == 0)
        return;
    // Asks for confirmation that the main bill will pay for all sub-bills.
    if (!ConfirmMsg(QStringLiteral("并单成功后,主单将支付所有子单的消费金额!")))
        return;
    const GroupOutcome out =
        MergeBills({BillVouCode, GroupMergevouCode, column(mtBD, 0), writeRight()});
    // On a refused outcome the dialog stays open and nothing is stored.
    if (refused(out))
        return;
    ResultMergevouCode = out.mergevouCode;
    accept();
}

} // namespace vadu::orderdesk
