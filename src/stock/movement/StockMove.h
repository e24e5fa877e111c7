#pragma once

#include "framework/refusal/Refusal.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace vadu::stock {

// Where stock lies: item, store and space ('' when none).
struct StockPlace {
    QString item;
    QString store;
    QString space;
    bool operator<(const StockPlace& o) const;
    bool operator==(const StockPlace& o) const = default;
};

// One change of stock. `number` is signed (in > 0, out < 0). `money` is the value of an
// incoming move or of a counted difference; when empty the move is valued at the row's unit
// cost (the item's cost price when the row is new). `kind` is the document kind (E1...TO), "PD"
// for a count, "JF" for a points gift, "XS" for a sale.
struct StockMove {
    QDate date;
    QString kind;
    QString vouCode;
    StockPlace place;
    double number = 0;
    std::optional<double> money;
    QString user;
    // Set for the further moves of one date in a transaction whose first move has already
    // found the month open: that move's journal row holds off a close until the commit.
    bool monthSeenOpen = false;
};

// The row after a move and what the row moved by, as journalled: `movedMoney` is the change of
// its value (signed, cents), which at or below zero is not the move's own value.
struct StockMoveResult {
    double kcNumber = 0;
    double kcMoney = 0;
    double kcPrice = 0;
    double movedMoney = 0;
};

// A stock row as read under its lock: quantity, value and unit cost.
struct StockRow {
    double number = 0;
    double money = 0;
    double price = 0;
};
using LockedStockRows = std::map<StockPlace, StockRow>;

// Locks the stock rows of `places` in key order (store, space, item), creating missing ones
// (quantity and value 0, unit cost the item's cost price), and returns their state. A few
// statements for all the places: callers moving several rows call this first, so that two
// workstations always lock in the same order, and then apply their moves to the rows read.
LockedStockRows lockStockRows(std::vector<StockPlace> places);

// moveStock on a row the caller has locked with lockStockRows: `row` is its state, brought up
// to date here (a document moving one row twice sees its first move).
StockMoveResult moveLockedStock(const StockMove& move, StockRow& row);

// Applies one move inside the caller's transaction: locks or creates the row, changes it by a
// relative update, recomputes the unit cost (value / quantity while the quantity is above 0;
// otherwise the cost is kept and the value is the quantity at that cost, 0 at quantity 0), and
// writes the journal row with the change of the row's quantity and value: the journal's sums
// are the row, to the cent. An outgoing move that empties the row takes its whole value. A quantity
// or value that is not finite or out of range is refused ("项目[i]的数量或金额无效,不能变动库存!").
// Throws framework::Refused for these refusals and when the date lies in a closed month (checked
// after the journal row is written, so that a month being closed meanwhile is seen).
StockMoveResult moveStock(const StockMove& move);

// "[yyyy-MM]已月结,不能再变动库存!" when `date` lies in or before the last closed month.
framework::Check checkMonthOpen(const QDate& date);

// The last closed month as "yyyy-MM" ("" when none).
QString lastClosedMonth();

} // namespace vadu::stock
