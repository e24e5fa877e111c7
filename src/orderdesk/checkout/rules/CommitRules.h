#pragma once

#include "framework/refusal/Refusal.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include <QString>

#include <vector>

namespace vadu::members {
struct CardBalances;
}

namespace vadu::orderdesk {

// The answer of the checks made before a checkout is written: the refusal (its box, text and
// the editor it sends the cashier to), and whether the payment grid takes the focus (with or
// without a refusal).
struct CommitCheck {
    framework::Check refusal;
    bool focusPayments = false;
    CheckoutAmounts amounts; // the amounts the commit writes
    bool ok() const { return !refusal && !focusPayments; }
};

// The checks of 结账(F5) on the checkout's figures, in order:
//   折扣率 outside 0 to 1: "总额折扣率不能小于0或大于1!" (to the 折扣率 editor);
//   adjustments not neutral: RecalcCheckout must succeed (its refusal is answered);
//   项目小计 below 0: "优惠后总金额不能小于0!";
//   due above paid (then the payment grid takes the focus), or paid below due + change (to
//   the cent): "账务有误,[实收金额]不等于[应收金额]+[找零]" in an error box.
// No shortfall, however large, is refused without a word.
CommitCheck checkCommit(const LineTotals& lines, const CheckoutAdjustments& adjustments,
                        double deposits, const std::vector<double>& payments);

// A payment type the cashier can pay with (Sys_CheckoutType): its code and its name.
struct CheckoutPaymentType {
    QString code;
    QString name;
};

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

// The refusal of a card payment of `amount` the card does not cover (the members' one
// overdraft rule, balanceCoversChange), nothing when it does. The message names the card as
// typed, the balance and the amount in their shortest form:
// "会员卡号[x]卡中余额[50]不足[260], 请及时充值!".
framework::Check cardCoverRefusal(const QString& typedCard, const members::CardBalances& card,
                                  double amount);

// The checks of 结账(F5) on the card box before the figures: a loaded member whose card box
// was changed since (trimmed) is warned about ("会员卡号[<loaded>]已更改为[<box as typed>],
// 请查证!"); a card payment row without a loaded member asks for the card
// ("如需使用充值卡支付,请输入会员卡号按回车", to the card box edtCardCode).
framework::Check cardBoxRefusal(const QString& loadedCard, bool memberLoaded,
                                const QString& boxText, bool paysByCard);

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
