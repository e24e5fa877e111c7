#pragma once

#include <QString>

namespace vadu::framework {

// What a number typed into one field may be: the field's caption (named in every message),
// the decimals the column keeps and its range. Money, prices and quantities are stored as
// floating values (decimal places the screens show), so the range keeps every stored value
// exact to the cent and every product of price and quantity finite.
struct NumberRule {
    QString field;
    int decimals = 2;
    double minimum = 0;
    double maximum = 0;
    // The refusal of a value outside the range; empty: "[field]只能在min到max之间,请重新输入!".
    QString rangeText;
    // Empty text is refused ("请输入[field]!" without brackets, such as "请输入实盘数量!"): a count
    // or amount that is posted as typed, where nothing typed must never be read as 0.
    bool required = false;
};

// The same rule with empty text refused.
NumberRule requiredRule(NumberRule rule);

// The largest amount of money (and price) a column takes: 999,999,999.99.
inline constexpr double kMoneyLimit = 999999999.99;
// The largest quantity (count, hours, number of goods) a column takes: 9,999,999.99.
inline constexpr double kQuantityLimit = 9999999.99;

// Money or a price, two decimals, -kMoneyLimit to kMoneyLimit (corrections are negative).
NumberRule moneyRule(const QString& field);
// Money or a price that may not be negative.
NumberRule unsignedMoneyRule(const QString& field);
// A quantity, two decimals, -kQuantityLimit to kQuantityLimit (a negative one reverses).
NumberRule quantityRule(const QString& field);
// A quantity that may not be negative.
NumberRule unsignedQuantityRule(const QString& field);
// A rate (discount, service fee): four decimals, 0 to `maximum`.
NumberRule rateRule(const QString& field, double maximum);
// A discount rate, the price factor 0 to 1 (four decimals); out of range it is refused with
// "折扣率不能小于0或大于1!".
NumberRule discountRateRule(const QString& field);
// A whole number (an order, a count of days or minutes) from `minimum` to `maximum`.
NumberRule wholeNumberRule(const QString& field, double minimum, double maximum);

// The outcome of reading one typed number.
struct TypedNumber {
    // NotANumber: the text is no plain decimal number; OutOfRule: it is one, with too many
    // decimals or out of range, or it is empty where the rule requires a value.
    enum class State { Number, Empty, NotANumber, OutOfRule };
    State state = State::Empty;
    double value = 0;
    QString refusal; // the message to show when refused

    bool isNumber() const { return state == State::Number; }
    bool isEmpty() const { return state == State::Empty; }
    bool isRefused() const { return state == State::NotANumber || state == State::OutOfRule; }
};

// The one reading of a number a person types, the same wherever it lands and on either
// engine. Blanks around it (also the ideographic space) are dropped; full-width digits, point
// and signs count as their ASCII forms. Accepted: an optional sign, digits and at most one
// decimal point ("7", "-0.5", ".5", "7."). Refused with a message naming the field: anything
// else ("nan", "inf", "1e12", "0x10", "1,5", "7e"), more decimals than the rule keeps (trailing
// zeros do not count) and a value outside the rule's range. Only blanks is Empty; what Empty
// means (nothing to do, zero or none) is the caller's, unless the rule requires a value: then
// blanks are refused with "请输入…!" naming the field.
TypedNumber parseTypedNumber(const QString& text, const NumberRule& rule);

// The refusal for a value an operation is about to write: not finite or outside the rule's
// range (decimals are the typed parse's and the rounding rules' concern: computed amounts
// carry more). Empty when the value may be written.
QString numberRefusal(double value, const NumberRule& rule);

// The refusal of empty text where a value is required: "请输入实盘数量!".
QString requiredNumberText(const QString& field);

// The message for a value that is not finite (for checks without a range).
QString notFiniteText(const QString& field);

} // namespace vadu::framework
