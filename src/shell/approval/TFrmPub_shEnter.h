#pragma once

#include <QDialog>
#include <QVariant>

class QLineEdit;
class QPushButton;

namespace vadu::shell {

class RetryGate;

// Supervisor approval "审核登录": another user who holds the right of `AuthMode` enters a user
// id or card number and password. The caller sets AuthMode, shows the dialog modally and goes
// on only when AuthUserId is not empty afterwards. Every wrong try is written to the
// operation log and makes the next one wait (1 s, 2 s, 4 s ...; the desk's approval delay,
// which outlives the dialog), with 登录 disabled meanwhile.
class TFrmPub_shEnter : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPub_shEnter(QWidget* parent = nullptr);

    QString AuthMode;
    // SU_ID of the approving user; empty when nobody approved.
    QString AuthUserId;
    // The approving user's SU_ID after an approval; "n" when the dialog closed without one.
    QString AuthResult = QStringLiteral("n");
    // The approving role's DiscountRate (mode "Discount"); null when it has none.
    QVariant AuthDiscountRate;

    QLineEdit* cteEmpCode() const { return cteEmpCode_; }
    QLineEdit* ctePasswd() const { return ctePasswd_; }
    QPushButton* btnOk() const { return btnOk_; }
    RetryGate* retryGate() const { return gate_; }

    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* cteEmpCode_;
    QLineEdit* ctePasswd_;
    QPushButton* btnOk_;
    RetryGate* gate_;
    bool confirmed_ = false;
};

} // namespace vadu::shell
