#pragma once

#include "framework/services/CardLedgerMonths.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace vadu::reports {

// A SELECT giving, per card with ledger rows (only `cardCode`'s when it is not empty), what the
// card ledger holds for it around a period from `begin` to `end` (both days included): a
// column per field of `fields`, named as the field, with the card's movements in the period,
// then FromBegin and AfterEnd, the AddMoney of all its rows from the begin date on and after
// the end date (a card's balance at a day is its present CardYuE less the amounts after that
// day). Read from each card's month figures (HY_CardioMonth) at the two days and the ledger
// rows of those days' months before them: a few rows per card whatever the period. Its binds
// (named p...) go into `binds`.
QString cardPeriodsSql(const QDate& begin, const QDate& end,
                       const std::vector<CardMovementSums::Field>& fields, const QString& cardCode,
                       QVariantMap& binds);

} // namespace vadu::reports
