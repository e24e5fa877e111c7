/*
 * Builds and runs the dialog that moves an open bill from one wristband, venue or locker to
 * another. The constructor takes its titles and object name from the kind, lays out the read-only
 * old code above a picker for the new one, and wires the pick button and OK. The old code comes
 * from the subclass through oldCode, set by the opener after construction. A typed code and OK are
 * both judged by checkChange; OK then asks for confirmation, writes through changeResource and
 * closes only on success.
 */
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"

#include "framework/MessageBox.h"
#include "framework/pickers/TypedCodePick.h"
#include "stock/widgets/PickerEdit.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::frontdesk {

TSY_ChangeResourceDlg::TSY_ChangeResourceDlg(ChangeKind kind, QWidget* parent)
    : TBaseDialog_frm(parent), kind_(kind) {
    const bool band = kind == ChangeKind::Wristband;
    const bool venue = kind == ChangeKind::Venue;
    // Venue mode keeps the wristband dialog's object name, since TSY_GHSPDlg opens both.
    setObjectName(kind == ChangeKind::Locker ? QStringLiteral("TSY_GHCWGDlg")
                                             : QStringLiteral("TSY_GHSPDlg"));
    setWindowTitle(band    ? QStringLiteral("更换手牌")
                   : venue ? QStringLiteral("更换场地")
                           : QStringLiteral("更换储物柜"));
    auto* layout = new QVBoxLayout(RzPanel1);
    grpOld = new QGroupBox(band    ? QStringLiteral("原手牌")
                           : venue ? QStringLiteral("原场地")
                                   : QStringLiteral("原储物柜"),
                           RzPanel1);
    edtOldCode = new QLineEdit(grpOld);
    edtOldCode->setReadOnly(true);
    (new QHBoxLayout(grpOld))->addWidget(edtOldCode);
    auto* grpNew = new QGroupBox(QStringLiteral("更换为..."), RzPanel1);
    edtNewCode = new stock::PickerEdit(grpNew, false);
    (new QHBoxLayout(grpNew))->addWidget(edtNewCode);
    layout->addWidget(grpOld);
    layout->addWidget(grpNew);
    resize(320, 200);
    connect(edtNewCode, &stock::PickerEdit::buttonClicked, this,
            &TSY_ChangeResourceDlg::btnNewCodeClick);
    connect(btnOK, &QPushButton::clicked, this, &TSY_ChangeResourceDlg::btnOKClick);
    // A typed code the list of free ones does not offer is refused with the reason 确定 gives
    // (no such code, stopped, not free).
    framework::refuseTypedCodeBy(edtNewCode->edit(), [this](const QString& code) {
        // A refusal's text is returned as the reason; an empty string means checkChange accepts
        // the code.
        const framework::Check refused = checkChange(kind_, oldCode(), code);
        return refused ? refused->text : QString();
    });
}

void TSY_ChangeResourceDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // Read here rather than in the constructor, because the opener sets the old code only after
    // construction.
    edtOldCode->setText(oldCode());
    edtNewCode->edit()->setFocus();
}

void TSY_ChangeResourceDlg::btnNewCodeClick() {
    if (kind_ == ChangeKind::Venue) {
        // Only venues that are not stopped and free are offered (a null flag counts as not
        // stopped, a null status as KX), ordered by OrderID with nulls first; the first column,
        // the code, fills the box.
        if (PickFromSql(QStringLiteral("select ChangDiCode,ChangDiName from Bas_ChangDi where "
                                       "COALESCE(isStop,'n')='n' and COALESCE(Status,'KX')='KX' "
                                       "order by OrderID NULLS FIRST"),
                        {QStringLiteral("场地编码"), QStringLiteral("场地名称")}, {0, 1}))
            edtNewCode->edit()->setText(PickValues.value(0).toString());
        // Returns so the wristband and locker pick below does not run as well.
        return;
    }
    const bool band = kind_ == ChangeKind::Wristband;
    const QString sql =
        band ? QStringLiteral("select ShouPaiCode from Bas_ShouPai where COALESCE(isStop,'n')='n' "
                              "and COALESCE(Status,'KX')='KX' order by OrderID NULLS FIRST")
             : QStringLiteral("select ChuWuGuiCode,ChuWuGuiName from Bas_ChuWuGui where "
                              "COALESCE(isStop,'n')='n' and COALESCE(Status,'KX')='KX' order by "
                              "OrderID NULLS FIRST");
    // Wristbands list only their code, lockers their code and name; in both the code is column 0.
    const bool picked =
        band ? PickFromSql(sql, {QStringLiteral("手牌号")}, {0})
             : PickFromSql(sql, {QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")},
                           {0, 1});
    if (picked)
        edtNewCode->edit()->setText(PickValues.value(0).toString());
}

void TSY_ChangeResourceDlg::btnOKClick() {
    const QString newCode = edtNewCode->edit()->text().trimmed();
    // The check runs again here, so a refused code keeps the dialog open with the focus back in
    // the box.
    if (framework::refuses([&] { return checkChange(kind_, oldCode(), newCode); })) {
        edtNewCode->edit()->setFocus();
        return;
    }
    // Declining leaves the dialog open and nothing written.
    if (!ConfirmMsg(changeQuestion(kind_, oldCode(), newCode)))
        return;
    const DeskOutcome out = changeResource(kind_, vouCode, oldCode(), newCode, writeRight());
    // A refusal found inside the transaction names its reason; a database failure the
    // dialog's own text with the database's message.
    if (framework::showOutcome(out, this, changeFailedText(kind_)))
        return;
    // showOutcome returns true when it reported a refusal or failure, so only a success reaches
    // accept.
    accept();
}

} // namespace vadu::frontdesk
