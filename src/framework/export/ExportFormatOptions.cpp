/*
 * Turns cell values into export text by the patterns and separators of ExportFormatOptions.
 * valueKind sorts a QVariant into a kind, and formatValue picks that kind's pattern. Numbers go
 * through formatNumber, which reads a prefix, grouping and a number of decimals from the pattern
 * and builds the text from a rounded string of digits. Dates and times use Qt format strings in
 * which '/' and ':' are first replaced by the configured separators.
 */
#include "framework/export/ExportFormatOptions.h"

#include "framework/dataset/NumberTypes.h"
#include "framework/numbers/Tolerance.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace vadu::exporting {

ValueKind valueKind(const QVariant& value) {
    // Invalid and null values are Empty and export as empty text.
    if (!value.isValid() || value.isNull())
        return ValueKind::Empty;
    const int type = value.metaType().id();
    // Of the types isNumberType accepts, only Double and Float are Float; every other one is
    // Integer.
    if (framework::isNumberType(type))
        return type == QMetaType::Double || type == QMetaType::Float ? ValueKind::Float
                                                                     : ValueKind::Integer;
    switch (type) {
    case QMetaType::Bool:
        return ValueKind::Boolean;
    case QMetaType::QDate:
        return ValueKind::Date;
    case QMetaType::QTime:
        return ValueKind::Time;
    case QMetaType::QDateTime:
        return ValueKind::DateTime;
    default:
        return ValueKind::Text;
    }
}

int patternDecimals(const QString& pattern) {
    // Only decimal places right after the first '.' count, and the count stops at the first other
    // character. "#,##0.00" gives 2, "0.0#%" gives 2, and a pattern with no '.' gives 0.
    const int dot = pattern.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++n;
        else
            break;
    }
    return n;
}

namespace {

// Digits of |value| rounded to `decimals` places, as "123456" with the point implied.
QString roundedDigits(double value, int decimals, bool* negative) {
    // Example: 2.675 with 2 decimals scales to 267.49999999999997, is snapped to 267.5 and rounds
    // to 268, so the digits are "268". formatNumber then splits them into "2" and "68".
    double scaled = std::fabs(value) * std::pow(10.0, decimals);
    scaled = framework::snapped(scaled); // 267.49999999999997 counts as 267.5
    const double rounded = std::round(scaled);
    *negative = value < 0 && rounded != 0;
    QString digits = QString::number(rounded, 'f', 0);
    // Zeros are padded on until there is at least one integer digit: 0.05 with 2 decimals rounds
    // to 5, "5" becomes "005", and that splits into "0" and "05".
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    return digits;
}

} // namespace

QString formatNumber(double value, const QString& pattern, const ExportFormatOptions& options) {
    // NaN and the infinities skip the pattern and come out as QString::number text.
    if (!std::isfinite(value))
        return QString::number(value);
    int firstDigit = 0;
    // The prefix is everything before the first '#' or '0', as "¥" in "¥#,###,##0.00". A pattern
    // with no digit place is taken whole as the prefix.
    while (firstDigit < pattern.size() && pattern.at(firstDigit) != QLatin1Char('#') &&
           pattern.at(firstDigit) != QLatin1Char('0'))
        ++firstDigit;
    const QString prefix = pattern.left(firstDigit);
    const bool grouping = pattern.contains(QLatin1Char(','));
    const int decimals = patternDecimals(pattern);

    bool negative = false;
    const QString digits = roundedDigits(value, decimals, &negative);
    QString intPart = digits.left(digits.size() - decimals);
    const QString fracPart = digits.right(decimals);
    if (grouping) {
        // Separators go in every three digits from the right, whatever the pattern's group widths
        // are: for "1234567" one goes in at 4 and one at 1, giving "1,234,567".
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, options.thousandSeparator);
    }
    QString out = prefix;
    // The minus sign goes before the prefix, so -5 with "¥0" gives "-¥5".
    if (negative)
        out.prepend(QLatin1Char('-'));
    out += intPart;
    if (decimals > 0)
        out += options.decimalSeparator + fracPart;
    return out;
}

namespace {

// Every '/' and ':' in the format is replaced, including any inside quoted literal text.
QString applySeparators(QString pattern, const ExportFormatOptions& options) {
    // Qt formats use '/' and ':' literally; map them to the configured separators.
    pattern.replace(QLatin1Char('/'), options.dateSeparator);
    pattern.replace(QLatin1Char(':'), options.timeSeparator);
    return pattern;
}

} // namespace

QString formatValue(const QVariant& value, const ExportFormatOptions& options) {
    // Text kinds leave the switch and use QVariant's own string conversion.
    switch (valueKind(value)) {
    case ValueKind::Empty:
        return QString();
    case ValueKind::Integer:
        return formatNumber(value.toDouble(), options.integerFormat, options);
    case ValueKind::Float:
        return formatNumber(value.toDouble(), options.floatFormat, options);
    case ValueKind::Boolean:
        return value.toBool() ? options.booleanTrue : options.booleanFalse;
    case ValueKind::Date:
        return value.toDate().toString(applySeparators(options.dateFormat, options));
    case ValueKind::Time:
        return value.toTime().toString(applySeparators(options.timeFormat, options));
    case ValueKind::DateTime:
        return value.toDateTime().toString(applySeparators(options.dateTimeFormat, options));
    case ValueKind::Text:
        break;
    }
    return value.toString();
}

} // namespace vadu::exporting
