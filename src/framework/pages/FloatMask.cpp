/*
 * Formats a number by a '#0.,' mask. The first and last digit characters split the mask into
 * literal prefix and suffix text around a digit part. From the digit part it takes the maximum and
 * minimum decimals, the minimum integer digits and whether to group thousands. It then rounds the
 * absolute value, trims optional trailing zeros, pads the integer part, groups it and puts the
 * sign back.
 */
#include "framework/pages/FloatMask.h"

#include "framework/numbers/Tolerance.h"

#include <QLocale>
#include <cmath>

namespace vadu::framework {

QString formatFloatMask(double value, const QString& mask) {
    auto isDigitChar = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
               c == QLatin1Char(',');
    };
    // Only the outer literal text is split off; for "行数：###" the prefix is "行数：" and the digit
    // part is "###".
    int first = 0;
    while (first < mask.size() && !isDigitChar(mask[first]))
        ++first;
    int last = int(mask.size()) - 1;
    while (last >= first && !isDigitChar(mask[last]))
        --last;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString digits = mask.mid(first, last - first + 1);
    // A mask with no digit characters comes back unchanged, whatever the value.
    if (digits.isEmpty())
        return mask;

    const int point = int(digits.indexOf(QLatin1Char('.')));
    const QString intMask = point < 0 ? digits : digits.left(point);
    const QString decMask = point < 0 ? QString() : digits.mid(point + 1);
    const int maxDecimals = int(decMask.size());
    // Only the leading '0's of the decimal part are required: "0#0" gives one required and three
    // possible decimals.
    int minDecimals = 0;
    while (minDecimals < decMask.size() && decMask[minDecimals] == QLatin1Char('0'))
        ++minDecimals;
    const int minIntegers = int(intMask.count(QLatin1Char('0')));
    const bool grouping = intMask.contains(QLatin1Char(','));

    const double scale = std::pow(10.0, maxDecimals);
    // Snapped first and a half away from zero, as every amount is rounded.
    const double rounded = std::round(snapped(std::fabs(value) * scale)) / scale;
    QString text = QString::number(rounded, 'f', maxDecimals);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    QString fraction = maxDecimals > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // A zero integer part is dropped so a '#' mask shows no integer digit; the required '0's pad
    // it back below.
    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < minIntegers)
        whole.prepend(QLatin1Char('0'));
    // Example: 0 under "####.##" leaves both parts empty, so only the literal text is returned.
    if (whole.isEmpty() && fraction.isEmpty())
        return prefix + suffix;
    if (whole.isEmpty())
        whole = QStringLiteral("0"); // "0.5" reads better than ".5"
    if (grouping) {
        // Example: "1234567" gets a comma at index 4, then at index 1, giving "1,234,567".
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString number = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // The sign is added only when the rounded value is non-zero, so -0.001 under "0.00" shows
    // "0.00", not "-0.00".
    if (value < 0 && rounded > 0)
        number.prepend(QLatin1Char('-'));
    return prefix + number + suffix;
}

} // namespace vadu::framework
