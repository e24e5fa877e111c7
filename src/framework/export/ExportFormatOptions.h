#pragma once

#include <QString>
#include <QVariant>

namespace vadu::exporting {

// How exported values are written: the separators and patterns the list pages export with.
// Patterns use '#' and '0' digit places, ',' for grouping and '.' for the decimal point;
// text before the first digit place (such as "¥") is kept as a prefix.
struct ExportFormatOptions {
    QString decimalSeparator = QStringLiteral(".");
    QString thousandSeparator = QStringLiteral(",");
    QString dateSeparator = QStringLiteral("-");
    QString timeSeparator = QStringLiteral(":");
    QString booleanTrue = QStringLiteral("true");
    QString booleanFalse = QStringLiteral("false");
    QString integerFormat = QStringLiteral("#,###,##0");
    QString floatFormat = QStringLiteral("#,###,##0.00");
    QString dateFormat = QStringLiteral("yyyy/MM/dd");
    QString timeFormat = QStringLiteral("hh:mm");
    QString dateTimeFormat = QStringLiteral("yyyy/MM/dd hh:mm");
    QString currencyFormat = QStringLiteral("¥#,###,##0.00");
};

// The kind of an exported value, which decides its pattern.
enum class ValueKind { Empty, Text, Integer, Float, Boolean, Date, Time, DateTime };

ValueKind valueKind(const QVariant& value);

// Formats a number by a pattern of ExportFormatOptions (rounded half away from zero after
// snapping to 1e-6, so 2.675 gives "2.68").
QString formatNumber(double value, const QString& pattern, const ExportFormatOptions& options);

// Number of decimals a number pattern shows.
int patternDecimals(const QString& pattern);

// The text of a value as the text, HTML and XML exports write it.
QString formatValue(const QVariant& value, const ExportFormatOptions& options);

} // namespace vadu::exporting
