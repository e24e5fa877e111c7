#include "frontdesk/boards/TSY_CWGHire.h"

#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/lockers/TSY_ChuWuDlg.h"

namespace vadu::frontdesk {

TSY_CWGHire::TSY_CWGHire(QWidget* parent)
    : TSY_BoardPage(BoardKind::Locker, QStringLiteral("储物柜租用"), parent) {
    setObjectName(QStringLiteral("TSY_CWGHire"));
}

std::vector<std::pair<QString, QColor>> TSY_CWGHire::legend() const {
    return {{QStringLiteral("空闲"), freeColour()},
            {QStringLiteral("长期租用"), inUseColour()},
            {QStringLiteral("临时租用"), temporaryColour()},
            {QStringLiteral("停用"), stoppedColour()}};
}

void TSY_CWGHire::runAction(BoardAction action) {
    if (action == BoardAction::Open)
        btnCZClick();
    else if (action == BoardAction::Extend)
        btnXZClick();
    else if (action == BoardAction::Stop)
        btnTZClick();
}

void TSY_CWGHire::btnCZClick() {
    TSY_ChuWuDlg dlg(this);
    dlg.HireMode = QStringLiteral("Add");
    dlg.ChuWuGuiCode = SelTileCode;
    dlg.opvouCode.clear();
    dlg.exec();
}

void TSY_CWGHire::btnXZClick() {
    // The tile's number may be a bill number (a temporary rental closed since): the locker's
    // own open rental is extended then.
    const QString rental = openRentalOf(SelTileCode, SelVouCode);
    if (rental.isEmpty()) {
        ShowInfoMsg(noRentalText());
        return;
    }
    TSY_ChuWuDlg dlg(this);
    dlg.HireMode = QStringLiteral("Edit");
    dlg.ChuWuGuiCode = SelTileCode;
    dlg.RentalData.vouCode = rental;
    dlg.exec();
}

void TSY_CWGHire::btnTZClick() {
    if (!ConfirmMsg(QStringLiteral("确认要停租储物柜[%1]吗?").arg(SelTileCode)))
        return;
    // Under the right that opens the board, as its rentals are.
    const DeskOutcome out =
        stopRental(SelTileCode, SelVouCode, framework::WriteRight::toOpen(caption()));
    framework::showOutcome(out, this);
}

} // namespace vadu::frontdesk
