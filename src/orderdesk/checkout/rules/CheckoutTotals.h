#pragma once

#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/Refusal.h"

#include <QString>

#include <vector>

namespace vadu::orderdesk {

// One bill line as the checkout totals it: the line's values and its item's flags.
struct CheckoutLine {
    double number = 0;
    double Itemprice = 0; // list price (the charge on a time-charged line)
    double price = 0;     // unit price charged
    double Discount = 1;
    double MoneyTotal = 0;
    double CbPrice = 0;
    bool isGive = false;     // the line is given free
    bool isCanGive = false;  // the item may be given (Sp_ItemDetail.isGive)
    bool isDiscount = false; // item flags
    bool isEditPrice = false;
    bool isSpecialPrice = false; // charged at its special price: counts as discountable
    bool isHWF = false;
    bool isJiFen = false;
    bool isPriceRule = false;
};

// The line totals of a checkout: sums of each line's amounts taken to cents.
struct LineTotals {
    double ItemMoney = 0;         // 项目金额: Σ number × Itemprice, every line
    double CanGiveMoney = 0;      // 可赠送项目金额: lines of items that may be given
    double GiveMoney = 0;         // 赠送金额: gift lines
    double DiscountableMoney = 0; // 可优惠项目金额: non-gift lines of discountable,
                                  // price-editable or special-priced items
    double DiscountMoney = 0;  // 优惠金额: Σ (number × Itemprice − MoneyTotal), same lines
    double HWFBase = 0;        // 服务费项目: non-gift lines of service-fee items
    double PointsBase = 0;     // Σ number × price × Discount, non-gift lines of points items
    double PriceRuleMoney = 0; // 计时项目金额: Σ number × price, non-gift timed lines
    double Cost = 0;           // Σ CbPrice × number, every line
};

// Sums the lines, each line's amounts in cents (as its cells show them). A line of an item that is
// neither discountable, price-editable nor special-priced is charged number × Itemprice, whatever
// its price, Discount or MoneyTotal; a gift line counts in the item amount, the can-give amount,
// the gift amount and the cost only.
LineTotals SumOrderLines(const std::vector<CheckoutLine>& lines);

// The cashier's adjustments. Empty editors take the neutral values below (editorValue).
struct CheckoutAdjustments {
    double HWFRate = 0;       // 服务费率
    double HWFMoney = 0;      // +服务费
    double DiscountRate = 1;  // 折扣率 (0 to 1)
    double DiscountMoney = 0; // +金额
    int roundingRule = 0;     // 抹零规则 index; outside 0 to 7 counts as 0
    bool neutral() const;     // all four editors at 0, 0, 1, 0
};

// The four adjustment editors (None: no editor).
enum class CheckoutEditor { None, HWFRate, HWFMoney, DiscountRate, DiscountMoney };

// The field of an editor: the object name of its box in the checkout dialog ("edtServerRate",
// "edtServerMoney", "edtTotalMoneyAgioRate", "edtTotalMoneyAgioMoney"), which a refusal names
// to send the cashier back there; empty for None.
QString adjustmentField(CheckoutEditor editor);

// How an adjustment editor's text is read, by the one parse of typed numbers: named by the
// editor's caption (服务费率, +服务费, 折扣率, +金额); the rates with four decimals, the two
// amounts as money. A sign is read: a value below 0 (and a rate above 1) is refused by the
// Enter check and by RecalcCheckout with their own texts.
framework::NumberRule adjustmentRule(CheckoutEditor editor);

// The texts of the four adjustment editors.
struct AdjustmentTexts {
    QString HWFRate;
    QString HWFMoney;
    QString DiscountRate;
    QString DiscountMoney;
};

// The adjustments as typed: an empty editor is its neutral value (0, 0, 1, 0); a text that
// does not read (letters, "nan", "1e5", too many decimals...) is refused with the parse's
// message naming the editor, whose field the refusal names. Never a neutral value for a
// refused text.
struct AdjustmentsRead : framework::Outcome {
    CheckoutAdjustments adjustments;
};
AdjustmentsRead readAdjustments(const AdjustmentTexts& texts, int roundingRule);

// Enter in an adjustment editor: empty or below 0 gives "服务费率不能小于0!", "服务费不能小于0!"
// or "金额折扣不能小于0!"; 折扣率 empty, below 0 or above 1 "折扣率不能小于0或大于1!"; a text
// that does not read the parse's message; the refusal names the editor's field. Nothing when
// the value is taken.
framework::Check adjustmentEntryRefusal(CheckoutEditor editor, const QString& text);

// The derived amounts of a checkout, every one of them in whole cents: the values the screen
// shows are the values the head stores, and the rounding amount is 0 when the rule changes
// nothing.
struct CheckoutAmounts {
    double HWFTotal = 0; // 服务费 = base × 服务费率 + 服务费
    double TotalMoney = 0; // 项目小计 = 项目金额 − 赠送金额 − 优惠金额 + 服务费
    double SubtotalDiscount = 0; // 小计折扣 = 小计 × (1 − 折扣率) + 金额
    double beforeRounding = 0;   // 小计 − 小计折扣 (both in cents)
    double rounded = 0;          // 应收合计: the amount before rounding by the rule
    double LtGiveMoney = 0;      // 抹零金额 = before rounding − rounded (negative: up)
    double YaJiMoney = 0;        // 已收押金
    double RealMoney = 0;        // 应收金额 = rounded − deposits
    double DiscountTotal = 0;    // 优惠合计 = 优惠 + 赠送 + 小计折扣 + 抹零
    double SSMoney = 0;          // 实收金额: Σ of the payment amounts
    double ZLMoney = 0;          // 找零 = paid − due
};

// Refused, with the field of the editor to correct (none for the totals), or every amount
// computed.
struct RecalcResult : framework::Outcome {
    CheckoutAmounts amounts; // computed as far as the refusal allowed
};

// Computes every derived amount from the line totals, the adjustments, the deposits taken on
// the bills and the payment amounts (payment rows as numbers; see paymentAmount). Refusals,
// in order: "服务费率不允许输入小于0的数值,请重新输入!", "服务费不允许输入小于0的数值,请重新输入!",
// "总额折扣率只允许输入大于0且小于1的数值,请重新输入!" (0 and 1 accepted),
// "金额折扣不允许输入小于0的数!", "总金额小于0,请查证!", "总金额小于总金额的折扣金额,请查证!".
// The item, gift, discount and service-fee base amounts are taken to cents first, as shown;
// so are the service fee and the subtotal discount before they are added in.
RecalcResult RecalcCheckout(const LineTotals& lines, const CheckoutAdjustments& adjustments,
                            double deposits, const std::vector<double>& payments);

// A payment cell's amount: its number, 0 when empty or refused.
double paymentAmount(const QString& text);
// The refusal of a typed payment cell, by the one parse of typed numbers (money, field
// "实收金额"): letters, "nan", "inf", exponents ("1e308" is not 1308), too many decimals and
// amounts out of range are refused with the parse's message; nothing for an empty cell or an
// amount.
framework::Check paymentTextRefusal(const QString& text);

// Money to cents (framework::roundCents): the amounts as shown and stored.
double shownMoney(double amount);
// The same as a whole number of cents, for exact comparisons and sums.
long long wholeCents(double amount);

} // namespace vadu::orderdesk
