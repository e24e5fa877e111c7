#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/deposits/Deposit.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace vadu::stock {
class PickerEdit;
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
    stock::PickerEdit* edtCheckoutTypeCode; // 结账方式 with its name
    QLineEdit* edtCheckoutMoney;
    QTableWidget* grdPayments;
    QLabel* lblFooter;
    QPushButton* btnDelete;
    QPushButton* btnDetails;
    QPlainTextEdit* edtMemo;

    const std::vector<DepositPayment>& payments() const { return payments_; }
    // The deposit written by the last successful OK.
    const QString& savedVouCode() const { return saved_; }

    void btnCheckoutTypeClick();
    // Enter in the amount box.
    void addPayment();
    void btnDeleteClick();
    void btnDetailsClick();
    void btnOKClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPayments();
    // The payment typed in the boxes; refused (box shown, focus moved) without a type or
    // with no amount, `noAmountText` naming the latter.
    std::optional<DepositPayment> typedPayment(const QString& noAmountText);

    std::vector<DepositPayment> payments_;
    QString saved_;
};

// The lines of the deposit ticket (heading first), as they are printed one under the other.
QStringList depositSlipLines(const QString& companyName, const QString& depositVouCode,
                             const QString& wristband, double total,
                             const std::vector<DepositPayment>& payments, const QString& createUser,
                             const QDateTime& created);

} // namespace vadu::frontdesk
