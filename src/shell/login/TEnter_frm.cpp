/*
 * Builds the login dialog and passes the operator's Enter and OK presses to the LoginController,
 * then turns the controller's answer into closing the dialog, a message or a focus move. The
 * constructor lays out the banner and the credential fields and installs the dialog as event
 * filter on both fields. The first showEvent fills in the remembered user. Enter in either field
 * and the OK button all end in handle(), which maps each outcome to what the dialog does next. A
 * database error from the controller is shown and leaves the dialog open for another try.
 */
#include "shell/login/TEnter_frm.h"

#include "db/DbError.h"
#include "db/UserSet.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "shell/login/LoginController.h"
#include "shell/widgets/CredentialFields.h"
#include "shell/widgets/LoginBanner.h"

#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::shell {

// The flags keep a title bar and a close button only, so the dialog offers no minimise or
// maximise.
TEnter_frm::TEnter_frm(LoginController& controller, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      controller_(controller) {
    setObjectName("TEnter_frm");
    setWindowTitle(QStringLiteral("登录"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LoginBanner(QStringLiteral("用户登录"), this));

    const CredentialFields fields =
        makeCredentialFields(this, QStringLiteral("loginBody"), QMargins(48, 18, 48, 8));
    fields.form->setHorizontalSpacing(12);
    // The fields are kept as members because eventFilter tells them apart and handle moves the
    // focus between them.
    cteEmpCode_ = fields.cteEmpCode;
    ctePasswd_ = fields.ctePasswd;
    btnOk_ = fields.btnOk;
    column->addWidget(fields.body, 1);

    // User, then password, then the button: a clerk types user, Tab, password, Enter.
    setTabOrder(cteEmpCode_, ctePasswd_);
    setTabOrder(ctePasswd_, btnOk_);
    // Both fields are filtered so that Enter is caught before the line edit or the dialog acts on
    // it; eventFilter tells the two apart by `watched`.
    cteEmpCode_->installEventFilter(this);
    ctePasswd_->installEventFilter(this);
    connect(btnOk_, &QPushButton::clicked, this, &TEnter_frm::btnOKClick);
    setFixedSize(400, 260);
}

void TEnter_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event comes each time the dialog is shown again; FormShow runs only on the first, so
    // a user name typed meanwhile is not overwritten by the remembered one.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TEnter_frm::FormShow() {
    // When the settings file is missing, an empty LastEmpCode is written in its place and the user
    // field stays empty, so the focus goes to it.
    if (QFile::exists(db::userset::path()))
        cteEmpCode_->setText(db::userset::lastEmpCode());
    else
        db::userset::setValue(QStringLiteral("Emp"), QStringLiteral("LastEmpCode"), QString());
    // A remembered user name leaves only the password to type.
    if (cteEmpCode_->text().trimmed().isEmpty())
        cteEmpCode_->setFocus();
    else
        ctePasswd_->setFocus();
}

bool TEnter_frm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter are treated alike.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cteEmpCode_)
                cteEmpCodeEnter();
            else if (watched == ctePasswd_)
                btnOKClick();
            // The key is consumed in both fields, so the dialog's own Enter handling does not
            // press OK a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEnter_frm::btnOKClick() {
    try {
        // The controller's outcome is passed as an int; handle turns it back into an Outcome.
        handle(int(controller_.login(cteEmpCode_->text(), ctePasswd_->text())));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TEnter_frm::cteEmpCodeEnter() {
    try {
        // Enter in the user field sends both texts, so the controller can decide whether to log in
        // at once or only move to the password.
        handle(int(controller_.enterInUserField(cteEmpCode_->text(), ctePasswd_->text())));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TEnter_frm::handle(int outcome) {
    // Each Outcome has its own case; a value outside the enum matches none and does nothing.
    switch (LoginController::Outcome(outcome)) {
    case LoginController::Outcome::LoggedIn:
        accept();
        break;
    case LoginController::Outcome::EndProgram:
        reject();
        break;
    case LoginController::Outcome::Refused:
        // A refused try keeps the dialog open and selects the password, so the next keystrokes
        // replace it.
        ShowPlainMsg(LoginController::kRefusedText);
        ctePasswd_->setFocus();
        ctePasswd_->selectAll();
        break;
    case LoginController::Outcome::FocusPassword:
        ctePasswd_->setFocus();
        break;
    case LoginController::Outcome::BadUserText:
        ShowPlainMsg(LoginController::kBadUserText);
        cteEmpCode_->setFocus();
        cteEmpCode_->selectAll();
        break;
    }
}

} // namespace vadu::shell
