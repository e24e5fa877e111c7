/*
 * Builds the number rules the screens use and reads typed text against them. parseTypedNumber
 * folds full-width characters to ASCII, trims, and settles blank text by the rule's required flag.
 * It then checks the shape by hand (sign, digits, one point), counts significant decimals, lets
 * the C locale convert a normalised form and checks the range. numberRefusal is the looser check
 * for computed values, widening the range by kNumberTolerance. Both take their range message from
 * typedNumberRangeText, which prefers the rule's own rangeText.
 */
#include "framework/numbers/TypedNumber.h"

#include "framework/CommonTexts.h"
#include "framework/numbers/Tolerance.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vadu::framework {

namespace {

// The ASCII form of a full-width digit, point or sign; other characters stay.
QChar typedNumberAscii(QChar c) {
    const char16_t u = c.unicode();
    // Full-width digits U+FF10 to U+FF19 map by offset: U+FF13 gives '3'.
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(u - 0xFF10 + '0');
    switch (u) {
    case 0xFF0E: // ．
    case 0x3002: // 。 typed for a point by a Chinese input method
        return QLatin1Char('.');
    case 0xFF0D: // －
        return QLatin1Char('-');
    case 0xFF0B: // ＋
        return QLatin1Char('+');
    default:
        return c;
    }
}

// A limit as the message shows it: money with its cents, beyond them no trailing zeros.
QString typedNumberLimitText(double value, int decimals) {
    // Cents always show, zeros past them are trimmed: 1 at four decimals gives "1.0000" and then
    // "1.00", 0 at no decimals stays "0".
    QString text = QString::number(value, 'f', decimals);
    const int kept = std::min(decimals, 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    while (point >= 0 && text.size() - point - 1 > kept && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString typedNumberRangeText(const NumberRule& rule) {
    if (!rule.rangeText.isEmpty())
        return rule.rangeText;
    return QStringLiteral("[%1]只能在%2到%3之间,请重新输入!")
        .arg(rule.field, typedNumberLimitText(rule.minimum, rule.decimals),
             typedNumberLimitText(rule.maximum, rule.decimals));
}

NumberRule typedNumberRule(const QString& field, double minimum, double maximum) {
    // Money and quantity rules share two decimals; only the range passed in differs.
    return NumberRule{.field = field, .decimals = 2, .minimum = minimum, .maximum = maximum};
}

} // namespace

NumberRule moneyRule(const QString& field) {
    return typedNumberRule(field, -kMoneyLimit, kMoneyLimit);
}

NumberRule unsignedMoneyRule(const QString& field) {
    return typedNumberRule(field, 0, kMoneyLimit);
}

NumberRule quantityRule(const QString& field) {
    return typedNumberRule(field, -kQuantityLimit, kQuantityLimit);
}

NumberRule unsignedQuantityRule(const QString& field) {
    return typedNumberRule(field, 0, kQuantityLimit);
}

NumberRule rateRule(const QString& field, double maximum) {
    // Rates keep four decimals and never go below zero; only the maximum varies.
    return NumberRule{.field = field, .decimals = 4, .minimum = 0, .maximum = maximum};
}

NumberRule discountRateRule(const QString& field) {
    NumberRule rule = rateRule(field, 1);
    // The generated "[field]只能在…" text is replaced by the shared discount message.
    rule.rangeText = discountRangeText();
    return rule;
}

NumberRule wholeNumberRule(const QString& field, double minimum, double maximum) {
    return NumberRule{.field = field, .decimals = 0, .minimum = minimum, .maximum = maximum};
}

NumberRule requiredRule(NumberRule rule) {
    rule.required = true;
    return rule;
}

QString requiredNumberText(const QString& field) {
    return QStringLiteral("请输入%1!").arg(field);
}

TypedNumber parseTypedNumber(const QString& text, const NumberRule& rule) {
    QString t;
    t.reserve(text.size());
    for (const QChar c : text)
        t.append(c == QChar(0x3000) ? QChar(QLatin1Char(' ')) : typedNumberAscii(c));
    t = t.trimmed();
    TypedNumber out;
    // After trimming, blank text is refused only when the rule requires a value; otherwise it
    // stays Empty with value 0.
    if (t.isEmpty() && rule.required) {
        out.state = TypedNumber::State::OutOfRule;
        out.refusal = requiredNumberText(rule.field);
        return out;
    }
    if (t.isEmpty())
        return out;
    // Every refusal leaves value at 0; the state defaults to OutOfRule and only the shape test
    // passes NotANumber.
    const auto refuse = [&](const QString& message,
                            TypedNumber::State state = TypedNumber::State::OutOfRule) {
        out.state = state;
        out.refusal = message;
        return out;
    };
    // Sign, digits, at most one point; at least one digit. Nothing else: no exponent, no
    // grouping, no "nan"/"inf" words, no hexadecimal.
    qsizetype i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))
        ++i;
    int digits = 0, decimals = 0, trailingZeros = 0;
    // A lone sign leaves wellFormed false from the start, so "-" is refused as not a number.
    bool point = false, wellFormed = i < t.size();
    for (; i < t.size() && wellFormed; ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.')) {
            // A second point stops the loop as malformed: "1.2.3" is refused.
            wellFormed = !point;
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
            if (point) {
                ++decimals;
                // Zeros after the point are counted apart and reset by any other digit: "1.2500"
                // ends with decimals 4 and trailingZeros 2.
                trailingZeros = c == QLatin1Char('0') ? trailingZeros + 1 : 0;
            }
        } else {
            wellFormed = false;
        }
    }
    // A zero digit count catches "." and "+."; the message quotes the trimmed original text, not
    // the folded ASCII form.
    if (!wellFormed || digits == 0)
        return refuse(QStringLiteral("[%1]中输入的[%2]不是有效的数值,请重新输入!")
                          .arg(rule.field, text.trimmed()),
                      TypedNumber::State::NotANumber);
    // Only significant decimals count: "1.2500" gives 4 - 2 = 2 and passes under two decimals,
    // while "1.255" gives 3 and is refused.
    if (decimals - trailingZeros > rule.decimals)
        return refuse(rule.decimals == 0
                          ? QStringLiteral("[%1]只能输入整数,请重新输入!").arg(rule.field)
                          : QStringLiteral("[%1]最多只能有%2位小数,请重新输入!")
                                .arg(rule.field)
                                .arg(rule.decimals));
    // The C locale's reading, on a form it certainly takes: no '+', a digit on both sides of
    // the point.
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype signLength = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    // ".5" becomes "0.5" and "-.5" becomes "-0.5"; just below, "7." becomes "7.0".
    if (t.mid(signLength).startsWith(QLatin1Char('.')))
        t.insert(signLength, QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('.')))
        t.append(QLatin1Char('0'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // A digit string too long to convert fails ok or is not finite, and is refused with the range
    // message rather than as not a number.
    if (!ok || !std::isfinite(value) || value < rule.minimum || value > rule.maximum)
        return refuse(typedNumberRangeText(rule));
    out.state = TypedNumber::State::Number;
    // -0 compares equal to 0, so "-0" and "-0.00" read as plain 0.
    out.value = value == 0 ? 0 : value; // no "-0"
    return out;
}

QString numberRefusal(double value, const NumberRule& rule) {
    // Non-finite values are tested first because NaN fails both comparisons below and would pass
    // as in range.
    if (!std::isfinite(value))
        return notFiniteText(rule.field);
    // A computed value a hair outside (price × quantity × rate) is still the limit.
    if (value < rule.minimum - kNumberTolerance || value > rule.maximum + kNumberTolerance)
        return typedNumberRangeText(rule);
    return {};
}

QString notFiniteText(const QString& field) {
    return QStringLiteral("[%1]不是有效的数值,请重新输入!").arg(field);
}

} // namespace vadu::framework
