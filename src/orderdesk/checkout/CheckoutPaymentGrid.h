#pragma once

#include "framework/dataset/EditorCommit.h"
#include "orderdesk/checkout/rules/CommitRules.h"

#include <QTableWidget>

#include <vector>

namespace vadu::orderdesk {

// The payment grid `VE` of the checkout: one row per payment type ("结账方式", "实收金额").
// An edit starts only with a digit, "-" or "." (any other key is dropped with a beep); the
// text of the open cell is read as a whole by the one parse of typed numbers: one that is not
// a plain amount ("abc", "1e308", "nan", three decimals) is refused with the parse's message
// naming 实收金额, and the cell is edited again; Enter moves to the next row, on the last row
// back to the first.
// Every accepted change emits amountsTyped (the recalculation that follows must not refill
// the grid: see TSY_ItemJZDlg::FillSuppressed). commitEditor takes the open cell's amount
// before a checkout reads the amounts; a refused one stays in its open cell.
class CheckoutPaymentGrid : public QTableWidget, public framework::CommittingView {
    Q_OBJECT

public:
    using PaymentType = CheckoutPaymentType;

    explicit CheckoutPaymentGrid(QWidget* parent = nullptr);

    // One row per type, each with the amount "0"; emits nothing.
    void setPaymentTypes(const std::vector<PaymentType>& types);
    const std::vector<PaymentType>& paymentTypes() const { return types_; }

    QString amountText(int row) const;
    // Sets a row's amount text without emitting amountsTyped (the default fill).
    void setAmountText(int row, const QString& text);
    // Empties every amount and puts `text` into the first row (the default payment).
    void fillDefault(const QString& text);

    // Every row's amount as a number (0 when empty or not a number), in grid order.
    std::vector<double> amounts() const;
    // The rows with a non-empty amount, as the commit receives them.
    std::vector<PaymentEntry> entries() const;
    // The first row with a non-zero card ("CzCard") amount; -1 when none.
    int cardRow() const;

    // Puts the focus on the first amount cell.
    void focusAmounts();
    bool commitEditor() override;

signals:
    void amountsTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class PaymentAmountDelegate;
    void amountEdited(int row, const QString& text);
    void moveToNextRow();

    std::vector<PaymentType> types_;
    bool filling_ = false;
};

// Whether a key may start the edit of an amount: digits, "-", ".".
bool isAmountCharacter(QChar c);

} // namespace vadu::orderdesk
