/*
 * Builds the supervisor approval dialog and runs its check. btnOkClick sends AuthMode and the
 * typed fields to checkApproval. A failed guess counts in the shared approval gate and is logged;
 * any other refusal is only shown. An approval fills AuthUserId, AuthResult and AuthDiscountRate
 * and sets confirmed_, and done() clears those fields for every close that did not come through an
 * approval.
 */
#include "shell/approval/TFrmPub_shEnter.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "shell/approval/Approval.h"
#include "shell/approval/RetryGate.h"
#include "shell/widgets/CredentialFields.h"
#include "shell/widgets/LoginBanner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::shell {

TFrmPub_shEnter::TFrmPub_shEnter(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("TFrmPub_shEnter");
    setWindowTitle(QStringLiteral("审核登录"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LoginBanner(QStringLiteral("主管审核"), this, 80));
    const CredentialFields fields =
        makeCredentialFields(this, QStringLiteral("approvalBody"), QMargins(44, 16, 44, 10));
    cteEmpCode_ = fields.cteEmpCode;
    ctePasswd_ = fields.ctePasswd;
    btnOk_ = fields.btnOk;
    column->addWidget(fields.body, 1);

    // The filters route Enter: from the user field it moves to the password, and from the password
    // it runs btnOkClick.
    cteEmpCode_->installEventFilter(this);
    ctePasswd_->installEventFilter(this);
    gate_ = new RetryGate(approvalRetryDelay(), btnOk_, this);
    connect(btnOk_, &QPushButton::clicked, this, &TFrmPub_shEnter::btnOkClick);
    setFixedSize(380, 240);
}

void TFrmPub_shEnter::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    cteEmpCode_->setFocus();
    gate_->recheck(); // a wait begun in an earlier approval goes on
}

void TFrmPub_shEnter::btnOkClick() {
    // No try while the wait after a wrong one runs (Enter comes here past the button).
    if (!gate_->isOpen())
        return;
    // The trimmed id is written back into the field, so the log call below records the same text
    // that was checked.
    cteEmpCode_->setText(cteEmpCode_->text().trimmed());
    ApprovalResult r;
    try {
        r = checkApproval(AuthMode, cteEmpCode_->text(), ctePasswd_->text());
    } catch (const db::DbError& e) {
        // A database failure shows its error and costs no try, because the gate is not touched.
        framework::showDatabaseError(e);
        return;
    }
    if (r.kind != ApprovalResult::Kind::Approved) {
        // NeedUser and UnknownMode refusals are only shown; they neither add to the wait nor reach
        // the log.
        if (r.isFailedGuess()) {
            gate_->failed();
            try {
                logFailedApproval(AuthMode, cteEmpCode_->text());
            } catch (const db::DbError& e) {
                framework::showDatabaseError(e);
            }
        }
        ShowInfoMsg(r.message());
        // Focus returns to the field that needs correcting: the password after a wrong password,
        // the user field otherwise.
        if (r.kind == ApprovalResult::Kind::WrongPassword)
            ctePasswd_->setFocus();
        else
            cteEmpCode_->setFocus();
        return;
    }
    gate_->succeeded();
    AuthUserId = r.userId;
    AuthResult = r.userId;
    AuthDiscountRate = r.discountRate;
    confirmed_ = true;
    accept();
}

void TFrmPub_shEnter::done(int result) {
    // Every close without an approval sets AuthResult to "n" and empties the user and rate, so a
    // caller can test AuthUserId alone.
    if (!confirmed_) {
        AuthResult = QStringLiteral("n");
        AuthUserId.clear();
        AuthDiscountRate = QVariant();
    }
    QDialog::done(result);
}

bool TFrmPub_shEnter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cteEmpCode_)
                ctePasswd_->setFocus();
            else if (watched == ctePasswd_)
                btnOkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vadu::shell
