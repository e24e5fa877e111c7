/*
 * Lets the operator move a purchase to another trainer: the caller fills vouCode, pnl and pname
 * before showing the dialog, and FormShow copies the current trainer into read-only boxes. The new
 * trainer number is typed or picked from a list of the other trainers. On OK, checkTrainerChange
 * runs first without writing, then a confirmation question, then ChangeTrainer with the dialog's
 * write right. A refusal or failure keeps the dialog open; only a successful change closes it with
 * Accepted.
 */
#include "orderdesk/privateteach/TSY_GHSJDlg.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "members/dialogs/DialogParts.h"
#include "orderdesk/privateteach/PurchaseChanges.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

using members::addLabel;

TSY_GHSJDlg::TSY_GHSJDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_GHSJDlg"));
    setWindowTitle(QStringLiteral("私教更换"));
    auto* outer = new QVBoxLayout(RzPanel1);
    // Builds the same row in both group boxes: label in column 0, number in column 1, name
    // (disabled) in column 3, and column 2 left free. The grid is returned so the new-trainer row
    // can place its pick button there.
    auto trainerRow = [](QGroupBox* group, QLineEdit** number, QLineEdit** name) {
        auto* grid = new QGridLayout(group);
        addLabel(grid, 0, 0, QStringLiteral("私教姓名"), group);
        *number = new QLineEdit(group);
        *name = new QLineEdit(group);
        (*name)->setEnabled(false);
        grid->addWidget(*number, 0, 1);
        grid->addWidget(*name, 0, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 2);
        return grid;
    };
    auto* old = new QGroupBox(QStringLiteral("原私教"), RzPanel1);
    trainerRow(old, &edtPnl, &edtPname);
    // The old trainer is only shown; it is the trainer stored on the purchase.
    edtPnl->setReadOnly(true);
    edtPnl->setObjectName(QStringLiteral("edtPnl"));
    edtPname->setObjectName(QStringLiteral("edtPname"));
    outer->addWidget(old);
    auto* now = new QGroupBox(QStringLiteral("更换为..."), RzPanel1);
    QGridLayout* grid = trainerRow(now, &edtNewPnl, &edtNewPname);
    edtNewPnl->setObjectName(QStringLiteral("edtNewPnl"));
    edtNewPname->setObjectName(QStringLiteral("edtNewPname"));
    btnPickPnl = new QPushButton(QStringLiteral("..."), now);
    btnPickPnl->setObjectName(QStringLiteral("btnPickPnl"));
    btnPickPnl->setAutoDefault(false);
    btnPickPnl->setFixedWidth(28);
    grid->addWidget(btnPickPnl, 0, 2);
    framework::openPickerByKeys(edtNewPnl, btnPickPnl);
    // A typed trainer the list does not offer is refused with the reason 确定 gives (the
    // trainer already on the purchase, no trainer).
    framework::refuseTypedCodeBy(edtNewPnl, [this](const QString& code) {
        // A typed code is tested against the purchase's number and trainer; an empty text accepts
        // the code.
        const framework::Check refused = checkTrainerChange({vouCode, pnl, pname, code});
        return refused ? refused->text : QString();
    });
    outer->addWidget(now);
    outer->addStretch(1);
    connect(btnPickPnl, &QPushButton::clicked, this, [this] { btnPickPnlClick(); });
    // Typing a number by hand clears the name, so a name from an earlier pick never stays beside a
    // different number.
    connect(edtNewPnl, &QLineEdit::textEdited, edtNewPname, &QLineEdit::clear);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(460, 240);
}

void TSY_GHSJDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    edtPnl->setText(pnl);
    edtPname->setText(pname);
    edtNewPnl->setFocus();
}

bool TSY_GHSJDlg::btnPickPnlClick() {
    // Only staff with isTrainer 'y' are offered (null counts as 'n'), and the current trainer is
    // left out through :p. Cancelling leaves both boxes unchanged.
    if (!PickFromSql(
            QStringLiteral("SELECT pnl, Pname, COALESCE(TrainerPrice, 0) AS TrainerPrice "
                           "FROM HR_Personnel WHERE COALESCE(isTrainer, 'n') = 'y' AND "
                           "pnl <> :p ORDER BY pnl"),
            {QStringLiteral("私教工号"), QStringLiteral("私教姓名"), QStringLiteral("私教价格")},
            {0, 1, 2}, {{"p", pnl}}))
        return false;
    // The price column is shown in the list but not used here.
    edtNewPnl->setText(PickValues.value(0).toString());
    edtNewPname->setText(PickValues.value(1).toString());
    return true;
}

void TSY_GHSJDlg::btnOKClick() {
    const QString newPnl = edtNewPnl->text().trimmed();
    TrainerChangeInput in{vouCode, pnl, pname, newPnl, writeRight()};
    // The checks first, without writing: the question comes only for a possible change.
    if (framework::refuses([&] { return checkTrainerChange(in); }, this))
        return;
    // For example "确定要将私教[1001]更换为[1002]吗?"; answering no leaves the dialog open and unchanged.
    if (!ConfirmMsg(QStringLiteral("确定要将私教[%1]更换为[%2]吗?").arg(pnl, newPnl)))
        return;
    framework::Outcome changed;
    try {
        changed = ChangeTrainer(in);
    } catch (const db::DbError& e) {
        // A read before the change's transaction failed.
        changed.error = framework::errorText(e);
    }
    // showOutcome is true when it showed a refusal or error; focus returns to the new number so it
    // can be corrected.
    if (framework::showOutcome(changed, this, QStringLiteral("更换私教失败!"))) {
        edtNewPnl->setFocus();
        return;
    }
    accept();
}

} // namespace vadu::orderdesk
