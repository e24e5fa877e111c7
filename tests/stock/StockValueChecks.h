#pragma once

#include "BookJournal.h"
#include "db/Sql.h"
#include "stock/movement/StockMove.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace vadu::test {

// The lowest and highest unit cost goods of each item arrived at: its cost price (what goods
// without a cost of their own stand at before any arrived), every receipt, requisition return,
// gain and transfer in (as journalled, and at the audited document's price), and the counted
// value of every posted stock-take.
inline QHash<QString, std::pair<double, double>> arrivalCostRanges() {
    QHash<QString, std::pair<double, double>> ranges;
    auto add = [&](const QString& item, double unit) {
        auto it = ranges.find(item);
        if (it == ranges.end())
            ranges.insert(item, {unit, unit});
        else
            *it = {std::min(it->first, unit), std::max(it->second, unit)};
    };
    db::Sql q("SELECT ItemCode, CbPrice FROM Sp_ItemDetail WHERE COALESCE(isJRKC,'n')='y' UNION "
              "ALL SELECT ItemCode, MoveMoney / MoveNumber FROM Sp_StockMove WHERE MoveNumber > 0 "
              "AND MoveKind IN ('E1', 'E2', 'PY', 'TO') UNION ALL SELECT d.ItemCode, d.price FROM "
              "Sp_mioDetail d JOIN Sp_mio m ON m.vouCode = d.vouCode WHERE m.bill_no IN ('E1', "
              "'E2', 'PY') AND COALESCE(m.shUser, '') <> '' AND d.number > 0 UNION ALL SELECT "
              "d.ItemCode, d.tkMoney / "
              "d.tkNumber FROM Sp_TakeStockDetail d JOIN Sp_TakeStock t ON t.tkDate = d.tkDate "
              "AND t.storeCode = d.storeCode WHERE COALESCE(t.shUser, '') <> '' AND d.tkNumber > "
              "0");
    q.exec();
    while (q.next())
        add(q.value(0).toString(), q.value(1).toDouble());
    return ranges;
}

// Every stock row whose value leaves its goods: worth anything at quantity 0, worth less than
// nothing above 0, worth something below 0 or owing more than the highest cost below it, or,
// from one unit up, at a unit cost outside the range its item's goods arrived at (a cent of
// rounding either way). Empty when the book keeps its value with its goods.
inline QStringList valueFaults() {
    const auto ranges = arrivalCostRanges();
    QStringList faults;
    db::Sql q("SELECT ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney FROM Sp_stock ORDER "
              "BY ItemCode, storeCode, StoreSpaceCode");
    q.exec();
    while (q.next()) {
        const QString item = q.value(0).toString();
        const double number = q.value(3).toDouble();
        const double money = q.value(4).toDouble();
        const QString where = QStringLiteral("%1/%2/%3 %4 worth %5")
                                  .arg(item, q.value(1).toString(), q.value(2).toString())
                                  .arg(number)
                                  .arg(money, 0, 'f', 2);
        if (sameQuantity(number, 0)) {
            if (centsOf(money) != 0)
                faults << where + QStringLiteral(": no goods worth something");
            continue;
        }
        if (number > 0 && centsOf(money) < 0)
            faults << where + QStringLiteral(": goods worth less than nothing");
        const auto [low, high] = ranges.value(item);
        // Below zero the units stand at costs goods arrived at: never worth something, never
        // owing more than the highest of those costs.
        if (number < 0 && centsOf(money) > 0)
            faults << where + QStringLiteral(": goods below zero worth something");
        if (number < 0 && -money > -number * (high + 0.01) + 0.01)
            faults << where +
                          QStringLiteral(": goods below zero beyond the highest cost %1").arg(high);
        if (number < 1)
            continue;
        const double unit = money / number;
        if (unit < low - 0.01 || unit > high + 0.01)
            faults
                << where +
                       QStringLiteral(": unit cost %1 outside %2..%3").arg(unit).arg(low).arg(high);
    }
    return faults;
}

// Journal rows after `afterMove` that move value against their goods: goods leaving that add
// value, goods arriving that take it, or a revaluation that moves goods. A count, which sets
// the book, and the catch-up of a kept database may do either.
inline QStringList directionFaults(qint64 afterMove) {
    QStringList faults;
    db::Sql q("SELECT MoveID, MoveKind, ItemCode, storeCode, MoveNumber, MoveMoney FROM "
              "Sp_StockMove WHERE MoveID > :id ORDER BY MoveID");
    q.bind("id", afterMove).exec();
    while (q.next()) {
        const QString kind = q.value(1).toString();
        const double number = q.value(4).toDouble();
        const qint64 cents = centsOf(q.value(5).toDouble());
        bool fault = false;
        if (kind == stock::revaluationKind())
            fault = !sameQuantity(number, 0);
        else if (kind != stock::countMoveKind() && kind != QLatin1String("TZ"))
            fault = (number < 0 && cents > 0) || (number > 0 && cents < 0);
        if (fault)
            faults << QStringLiteral("move %1 %2 of %3/%4: %5 worth %6")
                          .arg(q.value(0).toString(), kind, q.value(2).toString(),
                               q.value(3).toString())
                          .arg(number)
                          .arg(q.value(5).toDouble(), 0, 'f', 2);
    }
    return faults;
}

inline qint64 lastMoveId() {
    return db::scalar("SELECT COALESCE(MAX(MoveID), 0) FROM Sp_StockMove").toLongLong();
}

} // namespace vadu::test
