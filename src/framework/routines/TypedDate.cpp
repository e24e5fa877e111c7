#include "framework/routines/TypedDate.h"

#include <QRegularExpression>

namespace vadu::framework {

namespace {

// The accepted forms of a date: year, month and day, each captured.
const QRegularExpression& dashedDate() {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    return form;
}

const QRegularExpression& compactDate() {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    return form;
}

// A time of day after the date: hours and minutes, seconds optional.
const QRegularExpression& dateAndTime() {
    static const QRegularExpression form(
        QStringLiteral("^(\\S+) (\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
    return form;
}

// Only ASCII digits count: QRegularExpression's \d takes other scripts' digits as well.
bool asciiDigitsOnly(const QString& text) {
    for (const QChar c : text) {
        if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    return true;
}

} // namespace

bool typedDateIsEmpty(const QString& text) {
    return text.trimmed().isEmpty();
}

std::optional<QDate> readTypedDate(const QString& text) {
    const QString t = text.trimmed();
    if (!asciiDigitsOnly(t))
        return std::nullopt;
    for (const QRegularExpression* form : {&dashedDate(), &compactDate()}) {
        const QRegularExpressionMatch m = form->match(t);
        if (!m.hasMatch())
            continue;
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!date.isValid())
            return std::nullopt;
        return date;
    }
    return std::nullopt;
}

std::optional<QDate> readTypedDate(const QString& text, const QString& format, int year) {
    if (format == QStringLiteral("yyyy-MM-dd"))
        return readTypedDate(text);
    // The parts of the format in their order: "yyyy", "MM" or "dd", between dashes.
    const QStringList parts = format.split(QLatin1Char('-'));
    QString dashed, compact;
    for (const QString& part : parts) {
        if (part != QStringLiteral("yyyy") && part != QStringLiteral("MM") &&
            part != QStringLiteral("dd"))
            return std::nullopt; // a format this reading does not know
        const bool isYear = part == QStringLiteral("yyyy");
        dashed += (dashed.isEmpty() ? QString() : QStringLiteral("-")) +
                  (isYear ? QStringLiteral("(\\d{4})") : QStringLiteral("(\\d{1,2})"));
        compact += isYear ? QStringLiteral("(\\d{4})") : QStringLiteral("(\\d{2})");
    }
    // A month and day without a year (a birthday bound) is read against a leap year, so that
    // 29 February is a day of it.
    if (!parts.contains(QStringLiteral("yyyy")))
        while (!QDate::isLeapYear(year))
            --year;
    const QString t = text.trimmed();
    if (!asciiDigitsOnly(t))
        return std::nullopt;
    for (const QString& pattern : {dashed, compact}) {
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(t);
        if (!m.hasMatch())
            continue;
        int y = year, month = 1, day = 1;
        for (int i = 0; i < parts.size(); ++i) {
            const int value = m.captured(i + 1).toInt();
            (parts[i] == QStringLiteral("yyyy") ? y
             : parts[i] == QStringLiteral("MM") ? month
                                                : day) = value;
        }
        const QDate date(y, month, day);
        if (!date.isValid())
            return std::nullopt;
        return date;
    }
    return std::nullopt;
}

std::optional<QDateTime> readTypedDateTime(const QString& text) {
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = dateAndTime().match(t);
    if (!m.hasMatch() || !asciiDigitsOnly(t))
        return std::nullopt;
    const std::optional<QDate> date = readTypedDate(m.captured(1));
    const int seconds = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const QTime time(m.captured(2).toInt(), m.captured(3).toInt(), seconds);
    if (!date || !time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

QString refusedDateText(const QString& typed) {
    return QStringLiteral("[%1]不是有效的日期,请重新输入!").arg(typed);
}

QString refusedMomentText(const QString& typed) {
    return QStringLiteral("[%1]不是有效的时间,请重新输入!").arg(typed);
}

} // namespace vadu::framework
