#pragma once

#include <QDate>
#include <QString>

namespace vadu {

// Card ledger day sums
// --------------------
// HY_CardioDaySum keeps, per ledger day, kind of movement (bill_no), card type and member kind,
// how many ledger rows there are and what their AddMoney comes to (an empty amount counts 0).
// The card-type analysis reads these few rows instead of a year of ledger rows.
//
// The ledger writer adds each row it appends; the sums of a transaction are written when it
// commits (db::Transaction::beforeCommit), in key order, so the shared sum rows are locked last
// and only for the commit. Ledger rows are never changed or deleted one by one.

// Adds one appended ledger row to the sums of the open transaction.
void addToCardLedgerDaySums(const QDate& day, const QString& billNo, const QString& cardTypeCode,
                            const QString& memberType, double addMoney);

// Works the day sums out again from the whole ledger (an upgrade of an existing database, or a
// ledger filled by other means). Runs inside the caller's transaction.
void rebuildCardLedgerDaySums();

} // namespace vadu
