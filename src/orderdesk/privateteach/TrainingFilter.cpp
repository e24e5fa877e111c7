/*
 * Turns a TrainingFilter into SQL conditions on rows aliased a. Each condition starts with " AND "
 * and binds its value by name into binds. Parts that are not set add nothing: an unset date, a
 * memberType of 0 or less, text that is blank once trimmed, and an unset or negative bound on
 * remaining hours.
 */
#include "orderdesk/privateteach/TrainingFilter.h"

#include "db/Dialect.h"
#include "framework/numbers/Tolerance.h"

namespace vadu::orderdesk {

namespace {

// Bounds as dates: a stored date and a stored time of that day both fall within the day, on
// both engines.
void dateRange(QString& sql, QVariantMap& binds, const QString& column, const QString& name,
               const std::optional<QDate>& from, const std::optional<QDate>& to) {
    if (from) {
        sql += QStringLiteral(" AND a.%1 >= :%2From").arg(column, name);
        binds.insert(name + QStringLiteral("From"), db::toDbDate(*from));
    }
    if (to) {
        sql += QStringLiteral(" AND a.%1 < :%2To").arg(column, name);
        // The upper bound is the day after, compared with <. For a to-day D, the code binds D+1,
        // so any time stored on day D still passes.
        binds.insert(name + QStringLiteral("To"), db::toDbDate(to->addDays(1)));
    }
}

void textEquals(QString& sql, QVariantMap& binds, const QString& column, const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty())
        return;
    // The column name doubles as the bind name, as in ":CardCode".
    sql += QStringLiteral(" AND a.%1 = :%1").arg(column);
    binds.insert(column, v);
}

} // namespace

QString trainingConditions(const TrainingFilter& f, QVariantMap& binds) {
    QString sql;
    dateRange(sql, binds, QStringLiteral("CreateDateTime"), QStringLiteral("created"),
              f.createdFrom, f.createdTo);
    dateRange(sql, binds, QStringLiteral("vouDate"), QStringLiteral("vou"), f.vouFrom, f.vouTo);
    dateRange(sql, binds, QStringLiteral("shdate"), QStringLiteral("audit"), f.auditFrom,
              f.auditTo);
    if (f.memberType > 0) {
        sql += QStringLiteral(" AND a.MemberType = :MemberType");
        // The card kind is bound as text, for example 2 becomes "2".
        binds.insert(QStringLiteral("MemberType"), QString::number(f.memberType));
    }
    textEquals(sql, binds, QStringLiteral("CreateUser"), f.createUser);
    textEquals(sql, binds, QStringLiteral("shUser"), f.auditUser);
    textEquals(sql, binds, QStringLiteral("CardCode"), f.cardCode);
    textEquals(sql, binds, QStringLiteral("pnl"), f.pnl);
    // Snapped like the hours themselves: 2 remaining hours are within "at least 2".
    const QString remaining =
        QStringLiteral("COALESCE(a.NumberTotal, 0) - COALESCE(a.UseNumber, 0)");
    // For example, "at least 2" binds 2 minus the tolerance, so a stored remainder a hair under 2
    // still passes.
    if (f.remainingFrom && *f.remainingFrom >= 0) {
        sql += QStringLiteral(" AND %1 >= :remainingFrom").arg(remaining);
        binds.insert(QStringLiteral("remainingFrom"),
                     *f.remainingFrom - framework::kNumberTolerance);
    }
    if (f.remainingTo && *f.remainingTo >= 0) {
        sql += QStringLiteral(" AND %1 <= :remainingTo").arg(remaining);
        // The upper bound is widened by the same tolerance, so "at most 5" keeps a remainder a
        // hair over 5.
        binds.insert(QStringLiteral("remainingTo"), *f.remainingTo + framework::kNumberTolerance);
    }
    return sql;
}

} // namespace vadu::orderdesk
