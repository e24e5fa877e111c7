#pragma once

#include "reports/procedures/ReportTable.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace vadu::reports {

// Per-item sums over the checkouts of a range of days, read from the item day sums
// (SY_ItemDaySum, alias `s`), with the item's OrderID and name, ordered by OrderID and item
// code. `sums` are SELECT expressions over `s`, each with its alias (the result's columns after
// OrderID, ItemCode, ItemName); `conditions` more WHERE conditions (each starting with " AND ")
// whose values are in `binds`; `having` a condition on the group (empty: none). Runs inside
// the caller's snapshot.
ReportTable itemSums(const QDate& begin, const QDate& end, const QStringList& sums,
                     const QString& conditions = {}, QVariantMap binds = {},
                     const QString& having = {});

// The net amount of a line: what the guest paid for it, nothing for a line given free.
QString netAmountOfLine();

} // namespace vadu::reports
