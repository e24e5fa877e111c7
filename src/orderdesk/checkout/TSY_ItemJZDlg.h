#pragma once

#include "framework/report/ReportCaller.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "orderdesk/checkout/CheckoutDevices.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/panels/CheckoutAmountsBox.h"
#include "orderdesk/checkout/panels/CheckoutLinesPanel.h"
#include "orderdesk/checkout/panels/CheckoutMemberBox.h"
#include "orderdesk/checkout/panels/ClickLabel.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace vadu::framework {
class DataSet;
} // namespace vadu::framework

namespace vadu::orderdesk {

class CheckoutPaymentGrid;

// 项目结账: settles one bill or one merge group. The opener sets CheckVouCode and
// CheckMergevouCode, shows it modally (holding the bill lock) and frees it. The dialog lists
// the lines, finds the member's card (its discounts go onto the lines at once), lets the
// cashier change a line's price or discount, totals the lines, takes the service fee, the
// subtotal discount, the rounding rule and the payments, and commits the checkout in one
// transaction; then the cash drawer opens and the receipt prints.
// Its controls are reached through its panels: the lines, the member box and the amounts box.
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

    // The panels and their controls.
    CheckoutLinesPanel& linesPanel() const { return *linesPanel_; }
    CheckoutMemberBox& memberBox() const { return *memberBox_; }
    CheckoutAmountsBox& amountsBox() const { return *amountsBox_; }

    // Controls besides those of the panels.
    framework::DataSet* qryOrderDetail;
    CheckoutPaymentGrid* VE;
    QPushButton* btnBingDan;
    QPushButton* btnChaiDan;
    QPushButton* btnZDSJ;
    QPushButton* btnTQX;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // The buttons left of 结账(F5) and 退出, and what every control does.
    void addBillButtons();
    void connectControls();
    CheckoutScope scope() const;
    // The adjustment editors as typed (empty ones set to their neutral values first).
    AdjustmentsRead adjustments();
    // Enter in an adjustment editor: its check, then the amounts follow.
    void adjustmentEntered(CheckoutEditor editor);
    void showMember(const CheckoutMember& member, const std::optional<QByteArray>& photo);
    void clearMember();
    // Opens a drill-down of the label (when its value is not 0) by class name.
    void openDrillDown(ClickLabel* label, const QString& className, const QString& mode);
    // Runs a hand edit of the selected line; after it was written the amounts follow.
    bool runLineEdit(const std::function<framework::Outcome()>& write);
    std::unique_ptr<QDialog> createBillDialog(const QString& className, const QVariantMap& inputs);
    void reloadCheckout();
    bool runMergeDialog(const QString& className, const QVariantMap& inputs, bool split);
    void unlockOnce();

    CheckoutLinesPanel* linesPanel_;
    CheckoutMemberBox* memberBox_;
    CheckoutAmountsBox* amountsBox_;
    LineTotals lineTotals_;
    CheckoutAmounts amounts_;
    double deposits_ = 0;
    std::optional<CheckoutMember> member_;
    CheckoutDevices devices_;
    CheckoutCommitResult committed_;
    report::ReportDataSetPtr linesShown_;
    bool unlocked_ = false;
};

// Registers the dialog with the shell's registry under "TSY_ItemJZDlg" (inputs CheckVouCode,
// CheckMergevouCode).
void registerCheckoutDialog();

} // namespace vadu::orderdesk
