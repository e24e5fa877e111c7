#pragma once

#include "framework/numbers/TypedNumber.h"
#include "members/ledger/CardLedger.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vadu {
class TBase_frm;
}

namespace vadu::members {

// The payment lines of a recharge: payment type `edtJZFS` (filled only from the picker over
// Sys_CheckoutType, a card payment left out: a card is not recharged from a card) with its
// name `edtJZFSM`, amount `edtCZJE`, "增加" (hidden; Enter in the amount adds the line),
// "删除", and the grid of lines with its footer: row count "行数：N" and the sum. An amount may
// be negative (a correction) but not 0; it is read by the one parse of typed numbers (refused
// with a message naming "结账金额").
class PaymentLines : public QWidget {
    Q_OBJECT

public:
    // `prefix` names the children ("" → edtJZFS, edtJZFSM, edtCZJE, btnAdd, btnDel, mtmoreCheck;
    // "Time" → edtTimeJZFS, edtTimeJZFSM, edtTimeCZJE, btnTimeAdd, btnTimeDel,
    // mtTimemoreCheck). `owner` shows the pick list.
    PaymentLines(TBase_frm* owner, QWidget* parent = nullptr, const QString& prefix = QString());

    QLineEdit* edtJZFS;
    QLineEdit* edtJZFSM;
    QToolButton* btnJZFS;
    QLineEdit* edtCZJE;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QTableWidget* grid;
    QLabel* lblFooter;

    // Asked before the picker and before a line is added: true when a card is loaded (the
    // check shows its own message).
    void setCardCheck(std::function<bool()> check) { cardCheck_ = std::move(check); }

    // The picker: "请输入会员卡号!" without a card; then the pick list of payment types.
    void pickPaymentType();
    // Sets the payment type as the picker does.
    void choosePaymentType(const QString& code, const QString& name);

    // Adds the typed line (checks: card, "请输入结账方式!", "请输入结帐金额后按回车键!").
    bool addLine();
    // Removes the current line.
    void deleteLine();
    // Before posting: a payment type or an amount typed but not added is taken as a line, as
    // Enter would, also beside the lines in the grid; with no line in the grid they stand for
    // the one line. A half line is refused ("请输入结账方式!", "请输入充值金额后按回车键!", the
    // amount's parse message) and nothing is posted. True when there are lines and nothing
    // typed was left out.
    bool takeTypedLine();
    // Whether a payment type or an amount (other than the cleared 0) is typed but not added.
    bool hasTypedLine() const;

    std::vector<PaymentLine> lines() const;
    double sum() const { return paymentSum(lines()); }
    int count() const;
    void clearLines();

signals:
    void lineAdded();

private:
    // Appends the typed type and amount as a line and clears them; the refusal of a missing
    // type, or of a missing amount with `noAmount`.
    bool appendTypedLine(const QString& noAmount);
    void appendRow(const PaymentLine& line);
    void updateFooter();
    // The typed amount by the one parse of typed numbers, to cents.
    framework::TypedNumber typedAmount() const;

    TBase_frm* owner_;
    std::function<bool()> cardCheck_;
};

} // namespace vadu::members
