/*
 * Maps each column kind to how its numbers are shown, summed and typed. kindShape gives the kind's
 * range of decimals, and kindText turns a value into text: Money goes through roundCents with two
 * fixed decimals, and every other kind goes through shapedNumberText. kindValue gives the number
 * as it is shown, and columnText looks the kind up by column name in db::ColumnKinds.
 */
#include "framework/numbers/KindFormat.h"

#include "framework/numbers/Money.h"

namespace vadu::framework {

using db::ColumnKind;

KindShape kindShape(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Money:
        return {2, 2};
    case ColumnKind::Price:
        return {2, 4};
    case ColumnKind::Quantity:
    case ColumnKind::Points:
        return {0, 2};
    case ColumnKind::Rate:
        return {0, 4};
    case ColumnKind::Whole:
        return {0, 0};
    }
    // A value outside the listed kinds is shaped as Money.
    return {2, 2};
}

QString shapedNumberText(double value, int maxDecimals, int minDecimals, bool grouping) {
    QString text = fixedText(value, maxDecimals, grouping);
    int shown = maxDecimals;
    // Zeros are dropped only down to minDecimals. With 4 and 0, "10.0000" becomes "10." and the
    // point is then removed, which leaves the zero of 10 in place.
    for (; shown > minDecimals && text.endsWith(QLatin1Char('0')); --shown)
        text.chop(1);
    if (shown == 0 && text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString kindText(ColumnKind kind, double value, bool grouping) {
    if (kind == ColumnKind::Money)
        return fixedText(roundCents(value), 2, grouping);
    const KindShape shape = kindShape(kind);
    return shapedNumberText(value, shape.maxDecimals, shape.minDecimals, grouping);
}

double kindValue(ColumnKind kind, double value) {
    if (kind == ColumnKind::Money)
        return roundCents(value);
    // Other kinds round to their maximum decimals; Quantity 1.23456 becomes 123 units and then
    // 1.23.
    return wholeUnitsValue(wholeUnits(value, kindShape(kind).maxDecimals),
                           kindShape(kind).maxDecimals);
}

QString columnText(const QString& column, const QVariant& value, bool nullIsZero) {
    const std::optional<ColumnKind> kind = db::ColumnKinds::instance().kindOf(column);
    if (!kind)
        return value.toString();
    if (value.isNull() || value.toString().isEmpty())
        return nullIsZero ? kindText(*kind, 0) : QString();
    bool ok = false;
    // Text that does not parse as a number is shown unchanged.
    const double number = value.toDouble(&ok);
    return ok ? kindText(*kind, number) : value.toString();
}

NumberRule kindRule(ColumnKind kind, const QString& field) {
    switch (kind) {
    case ColumnKind::Money:
        return moneyRule(field);
    case ColumnKind::Price: {
        NumberRule rule = moneyRule(field);
        rule.decimals = 4;
        return rule;
    }
    case ColumnKind::Quantity:
        return quantityRule(field);
    case ColumnKind::Rate:
        return rateRule(field, kQuantityLimit);
    case ColumnKind::Points: {
        NumberRule rule = moneyRule(field);
        rule.decimals = 2;
        return rule;
    }
    case ColumnKind::Whole:
        return wholeNumberRule(field, -kQuantityLimit, kQuantityLimit);
    }
    return moneyRule(field);
}

} // namespace vadu::framework
