/*
 * Names the checkout's rounding rules and applies one to an amount. roundingRuleIndex maps any
 * index outside 0 to 7, or any unreadable text, to rule 0.
 */
#include "orderdesk/checkout/rules/RoundingRules.h"

#include "framework/numbers/Tolerance.h"

#include <cmath>

namespace vadu::orderdesk {

namespace {

constexpr int kRuleCount = 8;

} // namespace

QStringList roundingRuleNames() {
    return {QStringLiteral("不抹零"),
            QStringLiteral("抹去小于10元的零头"),
            QStringLiteral("抹去小于5元的零头"),
            QStringLiteral("抹去小于1元的零头"),
            QStringLiteral("四舍五入到元"),
            QStringLiteral("向后取整到元"),
            QStringLiteral("四舍五入到角"),
            QStringLiteral("向后取整到角")};
}

int roundingRuleIndex(int index) {
    return index >= 0 && index < kRuleCount ? index : 0;
}

int roundingRuleIndex(const QString& text) {
    bool ok = false;
    const int index = text.trimmed().toInt(&ok);
    return ok ? roundingRuleIndex(index) : 0;
}

double applyRoundingRule(double amount, int rule) {
    const double a = framework::snapped(amount);
    const double whole = std::trunc(a);
    // Tenths and the part below the tenth, as the rules read them; the thresholds absorb
    // the representation error of the subtraction.
    const double t = (a - whole) * 10;
    // For 12.35, t is 3.4999… and h is 4.99999999999996; the 4.99999999 threshold treats that as
    // 5, so rule 6 gives 12.40.
    const double h = (t - std::trunc(t)) * 10;
    switch (roundingRuleIndex(rule)) {
    case 1:
        return std::trunc(a / 10) * 10;
    case 2: {
        const double tens = std::trunc(a / 10) * 10;
        // For example, 123.50 has 3.50 above 120, which is under 5, so it gives 120; 127.50 is
        // returned unchanged.
        return a - tens < 5 ? tens : a;
    }
    case 3:
        return whole;
    case 4: {
        const double f = a - whole;
        // A whole amount is returned as is; a fraction under 0.49999999 goes down, otherwise up.
        if (f == 0)
            return a;
        return f < 0.49999999 ? whole : whole + 1;
    }
    case 5:
        // Rule 5 returns a whole amount unchanged and moves anything above it to the next yuan.
        return whole == a ? a : whole + 1;
    case 6:
        return h < 4.99999999 ? whole + std::trunc(t) * 0.1 : whole + std::trunc(t + 1) * 0.1;
    case 7:
        return h < 0.99999999 ? a : whole + std::trunc(t + 1) * 0.1;
    default:
        return a;
    }
}

} // namespace vadu::orderdesk
