#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vadu::shell {

// Whether `password` is the password of user `userId` (read by a bound key, checked against
// its hash). The user's and role's disabled flags play no part. Throws DbError.
bool CheckPassword(const QString& userId, const QString& password);

// The lock screen: a small borderless modal window that only the locked user's password
// closes. Esc, the window manager's close request (Alt+F4) and any other way out are refused.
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
    bool unlocked_ = false;
};

} // namespace vadu::shell
