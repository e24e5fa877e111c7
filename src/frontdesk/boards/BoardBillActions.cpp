// The bill actions of the bill boards (wristbands, venues): the order desk's dialogs with the
// bill lock, deposits, lockers for the bill, the card box and the member panel.

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/MemberCardPanel.h"
#include "frontdesk/boards/TSY_BoardPage.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/canvas/TGraphNode.h"
#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"
#include "frontdesk/lockers/LockerRental.h"
#include "frontdesk/lockers/TSY_ChuWuDlg.h"
#include "shell/ScreenCatalogue.h"

#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <memory>

namespace vadu::frontdesk {

namespace {

// Catalogue class names of the ordering and checkout dialogs, looked up both for the menu's
// availability and for opening.
const QString kOrdering = QStringLiteral("TSY_ItemXDDlg");
const QString kCheckout = QStringLiteral("TSY_ItemJZDlg");

// Looked up on each call, so the answer follows whatever the catalogue holds at that moment.
bool registered(const QString& className) {
    return bool(shell::ScreenCatalogue::instance().billDialogFactory(className));
}

} // namespace

QString TSY_BoardPage::dialogMissingText(const QString& caption) {
    return QStringLiteral("[%1]窗口尚未安装,无法打开!").arg(caption);
}

// Only ordering and checkout depend on an installed dialog; every other action is reported
// available.
bool TSY_BoardPage::actionAvailable(BoardAction action) const {
    switch (action) {
    case BoardAction::Order:
        return registered(kOrdering);
    case BoardAction::Checkout:
        return registered(kCheckout);
    default:
        return true;
    }
}

// Any other action returns false and is left to the caller.
bool TSY_BoardPage::runBillAction(BoardAction action) {
    switch (action) {
    case BoardAction::Order:
        btnXDClick();
        return true;
    case BoardAction::Checkout:
        btnJZClick();
        return true;
    case BoardAction::Deposit:
        btnYJClick();
        return true;
    case BoardAction::RentLocker:
        btnCWGZYClick();
        return true;
    case BoardAction::ChangeLocker:
        btnGHWGClick();
        return true;
    default:
        return false;
    }
}

// Returns false only when no factory is registered; a factory that returns null still counts as
// opened. The modal dialog is deleted when exec returns.
bool TSY_BoardPage::openBillDialog(const QString& className, const QVariantMap& inputs) {
    const shell::BillDialogFactory factory =
        shell::ScreenCatalogue::instance().billDialogFactory(className);
    if (!factory)
        return false;
    std::unique_ptr<QDialog> dlg(factory(this, inputs));
    if (dlg)
        dlg->exec();
    return true;
}

// Checks run before the lock, so a missing dialog or a missing right never touches the bill's row;
// the right isItemXiaDan gates checkout as well as ordering.
void TSY_BoardPage::openLocked(const QString& className, const QString& caption,
                               const QVariantMap& inputs, const QString& vouCode) {
    if (!registered(className)) {
        ShowInfoMsg(dialogMissingText(caption));
        return;
    }
    if (!HasFunctionRight(QStringLiteral("isItemXiaDan"))) {
        ShowInfoMsg(noRightText());
        return;
    }
    // Taken once here and given back when the dialog returns, whatever it did.
    BillLockGuard lock(vouCode);
    // A refused or failed lock ends here after its message is shown; the guard then holds nothing,
    // so its destructor leaves the bill as it is.
    if (framework::showOutcome(lock.outcome(), this))
        return;
    // The guard gives the lock back when this method returns after the modal dialog closes,
    // including when the dialog throws.
    openBillDialog(className, inputs);
}

void TSY_BoardPage::OpenCheckout(const QString& vouCode, const QString& mergevouCode) {
    openLocked(kCheckout, QStringLiteral("客人结账"),
               {{QStringLiteral("CheckVouCode"), vouCode},
                {QStringLiteral("CheckMergevouCode"), mergevouCode}},
               vouCode);
}

void TSY_BoardPage::OpenOrdering(const QString& vouCode, const QString& mergevouCode) {
    openLocked(kOrdering, QStringLiteral("消费下单"),
               {{QStringLiteral("OrderVouCode"), vouCode},
                {QStringLiteral("OrderMergevouCode"), mergevouCode},
                {QStringLiteral("OrderMode"), QString()}},
               vouCode);
}

void TSY_BoardPage::btnXDClick() {
    if (SelVouCode.isEmpty())
        return;
    OpenOrdering(SelVouCode, SelMergevouCode);
}

void TSY_BoardPage::btnJZClick() {
    if (SelVouCode.isEmpty())
        return;
    OpenCheckout(SelVouCode, SelMergevouCode);
}

// The right is checked before the selection, and the same function right is handed to the dialog
// as its write right.
void TSY_BoardPage::btnYJClick() {
    if (!HasFunctionRight(QStringLiteral("isShouYaJin"))) {
        ShowInfoMsg(noRightText());
        return;
    }
    if (SelVouCode.isEmpty())
        return;
    TSY_ShouYaJinDlg dlg(this);
    dlg.setWriteRight(framework::WriteRight::ofFunction(QStringLiteral("isShouYaJin")));
    dlg.opvouCode = SelVouCode;
    dlg.exec();
}

void TSY_BoardPage::btnCWGZYClick() {
    bool found = false;
    // found tells whether the selected bill was found at all. A missing bill ends silently, and a
    // bill that already rents a locker is told which one.
    const QString locker = billLocker(SelVouCode, &found);
    if (!found)
        return;
    if (!locker.isEmpty()) {
        ShowInfoMsg(QStringLiteral("已租用储物柜:[%1]!").arg(locker));
        return;
    }
    // Offers only lockers that are neither stopped nor taken, with a missing flag or status
    // counting as usable; NULLS FIRST puts lockers with no order first. Cancelling the pick ends
    // the action.
    if (!PickFromSql(QStringLiteral("select ChuWuGuiCode,ChuWuGuiName From Bas_ChuWuGui where "
                                    "COALESCE(isStop,'n')='n' and COALESCE(Status,'KX')='KX' order "
                                    "by OrderID NULLS FIRST"),
                     {QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")}, {0, 1}))
        return;
    TSY_ChuWuDlg dlg(this);
    dlg.HireMode = QStringLiteral("Add");
    dlg.opvouCode = SelVouCode;
    // PickValues holds the chosen row, and column 0 is the locker code.
    dlg.ChuWuGuiCode = PickValues.value(0).toString();
    // The bill takes the locker and the paying card in the rental's own transaction.
    dlg.RentalData.takeIntoBill = true;
    dlg.exec();
}

void TSY_BoardPage::btnGHWGClick() {
    const QString locker = billLocker(SelVouCode);
    // An empty code covers both a bill with no rental and a bill not found; each gets
    // noRentalText.
    if (locker.isEmpty()) {
        ShowInfoMsg(noRentalText());
        return;
    }
    TSY_GHCWGDlg dlg(this);
    dlg.vouCode = SelVouCode;
    dlg.OldChuWuGuiCode = locker;
    dlg.exec();
}

void TSY_BoardPage::edtCardNoChange() {
    // Writes back only when a key was stripped, so clean text is left untouched and a second pass
    // changes nothing.
    const QString stripped = stripKeypadKey(edtCardNo->text());
    if (stripped != edtCardNo->text())
        edtCardNo->setText(stripped);
}

void TSY_BoardPage::edtCardNoEnter() {
    const CardBoxTexts texts = cardBoxTexts(kind());
    const QString t = edtCardNo->text().trimmed();
    if (t.isEmpty()) {
        ShowInfoMsg(texts.enterPrompt);
        edtCardNo->setFocus();
        return;
    }
    withGateClosed([&] {
        // Enter checks out the open bill found for the typed card or code; when none is found,
        // nothing is opened.
        const auto bill = openBillOfCardBox(kind(), t, false);
        if (!bill)
            return;
        // This is only an early message: openLocked still takes the lock itself, because another
        // workstation can take it between the lookup and the open.
        if (bill->locked) {
            ShowInfoMsg(billLockedText());
            edtCardNo->setFocus();
            return;
        }
        OpenCheckout(bill->vouCode, bill->mergevouCode);
        // Only the venue board's texts ask for the box to be cleared after checkout.
        if (texts.clearAfterCheckout)
            edtCardNo->clear();
    });
}

void TSY_BoardPage::edtCardNoPlus() {
    const CardBoxTexts texts = cardBoxTexts(kind());
    // The plus key reaches the box as a trailing '+', so it is stripped before the code is read.
    const QString t = stripKeypadKey(edtCardNo->text()).trimmed();
    if (t.isEmpty()) {
        ShowInfoMsg(texts.codePrompt);
        edtCardNo->setFocus();
        return;
    }
    withGateClosed([&] {
        switch (cardBoxResource(kind(), t)) {
        case CardBoxResource::Missing:
            ShowInfoMsg(QStringLiteral("%1[%2]不存在!").arg(texts.codeWord, t));
            edtCardNo->setFocus();
            return;
        case CardBoxResource::Stopped:
            ShowInfoMsg(QStringLiteral("%1[%2]已停用!").arg(texts.codeWord, t));
            edtCardNo->setFocus();
            return;
        case CardBoxResource::Usable:
            break;
        }
        const auto bill = openBillOfCardBox(kind(), t, true);
        if (!bill) {
            // A usable resource with no open bill starts a new bill on it.
            OpenBillOpening(t);
            return;
        }
        if (bill->locked) {
            ShowInfoMsg(billLockedText());
            edtCardNo->setFocus();
            return;
        }
        OpenOrdering(bill->vouCode, bill->mergevouCode);
    });
}

bool TSY_BoardPage::showMemberPanel(const QString& cardCode, const QPoint& pointer) {
    // False when there is no panel or when showFor declines.
    return PgcHint && PgcHint->showFor(cardCode, pointer);
}

void TSY_BoardPage::RoomCanvasObjectMouseEnter(canvas::TGraphObject* object) {
    if (!PgcHint)
        return;
    auto* node = dynamic_cast<canvas::TGraphNode*>(object);
    // Hidden on every entry, so moving onto an empty tile or a non-node object clears the previous
    // member.
    PgcHint->hide();
    if (!node || node->TileVouCode.isEmpty())
        return;
    // Only an open bill's member: a freed venue still carries its last bill's number.
    QString card;
    try {
        card = openBillCard(node->TileVouCode);
    } catch (const db::DbError&) {
        // A database error leaves the panel hidden, with no message while hovering.
        return;
    }
    // Beside the pointer and clear of it: the tile under it keeps its clicks.
    showMemberPanel(card, mapFromGlobal(QCursor::pos()));
}

} // namespace vadu::frontdesk
