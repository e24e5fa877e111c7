#pragma once

#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include <QString>

#include <vector>

namespace vadu::orderdesk {

// The answer of the checks made before a checkout is written.
struct CommitCheck {
    enum class Kind {
        Ok,
        Info,          // an information box with `message`
        Error,         // an error box with `message`
        FocusPayments, // no message: the payment grid takes the focus
    };
    Kind kind = Kind::Ok;
    QString message;
    CheckoutEditor focus = CheckoutEditor::None; // the editor a recalculation refused
    bool focusPayments = false;                  // the payment grid takes the focus
    CheckoutAmounts amounts;                     // the amounts the commit writes
    bool ok() const { return kind == Kind::Ok; }
};

// The checks of 结账(F5) on the checkout's figures, in order:
//   折扣率 outside 0 to 1: "总额折扣率不能小于0或大于1!";
//   adjustments not neutral: RecalcCheckout must succeed (its refusal is answered);
//   项目小计 below 0: "优惠后总金额不能小于0!";
//   due above paid + 0.05: the payment grid takes the focus, no message;
//   due above paid + 0.009, or paid below due + change (to the cent):
//   "账务有误,[实收金额]不等于[应收金额]+[找零]" as an error.
// A shortfall of a cent to five cents is an error; a larger one only sends the cashier to
// the payment grid.
CommitCheck checkCommit(const LineTotals& lines, const CheckoutAdjustments& adjustments,
                        double deposits, const std::vector<double>& payments);

// One row of the payment grid as the commit receives it: the payment type's code (kept on
// the row, so two types of one name cannot be confused) and its amount.
struct PaymentEntry {
    QString CheckoutTypeCode;
    double amount = 0;
    bool operator==(const PaymentEntry&) const = default;
};

// The payment rows a checkout stores: every row whose amount is not 0, in grid order, in
// cents; when paid exceeds due, the change is taken off the "Cash" row, or a "Cash" row of
// minus the change is added at the end. The stored rows sum exactly to the due amount
// whenever paid covers it.
struct PaymentPlan {
    std::vector<PaymentEntry> rows;
    double change = 0;     // paid − due when positive, else 0
    double cardAmount = 0; // the "CzCard" row's amount (0 when none)
    bool hasCard = false;
};
PaymentPlan planPayments(const std::vector<PaymentEntry>& grid, double due);

// The payment type codes with a fixed meaning.
inline const QString kCardPayment = QStringLiteral("CzCard");
inline const QString kCashPayment = QStringLiteral("Cash");

// The refusal of a card payment the card does not cover, empty when it does. Without
// overdraft the balance must reach the amount; with overdraft "y" the balance plus the
// allowance must, an allowance of 0 setting no limit. The message names the card as typed,
// the balance and the amount in their shortest form:
// "会员卡号[x]卡中余额[50]不足[260], 请及时充值!".
QString cardCoverRefusal(const QString& typedCard, double balance, double amount,
                         const QString& isOverdraft, double overdraft);

// The salesperson's commission of a line at checkout: 0 for a gift line, a line without a
// salesperson or of an item without isSaleTc; otherwise MoneyTotal × SaleTcRate when the
// rate is above 0, else SaleTcMoney × number; in cents.
struct CommissionLine {
    bool isGive = false;
    bool hasSalePnl = false;
    bool isSaleTc = false;
    double SaleTcRate = 0;
    double SaleTcMoney = 0;
    double MoneyTotal = 0;
    double number = 0;
};
double lineCommission(const CommissionLine& line);

} // namespace vadu::orderdesk
