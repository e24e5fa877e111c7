#pragma once

#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vadu::orderdesk {

class ClickLabel;

// "结账费用": the line totals on the left; the service fee, the subtotal discount, the
// rounding rule and the results on the right. Amounts show in cents.
class CheckoutAmountsBox : public QGroupBox {
    Q_OBJECT

public:
    explicit CheckoutAmountsBox(QWidget* parent);

    void showLineTotals(const LineTotals& totals);
    void showDeposits(double deposits);
    // The amounts up to 应收金额 and 优惠合计; then the payments' 实收金额 and 找零.
    void showAmounts(const CheckoutAmounts& amounts);
    void showPaid(const CheckoutAmounts& amounts);
    // The service fee rate and the amount discount back to 0, as a new checkout starts.
    void resetAdjustments();
    // The adjustment editors as typed; an empty one is set to its neutral value first, and an
    // unset rounding list to its first rule.
    AdjustmentTexts adjustmentTexts();
    int roundingRule() const;
    QLineEdit* editor(CheckoutEditor editor) const;

    // Its controls, each under its object name.
    // The line totals; the sub-totals open the lines behind them.
    ClickLabel* lblItemMoney = nullptr;
    ClickLabel* lblItemisGiveMoney = nullptr;
    ClickLabel* lblItemGiveMoney = nullptr;
    ClickLabel* lblItemZkMoney = nullptr;
    ClickLabel* lblZkMoney = nullptr;
    ClickLabel* lblItemHWFMoney = nullptr;
    ClickLabel* lblItemPriceRuleMoney = nullptr;
    // The derived amounts.
    ClickLabel* lblHWF = nullptr;
    ClickLabel* lblTotalMoney = nullptr;
    ClickLabel* lblTotalMoneyTotalDiscountMoney = nullptr;
    ClickLabel* lblMLMoney = nullptr;
    ClickLabel* lblYSMoney = nullptr;
    ClickLabel* lblYSYJ = nullptr;
    ClickLabel* lblYSJE = nullptr;
    ClickLabel* lblZKJE = nullptr;
    ClickLabel* lblSSJE = nullptr;
    ClickLabel* lblZL = nullptr;
    // The captions with the formulas in their tool tips.
    QLabel* lbl24 = nullptr;
    QLabel* lbl30 = nullptr;
    QLabel* lbl12 = nullptr;
    QLabel* lbl8 = nullptr;
    // The service fee (shown only with service-fee items) and the other adjustments.
    QWidget* GHWF = nullptr;
    QLineEdit* edtServerRate = nullptr;
    QLineEdit* edtServerMoney = nullptr;
    QLineEdit* edtTotalMoneyAgioRate = nullptr;
    QLineEdit* edtTotalMoneyAgioMoney = nullptr;
    QComboBox* edtLtMoney = nullptr;
};

// An amount as the labels show it: in cents, two decimals.
QString shownAmountText(double amount);

} // namespace vadu::orderdesk
