/*
 * Implements the wristband board on the shared tile frame: runAction sends opening, cancelling and
 * wristband changes to this board's handlers and the rest to the shared bill actions. The opening
 * dialog is looked up by name in the shell's screen catalogue, so both the menu, through
 * actionAvailable, and OpenBillOpening check that it is registered. Cancelling a bill passes the
 * right, unpaid lines, the bill lock, a confirmation and an optional reason before cancelBill
 * writes it. Orphan wristbands are reset before the tiles are rebuilt.
 */
#include "frontdesk/boards/TSY_ShouPaiKaiDan.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/BillCancel.h"
#include "frontdesk/boards/OrphanReset.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/operations/EntryCancel.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::frontdesk {

namespace {

// The registered class name of the opening dialog, used both to test the registry and to open it.
const QString kOpening = QStringLiteral("TSY_SPKDDlg");

} // namespace

TSY_ShouPaiKaiDan::TSY_ShouPaiKaiDan(QWidget* parent)
    : TSY_BoardPage(BoardKind::Wristband, QStringLiteral("手牌开单"), parent) {
    setObjectName(QStringLiteral("TSY_ShouPaiKaiDan"));
}

std::vector<std::pair<QString, QColor>> TSY_ShouPaiKaiDan::legend() const {
    return {{QStringLiteral("空闲"), freeColour()},
            {QStringLiteral("使用"), inUseColour()},
            {QStringLiteral("停用"), stoppedColour()}};
}

void TSY_ShouPaiKaiDan::resetBeforeRefresh() {
    resetOrphanWristbands();
}

bool TSY_ShouPaiKaiDan::actionAvailable(BoardAction action) const {
    // Open is offered only while a factory is registered under kOpening; other actions keep the
    // base rule.
    if (action == BoardAction::Open)
        return bool(shell::ScreenCatalogue::instance().billDialogFactory(kOpening));
    return TSY_BoardPage::actionAvailable(action);
}

void TSY_ShouPaiKaiDan::runAction(BoardAction action) {
    switch (action) {
    case BoardAction::Open:
        btnKDClick();
        break;
    case BoardAction::CancelBill:
        btnKDCancelClick();
        break;
    case BoardAction::ChangeWristband:
        btnGHSPClick();
        break;
    default:
        runBillAction(action);
        break;
    }
}

void TSY_ShouPaiKaiDan::OpenBillOpening(const QString& wristband) {
    if (wristband.trimmed().isEmpty())
        return;
    // Checked before the right, so a missing dialog is reported even to a user without
    // isItemXiaDan.
    if (!actionAvailable(BoardAction::Open)) {
        ShowInfoMsg(dialogMissingText(QStringLiteral("手牌开单")));
        return;
    }
    if (!HasFunctionRight(QStringLiteral("isItemXiaDan"))) {
        ShowInfoMsg(noRightText());
        return;
    }
    // The trimmed wristband reaches the dialog as its MainShouPaiCode input.
    openBillDialog(kOpening, {{QStringLiteral("MainShouPaiCode"), wristband.trimmed()}});
}

void TSY_ShouPaiKaiDan::btnKDClick() {
    OpenBillOpening(SelTileCode);
}

void TSY_ShouPaiKaiDan::btnKDCancelClick() {
    // A tile without a bill has nothing to cancel, and nothing is shown.
    if (SelVouCode.isEmpty())
        return;
    if (!HasFunctionRight(QStringLiteral("isBillCancel"))) {
        ShowInfoMsg(noRightText());
        return;
    }
    // A bill with unpaid lines is refused, with the reason shown on this page.
    if (framework::refuses([&] { return unpaidLinesRefusal(SelVouCode); }, this))
        return;
    // A bill another workstation is ordering on or checking out is not asked about; the
    // cancellation checks it again with the lock.
    if (isBillLocked(SelVouCode)) {
        ShowInfoMsg(billLockedText());
        return;
    }
    if (!ConfirmMsg(QStringLiteral("确定要取消单号[%1]吗?").arg(SelVouCode)))
        return;
    QString reason;
    // A reason is asked for only when setting 100100 reads "1"; a cancelled pick leaves the reason
    // empty and the cancellation still goes on.
    if (GetIniSetValue(QStringLiteral("100100")) == QLatin1String("1") &&
        PickFromSql(QStringLiteral("select ReasonCode,ReasonName From Sp_Reason where "
                                   "ReasonType='2' order by OrderID NULLS FIRST"),
                    {QStringLiteral("原因编码"), QStringLiteral("原因名称")}, {0, 1}))
        reason = PickValues.value(0).toString();
    // The tile's code and the current shift go with the bill, written under the isBillCancel right
    // checked above.
    const DeskOutcome out =
        cancelBill(SelVouCode, SelTileCode, reason, ShiftCode,
                   framework::WriteRight::ofFunction(QStringLiteral("isBillCancel")));
    framework::showOutcome(out, this);
}

void TSY_ShouPaiKaiDan::btnGHSPClick() {
    // The selected bill and wristband are handed over as they are; no right is asked here.
    TSY_GHSPDlg dlg(this);
    dlg.vouCode = SelVouCode;
    dlg.OldShouPaiCode = SelTileCode;
    dlg.exec();
}

} // namespace vadu::frontdesk
