#pragma once

#include <QString>

namespace vadu::orderdesk {

// The items of one type for the ordering dialog's item list (bound value :t, the type code),
// with UnitName and PriceRuleName, in OrderID order; stopped items are listed too (adding one
// does nothing). A counter sale lists no item that needs a venue.
QString ItemListSql(bool shopSale);

// The search of the ordering dialog: items whose code, name or mnemonic begins with the bound
// value :p (a LIKE pattern made by db::likePrefix), with UnitName and PriceRuleName, in OrderID
// order, whatever their type, stop or venue flag.
QString ItemSearchSql();

} // namespace vadu::orderdesk
