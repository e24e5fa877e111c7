#pragma once

#include <QString>
#include <QVariantMap>

namespace vadu::stock {

// Filters of the stock list; empty texts and bounds of 0 or below add nothing.
struct StockFilter {
    QString item;
    QString itemType; // the joined item's type
    QString store;
    QString space;
    QString mnemonic; // exact match
    double numberFrom = 0;
    double numberTo = 0;
};

struct BoundQuery {
    QString sql;
    QVariantMap binds;
};

// The stock rows with item, type, unit, store and space names, in the item's order. A row
// whose item is no longer stock goods is listed with empty item columns.
BoundQuery stockListQuery(const StockFilter& filter);

// Stock goods whose total over all stock rows (0 without any) is below their warning level,
// and those whose total is below zero even without a level.
BoundQuery stockWarningQuery();

} // namespace vadu::stock
