#pragma once

#include "framework/services/CardLedgerMonths.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace vadu::reports {

// What the card ledger holds for one card around a period from `begin` to `end` (both days
// included): its movements in the period, and the AddMoney of all its rows from the begin date
// on and after the end date. A card's balance at a day is its present CardYuE less the amounts
// after that day.
struct CardPeriod {
    CardMovementSums inRange;
    double fromBegin = 0;
    double afterEnd = 0;
};

// The figures of every card with ledger rows (only `cardCode`'s when it is not empty), read
// from each card's month figures (HY_CardioMonth) at the two days and the ledger rows of those
// days' months before them: a few rows per card whatever the period. Reads inside the caller's
// read transaction.
QHash<QString, CardPeriod> cardPeriods(const QDate& begin, const QDate& end,
                                       const QString& cardCode);

} // namespace vadu::reports
