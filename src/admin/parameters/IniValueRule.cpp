/*
 * Decides which system parameters hold numbers and normalises their typed values. iniValueRule
 * looks the trimmed code up in kNumeric and maps its Kind to a NumberRule. iniValueToStore parses
 * the typed text with that rule and writes the number back in its shortest form.
 */
#include "admin/parameters/IniValueRule.h"

namespace vadu::admin {

namespace {

enum class Kind { Money, Count, Points, Days };

struct NumericParameter {
    const char* code;
    Kind kind;
};

// Codes not listed here get no rule, so their values are stored as typed.
const NumericParameter kNumeric[] = {
    {"200140", Kind::Count},  // cards per identity number
    {"200150", Kind::Money},  // entry fee of a stored-value card
    {"200160", Kind::Count},  // uses a count card gives per entry
    {"200200", Kind::Money},  // balance warning
    {"200210", Kind::Points}, // points warning
    {"200220", Kind::Days},   // expiry warning
    {"200230", Kind::Days},   // lapse warning
    {"200240", Kind::Days},   // locker expiry warning
};

} // namespace

std::optional<framework::NumberRule> iniValueRule(const QString& iniCode, const QString& iniName) {
    const QString code = iniCode.trimmed();
    // Every refusal names the parameter as name(code): a name " X " with code " 200200 " gives
    // "X(200200)".
    const QString field = QStringLiteral("%1(%2)").arg(iniName.trimmed(), code);
    for (const NumericParameter& p : kNumeric) {
        if (code != QLatin1String(p.code))
            continue;
        switch (p.kind) {
        case Kind::Money:
            return framework::unsignedMoneyRule(field);
        case Kind::Points:
            return framework::unsignedQuantityRule(field);
        case Kind::Count:
            // Counts are whole numbers from 0 to 9999; days are whole numbers from 0 to 36500.
            return framework::wholeNumberRule(field, 0, 9999);
        case Kind::Days:
            return framework::wholeNumberRule(field, 0, 36500);
        }
    }
    return std::nullopt;
}

QString iniValueToStore(const QString& iniCode, const QString& iniName, const QString& value,
                        QString* refusal) {
    const std::optional<framework::NumberRule> rule = iniValueRule(iniCode, iniName);
    if (!rule)
        return value;
    const framework::TypedNumber typed = framework::parseTypedNumber(value, *rule);
    if (typed.isRefused()) {
        if (refusal)
            *refusal = typed.refusal;
        // A refused value is returned unchanged, so the caller can keep it on screen for
        // correction.
        return value;
    }
    if (typed.isEmpty())
        return QString();
    // Trailing zeros are dropped only when a point is present: with 2 decimals, 12.50 becomes
    // "12.50" then "12.5", and 3 becomes "3.00" then "3"; with 0 decimals, "100" keeps its zeros.
    QString text = QString::number(typed.value, 'f', rule->decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace vadu::admin
