#pragma once

#include "reports/ReportConditions.h"

namespace vadu::framework {
class TickDateEdit;
}

namespace vadu::reports {

// The ticked ends of an optional pair of days on a DATE column of the card ledger (both ends
// included), bound as dates.
void ledgerDays(ReportConditions& conditions, const QString& column,
                const framework::TickDateEdit* begin, const framework::TickDateEdit* end);

} // namespace vadu::reports
