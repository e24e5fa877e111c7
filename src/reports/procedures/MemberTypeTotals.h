#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <vector>

namespace vadu::reports {

// Per card type, the members registered in a range [0] and before it [1] (a member without a
// registration time counts as before): how many there are, then the sum of each expression
// asked, in order.
using TypeTotals = QHash<QString, std::array<std::vector<double>, 2>>;

// The card-type totals of the members of `conditions` (" AND ..." over HY_Member, alias m,
// without the registration time) registered before :et, split at :bt (both bound in `binds`
// with the conditions' values), summing `sums` (SQL over the member row, each 0 or more).
// Every member is read once for its type and sums only; the registration time, far down a long
// member row, is read only of the members registered from :bt on (a range of the registration
// time index), and their figures are taken off the whole: a report over every member costs
// about what counting them by type costs.
TypeTotals memberTypeTotals(const QStringList& sums, const QString& conditions,
                            const QVariantMap& binds);

// The members of a type total, new and old.
double memberCount(const TypeTotals& totals);

// " FROM (perCard) x" joined to each card's member (alias m) that meets `where` (over m, with
// every condition the statement's WHERE would hold), for a statement that reads a few columns
// of the members of the cards in `perCard` (a select with the card code as CardCode). When
// `fewCards`, PostgreSQL looks each card's member up through the card code index: with a
// statement it plans to read every member anyway it would rather hash them all, which at a
// million members costs more than a few thousand lookups. The engine chooses otherwise.
QString perCardMembers(const QString& perCard, const QString& where, bool fewCards);

// Whether the card ledger (alias a) holds at most `limit` rows from the day bound as :`from`
// on, up to the day bound as :`to` when that is not empty, and meeting `oneCard` (" AND ..."
// or empty), with the values in `binds`. Counts no further than `limit` + 1 rows.
bool ledgerRowsAtMost(qint64 limit, const QString& from, const QString& to, const QString& oneCard,
                      const QVariantMap& binds);

} // namespace vadu::reports
