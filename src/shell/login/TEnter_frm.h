#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vadu::shell {

class LoginController;

// The login dialog "登录": user id or card number and password, three tries. Accepted after
// a successful login; rejected when the operator closes it or the last try fails.
class TEnter_frm : public QDialog {
    Q_OBJECT
public:
    explicit TEnter_frm(LoginController& controller, QWidget* parent = nullptr);

    QLineEdit* cteEmpCode() const { return cteEmpCode_; }
    QLineEdit* ctePasswd() const { return ctePasswd_; }
    QPushButton* btnOk() const { return btnOk_; }

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void cteEmpCodeEnter();
    void handle(int outcome);

    LoginController& controller_;
    QLineEdit* cteEmpCode_;
    QLineEdit* ctePasswd_;
    QPushButton* btnOk_;
    bool shown_ = false;
};

} // namespace vadu::shell
