/*
 * Adds a bound condition for each ticked end of the day pair. An unticked end adds nothing, so
 * with neither end ticked the conditions are unchanged.
 */
#include "reports/pages/LedgerDayRange.h"

#include "db/Dialect.h"
#include "framework/pages/TickDateEdit.h"

namespace vadu::reports {

void ledgerDays(ReportConditions& conditions, const QString& column,
                const framework::TickDateEdit* begin, const framework::TickDateEdit* end) {
    // The column name is spliced into the SQL text. The day goes in as a named parameter converted
    // by the dialect.
    if (const auto day = begin->value())
        conditions.raw(QStringLiteral(" and %1 >= :ledgerBeg").arg(column),
                       {{QStringLiteral("ledgerBeg"), db::toDbDate(*day)}});
    if (const auto day = end->value())
        conditions.raw(QStringLiteral(" and %1 <= :ledgerEnd").arg(column),
                       {{QStringLiteral("ledgerEnd"), db::toDbDate(*day)}});
}

} // namespace vadu::reports
