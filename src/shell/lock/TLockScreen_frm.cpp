/*
 * Implements the lock screen and its password check. btnOKClick asks CheckPassword about the
 * locked user, counts wrong tries in the unlock gate, logs each one, and sets unlocked_ only on a
 * match. reject, done, closeEvent and the Escape handling all either ignore the request or depend
 * on unlocked_, so the dialog can close only after that flag is set.
 */
#include "shell/lock/TLockScreen_frm.h"

#include "db/DbError.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "shell/approval/RetryGate.h"
#include "shell/widgets/LoginBanner.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::shell {

const QString TLockScreen_frm::kWrongPasswordText = QStringLiteral("密码错误!");

// Reads the stored hash by the bound user id; when there is no such row, the answer is false and
// no hash is checked.
bool CheckPassword(const QString& userId, const QString& password) {
    const auto row = db::firstRow(QStringLiteral("SELECT SU_PS FROM Sys_user WHERE SU_ID = :u"),
                                  {{"u", userId}});
    return row && db::PasswordHash::verify(password, row->value(QStringLiteral("SU_PS")));
}

void logFailedUnlock() {
    WriteOperationLog(QStringLiteral("锁屏"), QStringLiteral("6"), QStringLiteral("解锁密码错误"));
}

TLockScreen_frm::TLockScreen_frm(const QString& userId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), userId_(userId) {
    setObjectName("TLockScreen_frm");
    setWindowTitle(QStringLiteral("锁屏"));
    setModal(true);
    auto* frame = new QFrame(this);
    frame->setObjectName("lockFrame");
    frame->setStyleSheet("QFrame#lockFrame { border: 1px solid #1f4e8c; background: #f3f7fc; }");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(new LoginBanner(QStringLiteral("系统已锁定，请输入密码解锁"), frame, 72));

    auto* body = new QWidget(frame);
    auto* form = new QFormLayout(body);
    form->setContentsMargins(40, 12, 40, 10);
    form->setVerticalSpacing(8);
    // The user field shows the locked user and is disabled, so only the password can be typed.
    cteEmpCode_ = new QLineEdit(userId, body);
    cteEmpCode_->setObjectName("cteEmpCode");
    cteEmpCode_->setToolTip(QStringLiteral("请输入用户名"));
    cteEmpCode_->setEnabled(false);
    ctePasswd_ = new QLineEdit(body);
    ctePasswd_->setObjectName("ctePasswd");
    ctePasswd_->setEchoMode(QLineEdit::Password);
    ctePasswd_->setPlaceholderText(QStringLiteral("请输入密码"));
    ctePasswd_->setToolTip(QStringLiteral("请输入密码"));
    btnOk_ = new QPushButton(QStringLiteral("登录"), body);
    btnOk_->setObjectName("btnOk");
    // The button is not auto-default; Enter in the password field is handled by the event filter
    // instead.
    btnOk_->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(ctePasswd_, 1);
    row->addWidget(btnOk_);
    form->addRow(QStringLiteral("用户名："), cteEmpCode_);
    form->addRow(QStringLiteral("密  码："), row);
    column->addWidget(body, 1);

    // Tab from the button wraps back to the password field.
    setTabOrder(btnOk_, ctePasswd_);
    ctePasswd_->installEventFilter(this);
    gate_ = new RetryGate(unlockRetryDelay(), btnOk_, this);
    connect(btnOk_, &QPushButton::clicked, this, &TLockScreen_frm::btnOKClick);
    setFixedSize(378, 194);
}

void TLockScreen_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Puts the locked user back into the field each time the screen appears.
    cteEmpCode_->setText(userId_);
    ctePasswd_->setFocus();
    // Picks up a wait that is still running in the shared unlock delay from an earlier lock.
    gate_->recheck();
}

void TLockScreen_frm::btnOKClick() {
    // No try while the wait after a wrong one runs (Enter comes here past the button).
    if (!gate_->isOpen())
        return;
    bool ok = false;
    try {
        ok = CheckPassword(userId_, ctePasswd_->text());
    } catch (const db::DbError& e) {
        // A database error is shown, no try is counted, and the screen stays locked.
        framework::showDatabaseError(e);
        return;
    }
    if (ok) {
        gate_->succeeded();
        unlocked_ = true;
        accept();
        return;
    }
    // The failure is counted before the log is written, so a failing log write still leaves the
    // wait in force.
    gate_->failed();
    try {
        logFailedUnlock();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    ShowPlainMsg(kWrongPasswordText);
    ctePasswd_->setFocus();
    // Selects the wrong text so that the next typing replaces it.
    ctePasswd_->selectAll();
}

// Only the password closes the lock screen.
void TLockScreen_frm::reject() {}

void TLockScreen_frm::done(int result) {
    // Until the screen is unlocked, done() does nothing, so accept, reject or an outside result
    // all leave the dialog open.
    if (unlocked_)
        QDialog::done(result);
}

void TLockScreen_frm::closeEvent(QCloseEvent* event) {
    if (unlocked_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TLockScreen_frm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape is swallowed rather than passed to QDialog, which would otherwise call reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TLockScreen_frm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ctePasswd_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter runs the check and is consumed, so no default button reacts as well.
            btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vadu::shell
