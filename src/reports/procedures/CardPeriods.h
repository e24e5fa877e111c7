#pragma once

#include "framework/services/CardLedgerMonths.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <map>
#include <vector>

namespace vadu::reports {

// What the card ledger holds for each card around a period from `begin` to `end` (both days
// included), as SQL to join onto a query that has the card code in column `card` (members
// without ledger rows get 0 everywhere): the card's movements in the period per field asked,
// and FromBegin and AfterEnd, the AddMoney of all its rows from the begin date on and after
// the end date (a card's balance at a day is its present CardYuE less the amounts after that
// day). Read from each card's month figures (HY_CardioMonth) at the two days and the ledger
// rows of those days' months before them: a few rows per card whatever the period. Only
// `cardCode`'s ledger rows are read when it is not empty. Its binds (named p...) go into
// `binds`.
struct CardPeriodsSql {
    QString joins; // LEFT JOINs (aliases l, cb, ca, rb, ra)
    std::map<CardMovementSums::Field, QString> moved;
    QString fromBegin, afterEnd;
};
CardPeriodsSql cardPeriodsSql(const QString& card, const QDate& begin, const QDate& end,
                              const std::vector<CardMovementSums::Field>& fields,
                              const QString& cardCode, QVariantMap& binds);

} // namespace vadu::reports
