#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vadu::shell {

class RetryGate;

// Whether `password` is the password of user `userId` (read by a bound key, checked against
// its hash). The user's and role's disabled flags play no part. Throws DbError.
bool CheckPassword(const QString& userId, const QString& password);

// The operation-log row of a wrong password on the lock screen ("锁屏", code "6", under the
// locked user). Throws DbError.
void logFailedUnlock();

// The lock screen: a small borderless modal window that only the locked user's password
// closes. Esc, the window manager's close request (Alt+F4) and any other way out are refused.
// Every wrong password is written to the operation log and makes the next try wait (1 s, 2 s,
// 4 s ...; the desk's unlock delay), with 登录 disabled meanwhile.
class TLockScreen_frm : public QDialog {
    Q_OBJECT
public:
    static const QString kWrongPasswordText; // "密码错误!"

    explicit TLockScreen_frm(const QString& userId, QWidget* parent = nullptr);

    const QString& userId() const { return userId_; }
    bool isUnlocked() const { return unlocked_; }
    QLineEdit* cteEmpCode() const { return cteEmpCode_; }
    QLineEdit* ctePasswd() const { return ctePasswd_; }
    QPushButton* btnOk() const { return btnOk_; }
    RetryGate* retryGate() const { return gate_; }

    void btnOKClick();
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString userId_;
    QLineEdit* cteEmpCode_;
    QLineEdit* ctePasswd_;
    QPushButton* btnOk_;
    RetryGate* gate_;
    bool unlocked_ = false;
};

} // namespace vadu::shell
