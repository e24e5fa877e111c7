#pragma once

#include <QDate>
#include <QString>

namespace vadu::bench {

// Works the cards' month figures out from a ledger the bench filled straight into its table,
// and carries every card on to the month of `today`, as its first movement of the month would:
// the operations timed then write the month figures as they do on any later movement.
void cardMonthsUpTo(const QDate& today);

// Gives every member's card without month figures an empty month row of `today`, as its first
// movement of the month would: postings timed then update it as any later movement does.
void openCardMonths(const QDate& today);

// The bare side's write of one card's month figures for a movement of kind `billNo` on
// `today` (the card's month row is the latest): the statement the ledger writer runs.
void bareCardMonth(const QString& card, const QDate& today, const QString& billNo, double addMoney,
                   double zsMoney = 0);

} // namespace vadu::bench
