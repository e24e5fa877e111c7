#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::reports {

// The WHERE conditions of a report's composed SELECT, appended one per filter that takes
// part, with every value bound (never pasted into the text). Each method adds nothing when
// its value is empty or absent.
class ReportConditions {
public:
    // `bindPrefix` names the bound values (prefix1, prefix2, ...): two sets of conditions that
    // go into one statement need different prefixes.
    explicit ReportConditions(const QString& bindPrefix = QStringLiteral("f"))
        : prefix_(bindPrefix) {}

    // A whole-day bound on a date or date-time column: from the start of `day`, or up to the
    // end of `day`.
    ReportConditions& dateFrom(const QString& column, const std::optional<QDate>& day);
    ReportConditions& dateTo(const QString& column, const std::optional<QDate>& day);
    // The column equals the trimmed text.
    ReportConditions& exact(const QString& column, const QString& text);
    // The column begins with the trimmed text (a '%' or '_' in it is matched as itself).
    ReportConditions& prefix(const QString& column, const QString& text);
    // The member kind of the radio group `grpMemType`: index 1 to 3 adds kind = that index
    // as text; 0 (全部) adds nothing.
    ReportConditions& memberType(const QString& column, int index);
    // Any further condition with its values (starting with " and ").
    ReportConditions& raw(const QString& condition, const QVariantMap& binds = {});

    // The conditions, each starting with " and ", to append after "where 1=1".
    const QString& text() const { return text_; }
    const QVariantMap& binds() const { return binds_; }

private:
    QString next(const QVariant& value);

    QString prefix_;
    QString text_;
    QVariantMap binds_;
};

} // namespace vadu::reports
