#pragma once

#include "framework/report/ReportCaller.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "orderdesk/checkout/CheckoutDevices.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include <QLabel>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

class CheckoutPaymentGrid;

// A total that opens its drill-down when clicked.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// 项目结账: settles one bill or one merge group. The opener sets CheckVouCode and
// CheckMergevouCode, shows it modally (holding the bill lock) and frees it. The dialog lists
// the lines, finds the member's card (its discounts go onto the lines at once), lets the
// cashier change a line's price or discount, totals the lines, takes the service fee, the
// subtotal discount, the rounding rule and the payments, and commits the checkout in one
// transaction; then the cash drawer opens and the receipt prints.
class TSY_ItemJZDlg : public TBaseDialog_frm, public report::ReportDataProvider {
    Q_OBJECT

public:
    explicit TSY_ItemJZDlg(QWidget* parent = nullptr);
    ~TSY_ItemJZDlg() override;

    // Inputs.
    QString CheckVouCode;
    QString CheckMergevouCode;

    // State.
    QString MemberCardCode;
    QString CardMedium;
    bool FillSuppressed = false;
    // 'y' while a commit runs and after it was made; back to 'n' whenever one is not made
    // (CommitGuard). A 结账 that finds it 'y' does nothing.
    QString isCommitting = QStringLiteral("n");

    // The steps of the dialog (each shows its own messages).
    void LoadCheckoutBills();
    void LoadCheckoutMember(const QString& text);
    void SumOrderLines();
    bool RecalcCheckout();
    void ReloadCheckoutLines();
    void PrepareCheckOrder(bool resetEditors = true);
    // True only when this call wrote the checkout.
    bool CommitCheckout();

    // Buttons and keys.
    void btnOKClick();
    void btnReadCardClick();
    void edtCardCodeKeyDown();
    void btnXGDJClick();
    void btnXMZKClick();
    void btnBingDanClick();
    void btnChaiDanClick();
    void btnZDSJClick();
    void btnTQXClick();
    void btnCancelClick() override;

    // The amounts as last computed.
    const LineTotals& lineTotals() const { return lineTotals_; }
    const CheckoutAmounts& amounts() const { return amounts_; }
    double deposits() const { return deposits_; }
    bool memberLoaded() const { return member_.has_value(); }
    // The number of the checkout written by the last successful commit.
    const QString& committedVouCode() const { return committed_.vouCode; }

    // The receipt's datasets: "结账明细" and "结账方式" of the committed checkout (empty before),
    // "开单信息", "下单明细" as the grid last showed them and "押金明细".
    report::ReportDataSets reportDataSets() const override;

    // Asks a number on the keypad (prompt → answer); tests replace it.
    std::function<QString(const QString& prompt)> askKeypad;

    // Controls.
    framework::DataSet* qryOrderDetail;
    framework::DataGrid* DataGridDBTableView4;
    QLabel* lbl18;
    QLabel* lbl19;
    QLabel* lbl20;
    QLineEdit* edtBegTime;
    QLineEdit* edtEndTime;
    QLineEdit* edtMinsTotal;
    CheckoutPaymentGrid* VE;
    QWidget* GHWF;
    QLineEdit* edtServerRate;
    QLineEdit* edtServerMoney;
    QLineEdit* edtTotalMoneyAgioRate;
    QLineEdit* edtTotalMoneyAgioMoney;
    QComboBox* edtLtMoney;
    QLineEdit* edtCardCode;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardYuE;
    QLineEdit* edtCardType;
    QLineEdit* edtCardZk;
    QLabel* imgMember;
    QPushButton* btnReadCard;
    ClickLabel* lblItemMoney;
    ClickLabel* lblItemisGiveMoney;
    ClickLabel* lblItemGiveMoney;
    ClickLabel* lblItemZkMoney;
    ClickLabel* lblZkMoney;
    ClickLabel* lblItemHWFMoney;
    ClickLabel* lblItemPriceRuleMoney;
    ClickLabel* lblHWF;
    ClickLabel* lblTotalMoney;
    ClickLabel* lblTotalMoneyTotalDiscountMoney;
    ClickLabel* lblMLMoney;
    ClickLabel* lblYSMoney;
    ClickLabel* lblYSYJ;
    ClickLabel* lblYSJE;
    ClickLabel* lblZKJE;
    ClickLabel* lblSSJE;
    ClickLabel* lblZL;
    QLabel* lbl24;
    QLabel* lbl30;
    QLabel* lbl12;
    QLabel* lbl8;
    QPushButton* btnBingDan;
    QPushButton* btnChaiDan;
    QPushButton* btnXGDJ;
    QPushButton* btnXMZK;
    QPushButton* btnZDSJ;
    QPushButton* btnTQX;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    CheckoutScope scope() const;
    // The adjustment editors as typed (empty ones set to their neutral values first).
    AdjustmentsRead adjustments();
    QLineEdit* editorOf(CheckoutEditor editor) const;
    // Enter in an adjustment editor: its check, then the amounts follow.
    void adjustmentEntered(CheckoutEditor editor);
    void qryOrderDetailAfterScroll();
    void showMember(const CheckoutMember& member, const std::optional<QByteArray>& photo);
    void clearMember();
    void focusEditor(CheckoutEditor editor);
    // Opens a drill-down of the label (when its value is not 0) by class name.
    void openDrillDown(ClickLabel* label, const QString& className, const QString& mode);
    // Runs a hand edit of the selected line; after it was written the amounts follow.
    bool runLineEdit(const std::function<QString()>& write);
    std::unique_ptr<QDialog> createBillDialog(const QString& className, const QVariantMap& inputs);
    void reloadCheckout();
    bool runMergeDialog(const QString& className, const QVariantMap& inputs, bool split);
    void showLineTotals();
    void unlockOnce();

    LineTotals lineTotals_;
    CheckoutAmounts amounts_;
    double deposits_ = 0;
    std::optional<CheckoutMember> member_;
    CheckoutDevices devices_;
    CheckoutCommitResult committed_;
    report::ReportDataSetPtr linesShown_;
    framework::GridFooter* footer_ = nullptr;
    bool unlocked_ = false;
};

// Registers the dialog with the shell's registry under "TSY_ItemJZDlg" (inputs CheckVouCode,
// CheckMergevouCode).
void registerCheckoutDialog();

} // namespace vadu::orderdesk
