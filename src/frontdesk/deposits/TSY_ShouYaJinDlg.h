#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/deposits/Deposit.h"

class QLineEdit;
class QPlainTextEdit;

namespace vadu::framework {
class LineGatherer;
}

namespace vadu::frontdesk {

// "收缴押金": takes one deposit on an open bill, paid with one or more payment types.
class TSY_ShouYaJinDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TSY_ShouYaJinDlg(QWidget* parent = nullptr);

    QString opvouCode; // set by the opener

    QLineEdit* edtvouCode;
    QLineEdit* edtShouPaiCode;
    QLineEdit* edtYiJiaoYaJin;
    QLineEdit* edtvouDate;
    // 结账方式 (from its pick list), 结账金额, "删除" and the payment rows.
    framework::LineGatherer* payments;
    QPushButton* btnDetails;
    QPlainTextEdit* edtMemo;

    // The deposit written by the last successful OK.
    const QString& savedVouCode() const { return saved_; }

    void btnCheckoutTypeClick();
    void btnDetailsClick();
    void btnOKClick();

protected:
    void FormShow() override;

private:
    QString saved_;
};

// The lines of the deposit ticket (heading first), as they are printed one under the other.
QStringList depositSlipLines(const QString& companyName, const QString& depositVouCode,
                             const QString& wristband, double total,
                             const std::vector<DepositPayment>& payments, const QString& createUser,
                             const QDateTime& created);

} // namespace vadu::frontdesk
