#include "staff/personnel/StaffList.h"

#include "framework/pages/SqlFilter.h"

namespace vadu::staff {

namespace {

// Month-day text of a date column ("MM-dd"), the same on both engines.
QString monthDay(const QString& column) {
    return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(10)), 6, 5)").arg(column);
}

} // namespace

StaffListQuery staffListQuery(const StaffListFilter& f) {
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
    if (f.birthdayFrom && f.birthdayFrom->isValid())
        where.compare(monthDay(QStringLiteral("Birthday")), QStringLiteral(">="),
                      f.birthdayFrom->toString(QStringLiteral("MM-dd")));
    if (f.birthdayTo && f.birthdayTo->isValid())
        where.compare(monthDay(QStringLiteral("Birthday")), QStringLiteral("<="),
                      f.birthdayTo->toString(QStringLiteral("MM-dd")));
    for (const auto& [column, text] : f.equal)
        where.equals(column, text);
    for (const auto& [column, text] : f.prefix)
        where.startsWith(column, text);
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
    if (f.consultantsOnly)
        where.condition(QStringLiteral("COALESCE(isConsultant, 'n') = 'y'"));
    if (f.trainersOnly)
        where.condition(QStringLiteral("COALESCE(isTrainer, 'n') = 'y'"));
    return {QStringLiteral("SELECT * FROM HR_PersonnelView WHERE 1=1") + where.sql() +
                QStringLiteral(" ORDER BY pnl"),
            where.binds()};
}

} // namespace vadu::staff
