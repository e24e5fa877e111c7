/*
 * Turns the query panel's criteria into the staff list's SQL and its bind values. Each criterion
 * is handed to a SqlFilter, which collects the conditions and the binds. The result is appended to
 * a select over HR_PersonnelView, ordered by pnl.
 */
#include "staff/personnel/StaffList.h"

#include "db/Database.h"
#include "framework/pages/BirthdayRange.h"
#include "framework/pages/SqlFilter.h"

namespace vadu::staff {

StaffListQuery staffListQuery(const StaffListFilter& f) {
    // The department is matched exactly. The date ranges follow as pairs of lower and upper bounds
    // on the same column.
    framework::SqlFilter where;
    where.equals(QStringLiteral("secCode"), f.department);
    where.dateFrom(QStringLiteral("CreateDateTime"), f.createFrom)
        .dateTo(QStringLiteral("CreateDateTime"), f.createTo)
        .dateFrom(QStringLiteral("EntryDate"), f.entryFrom)
        .dateTo(QStringLiteral("EntryDate"), f.entryTo)
        .dateFrom(QStringLiteral("didate"), f.dismissFrom)
        .dateTo(QStringLiteral("didate"), f.dismissTo)
        .dateFrom(QStringLiteral("htBegDate"), f.contractFrom)
        .dateTo(QStringLiteral("htBegDate"), f.contractTo);
    where.condition(framework::birthdayRange(db::Database::dialect(), QStringLiteral("Birthday"),
                                             f.birthdayFrom, f.birthdayTo));
    // The text criteria arrive already split by the panel into exact and prefix matches.
    for (const auto& [column, text] : f.equal)
        where.equals(column, text);
    for (const auto& [column, text] : f.prefix)
        where.startsWith(column, text);
    // Each entry packs a column and an operator into one string, split on the space. heightFrom =
    // 170 gives compare("SG", ">=", 170). A bound of 0 or less adds nothing, so 0 means no bound.
    const std::pair<double, const char*> bounds[] = {{f.heightFrom, "SG >="},
                                                     {f.heightTo, "SG <="},
                                                     {f.weightFrom, "TZ >="},
                                                     {f.weightTo, "TZ <="}};
    for (const auto& [value, test] : bounds) {
        if (value > 0) {
            const QStringList parts = QString::fromLatin1(test).split(QLatin1Char(' '));
            where.compare(parts[0], parts[1], value);
        }
    }
    // Employed keeps the rows with no dismissal date, Dismissed keeps those that have one, and All
    // adds no condition.
    switch (f.employment) {
    case StaffListFilter::Employment::Employed:
        where.condition(QStringLiteral("didate IS NULL"));
        break;
    case StaffListFilter::Employment::Dismissed:
        where.condition(QStringLiteral("didate IS NOT NULL"));
        break;
    case StaffListFilter::Employment::All:
        break;
    }
    switch (f.blacklist) {
    case StaffListFilter::Blacklist::NotListed:
        where.condition(QStringLiteral("COALESCE(isBlacklist, 'n') = 'n'"));
        break;
    case StaffListFilter::Blacklist::Listed:
        where.condition(QStringLiteral("isBlacklist = 'y'"));
        break;
    case StaffListFilter::Blacklist::All:
        break;
    }
    // A NULL consultant or trainer flag counts as 'n', so these rows are left out when the box is
    // ticked.
    if (f.consultantsOnly)
        where.condition(QStringLiteral("COALESCE(isConsultant, 'n') = 'y'"));
    if (f.trainersOnly)
        where.condition(QStringLiteral("COALESCE(isTrainer, 'n') = 'y'"));
    // The constant 1=1 gives a WHERE clause even when the filter adds no condition.
    return {QStringLiteral("SELECT * FROM HR_PersonnelView WHERE 1=1") + where.sql() +
                QStringLiteral(" ORDER BY pnl"),
            where.binds()};
}

} // namespace vadu::staff
