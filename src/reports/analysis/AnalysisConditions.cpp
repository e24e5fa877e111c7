/*
 * Turns the member and staff query panels into WhereText conditions. Each helper in `where`
 * appends " and …" clauses with bound values, or nothing when its input is empty, absent or not
 * above zero. memberConditions walks the member filter column list and dispatches on each column's
 * kind. staffConditions and resignationConditions share staffCriteria and staffFlags, and differ
 * in the status clauses they add. Column names are formatted into the SQL text, while the compared
 * values are bound.
 */
#include "reports/analysis/AnalysisConditions.h"
#include "db/Database.h"

#include "db/Dialect.h"
#include "db/LikePattern.h"
#include "framework/pages/BirthdayRange.h"
#include "members/rules/MemberFilter.h"
#include "staff/personnel/StaffList.h"

namespace vadu::reports {

namespace where {

// For date text shaped yyyy-MM-dd, start position 6 with length 5 picks out the MM-dd part.
QString monthDay(const QString& column) {
    return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(10)), 6, 5)").arg(column);
}

// An absent or invalid date adds no clause for that side.
void dateRange(WhereText& w, const QString& column, const std::optional<QDate>& from,
               const std::optional<QDate>& to) {
    if (from && from->isValid())
        w.add(QStringLiteral(" and %1 >= ?").arg(column), {db::toDbDate(*from)});
    // The upper bound is exclusive on the day after `to`, so a timestamp anywhere during the last
    // day still matches.
    if (to && to->isValid())
        w.add(QStringLiteral(" and %1 < ?").arg(column), {db::toDbDate(to->addDays(1))});
}

void birthdayRange(WhereText& w, const QString& column, const std::optional<QDate>& from,
                   const std::optional<QDate>& to) {
    w.add(framework::birthdayRange(db::Database::dialect(), column, from, to));
}

void equals(WhereText& w, const QString& column, const QString& text) {
    const QString value = text.trimmed();
    if (!value.isEmpty())
        w.add(QStringLiteral(" and %1 = ?").arg(column), {value});
}

void prefix(WhereText& w, const QString& column, const QString& text) {
    const QString value = text.trimmed();
    if (!value.isEmpty())
        w.add(QStringLiteral(" and ") + db::Database::dialect().like(column, QStringLiteral("?")),
              {db::likePrefix(value)});
}

// A bound of zero or below means no limit on that side; both bounds are inclusive.
void numberRange(WhereText& w, const QString& column, double lower, double upper) {
    if (lower > 0)
        w.add(QStringLiteral(" and %1 >= ?").arg(column), {lower});
    if (upper > 0)
        w.add(QStringLiteral(" and %1 <= ?").arg(column), {upper});
}

// Non-numeric text falls back to an exact match. Numeric text binds both forms: '3' or '03' binds
// '3' and '03', while '12' binds '12' twice.
void twoDigitCode(WhereText& w, const QString& column, const QString& text) {
    const QString value = text.trimmed();
    if (value.isEmpty())
        return;
    bool isNumber = false;
    const int n = value.toInt(&isNumber);
    if (!isNumber) {
        equals(w, column, value);
        return;
    }
    w.add(QStringLiteral(" and (%1 = ? or %1 = ?)").arg(column),
          {QString::number(n), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))});
}

} // namespace where

WhereText memberConditions(const members::MemberFilter& filter) {
    using members::FilterKind;
    WhereText w;
    // A column gets a condition only when this list names it. A missing entry in the filter's maps
    // yields a default value, which adds no clause.
    for (const members::FilterColumn& fc : members::memberFilterColumns()) {
        const QString column = QString::fromLatin1(fc.column);
        const QString text = filter.texts.value(column);
        switch (fc.kind) {
        case FilterKind::Date: {
            const auto range = filter.dates.value(column);
            where::dateRange(w, column, range.first, range.second);
            break;
        }
        case FilterKind::Birthday:
            where::birthdayRange(w, column, filter.birthdayFrom, filter.birthdayTo);
            break;
        case FilterKind::Equal:
        case FilterKind::Code:
            // SX and XZ take the two-form match, so a code stored with or without its leading zero
            // still matches.
            if (column == QLatin1String("SX") || column == QLatin1String("XZ"))
                where::twoDigitCode(w, column, text);
            else
                where::equals(w, column, text);
            break;
        case FilterKind::Prefix:
            where::prefix(w, column, text);
            break;
        case FilterKind::Range: {
            const auto range = filter.ranges.value(column, {0.0, 0.0});
            where::numberRange(w, column, range.first, range.second);
            break;
        }
        }
    }
    return w;
}

namespace {

// The order of clauses here fixes the order of the bound values, with the department first.
void staffCriteria(WhereText& w, const staff::StaffListFilter& f) {
    where::equals(w, QStringLiteral("secCode"), f.department);
    where::dateRange(w, QStringLiteral("CreateDateTime"), f.createFrom, f.createTo);
    where::dateRange(w, QStringLiteral("EntryDate"), f.entryFrom, f.entryTo);
    where::dateRange(w, QStringLiteral("didate"), f.dismissFrom, f.dismissTo);
    where::dateRange(w, QStringLiteral("htBegDate"), f.contractFrom, f.contractTo);
    where::birthdayRange(w, QStringLiteral("Birthday"), f.birthdayFrom, f.birthdayTo);
    for (const auto& [column, text] : f.equal) {
        if (column == QLatin1String("SX") || column == QLatin1String("XZ"))
            where::twoDigitCode(w, column, text);
        else
            where::equals(w, column, text);
    }
    for (const auto& [column, text] : f.prefix)
        where::prefix(w, column, text);
    where::numberRange(w, QStringLiteral("SG"), f.heightFrom, f.heightTo);
    where::numberRange(w, QStringLiteral("TZ"), f.weightFrom, f.weightTo);
}

// COALESCE makes a NULL flag count as 'n', so only rows set to 'y' pass.
void staffFlags(WhereText& w, const staff::StaffListFilter& f) {
    if (f.consultantsOnly)
        w.add(QStringLiteral(" and COALESCE(isConsultant, 'n') = ?"), {QStringLiteral("y")});
    if (f.trainersOnly)
        w.add(QStringLiteral(" and COALESCE(isTrainer, 'n') = ?"), {QStringLiteral("y")});
}

} // namespace

WhereText staffConditions(const staff::StaffListFilter& f) {
    using staff::StaffListFilter;
    WhereText w;
    staffCriteria(w, f);
    // Employment is read from the leaving date: a NULL didate means still employed.
    switch (f.employment) {
    case StaffListFilter::Employment::Employed:
        w.add(QStringLiteral(" and didate IS NULL"));
        break;
    case StaffListFilter::Employment::Dismissed:
        w.add(QStringLiteral(" and didate IS NOT NULL"));
        break;
    case StaffListFilter::Employment::All:
        break;
    }
    // A NULL blacklist flag counts as 'n'; Listed keeps every value other than 'n'.
    switch (f.blacklist) {
    case StaffListFilter::Blacklist::NotListed:
        w.add(QStringLiteral(" and COALESCE(isBlacklist, 'n') = ?"), {QStringLiteral("n")});
        break;
    case StaffListFilter::Blacklist::Listed:
        w.add(QStringLiteral(" and COALESCE(isBlacklist, 'n') <> ?"), {QStringLiteral("n")});
        break;
    case StaffListFilter::Blacklist::All:
        break;
    }
    staffFlags(w, f);
    return w;
}

// The employment and blacklist choices are not applied. The fixed didate clause keeps only people
// with a leaving date, whatever the panel's employment setting.
WhereText resignationConditions(const staff::StaffListFilter& f) {
    WhereText w;
    staffCriteria(w, f);
    staffFlags(w, f);
    w.add(QStringLiteral(" and didate IS NOT NULL"));
    return w;
}

} // namespace vadu::reports
