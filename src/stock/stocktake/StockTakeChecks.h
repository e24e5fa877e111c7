#pragma once

#include "framework/pages/Refusal.h"

#include <QDate>
#include <QString>

namespace vadu::stock {

struct StockTakeInput {
    bool inserting = false;
    QDate date;
    QString store;
    QString space;
    QDate oldDate;
    QString oldStore;
};

// Date, store, the space of that store, one stock-take per date and store.
framework::Check checkStockTake(const StockTakeInput& in);

} // namespace vadu::stock
