/*
 * Implements the venue board on the shared tile frame. The base page's menu hands each action to
 * runAction, which sends opening, booking and venue or locker changes to this board's handlers and
 * leaves the rest to the bill actions the bill boards share. Each handler here first asks for the
 * isItemXiaDan function right through hasRight, and each dialog writes under that same function's
 * right. Orphan venues are reset before the tiles are rebuilt.
 */
#include "frontdesk/boards/TSY_ChangDiKaiDan.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "frontdesk/boards/OrphanReset.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/venues/TSY_CDKDDlg.h"
#include "frontdesk/venues/TSY_ChangDiOrderDlg.h"

namespace vadu::frontdesk {

TSY_ChangDiKaiDan::TSY_ChangDiKaiDan(QWidget* parent)
    : TSY_BoardPage(BoardKind::Venue, QStringLiteral("场地开单"), parent) {
    setObjectName(QStringLiteral("TSY_ChangDiKaiDan"));
}

std::vector<std::pair<QString, QColor>> TSY_ChangDiKaiDan::legend() const {
    return {{QStringLiteral("空闲"), freeColour()},
            {QStringLiteral("占用"), inUseColour()},
            {QStringLiteral("停用"), stoppedColour()}};
}

void TSY_ChangDiKaiDan::resetBeforeRefresh() {
    resetOrphanVenues();
}

void TSY_ChangDiKaiDan::runAction(BoardAction action) {
    switch (action) {
    case BoardAction::Open:
        btnKDClick();
        break;
    case BoardAction::Book:
        btnYuDingClick();
        break;
    case BoardAction::ChangeVenue:
        btnGHSPClick();
        break;
    case BoardAction::ChangeLocker:
        btnGHWGClick();
        break;
    // Ordering, checkout, deposits and renting a locker for the bill fall to the shared bill
    // actions.
    default:
        runBillAction(action);
        break;
    }
}

// Shows the no-right message itself, so callers only need to return on false.
bool TSY_ChangDiKaiDan::hasRight() {
    if (HasFunctionRight(QStringLiteral("isItemXiaDan")))
        return true;
    ShowInfoMsg(noRightText());
    return false;
}

void TSY_ChangDiKaiDan::OpenBillOpening(const QString& venue) {
    // A blank code returns before the right is asked, so no message is shown; the trimmed code
    // also goes to the dialog.
    if (venue.trimmed().isEmpty() || !hasRight())
        return;
    TSY_CDKDDlg dlg(this);
    dlg.setWriteRight(framework::WriteRight::ofFunction(QStringLiteral("isItemXiaDan")));
    dlg.ChangDiCode = venue.trimmed();
    dlg.exec();
}

void TSY_ChangDiKaiDan::btnKDClick() {
    OpenBillOpening(SelTileCode);
}

void TSY_ChangDiKaiDan::btnYuDingClick() {
    if (!hasRight())
        return;
    // Booking leaves the venue's status on the board as it is.
    TSY_ChangDiOrderDlg dlg(this);
    dlg.setWriteRight(framework::WriteRight::ofFunction(QStringLiteral("isItemXiaDan")));
    dlg.ChangDiCode = SelTileCode;
    dlg.exec();
}

void TSY_ChangDiKaiDan::btnGHSPClick() {
    // The right is checked before the bill, so a user without the right sees the message even on a
    // tile with no bill.
    if (!hasRight() || SelVouCode.isEmpty())
        return;
    // The second argument puts the wristband-change dialog in venue mode, so OldShouPaiCode
    // carries the bill's venue.
    TSY_GHSPDlg dlg(this, true);
    dlg.setWriteRight(framework::WriteRight::ofFunction(QStringLiteral("isItemXiaDan")));
    dlg.vouCode = SelVouCode;
    dlg.OldShouPaiCode = SelTileCode;
    dlg.exec();
}

void TSY_ChangDiKaiDan::btnGHWGClick() {
    if (!hasRight())
        return;
    // The base version does the locker change itself once the right is granted.
    TSY_BoardPage::btnGHWGClick();
}

} // namespace vadu::frontdesk
