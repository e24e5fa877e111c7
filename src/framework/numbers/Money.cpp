#include "framework/numbers/Money.h"

#include "framework/numbers/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vadu::framework {

namespace {

// 10^decimals. The powers up to 10^22 are exact doubles; a table spares the library call on
// every cell that is shown or summed.
double scale(int decimals) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return decimals >= 0 && decimals < int(std::size(kPowers)) ? kPowers[decimals]
                                                               : std::pow(10.0, decimals);
}

// The value scaled by 10^decimals, snapped and rounded half away from zero.
double roundedScaled(double value, int decimals) {
    // Snapped after scaling: 1.005 * 100 is 100.49999999999999 and counts as 100.5.
    return std::round(snapped(value * scale(decimals)));
}

} // namespace

double roundCents(double amount) {
    return roundedScaled(amount, 2) / 100.0;
}

long long wholeCents(double amount) {
    return wholeUnits(amount, 2);
}

long long wholeUnits(double value, int decimals) {
    return std::llround(roundedScaled(value, std::max(decimals, 0)));
}

double wholeUnitsValue(long long units, int decimals) {
    return double(units) / scale(std::max(decimals, 0));
}

QString fixedText(double value, int decimals, bool grouping) {
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = std::max(decimals, 0);
    const double scaled = roundedScaled(value, decimals);
    // 0.0 instead of -0.0: a tiny negative amount shows as "0.00".
    const double rounded = scaled == 0 ? 0.0 : scaled / scale(decimals);
    QString text = QString::number(rounded, 'f', decimals);
    if (grouping) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const qsizetype firstDigit = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        for (qsizetype i = (point < 0 ? text.size() : point) - 3; i > firstDigit; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    return text;
}

QString moneyText(double amount) {
    return fixedText(amount, 2);
}

} // namespace vadu::framework
