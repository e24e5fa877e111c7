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

// One change of stock. `number` is signed (in > 0, out < 0). `money` is the own value of
// incoming goods (a receipt's amount, what a transfer's goods left their store at) or, for a
// count that sets the book, the counted difference of value; goods leaving and goods coming
// back without a value of their own are valued by the book (moveLockedStock). `kind` is the
// document kind (E1...TO), countMoveKind() for a count, "JF" for a points gift, "XS" for a sale.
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
    // A count on a book that has not moved since it was fetched: the move sets the book's
    // quantity and value by the counted differences. A count on a book that moved is an
    // ordinary move of goods in or out.
    bool setsBook = false;
};

// The row after a move and what the row moved by, as journalled: `movedMoney` is the change of
// its value (signed, cents) by the move's own row, `revaluedMoney` what a revaluation row
// added beside it (goods arriving into negative stock).
struct StockMoveResult {
    double kcNumber = 0;
    double kcMoney = 0;
    double kcPrice = 0;
    double movedMoney = 0;
    double revaluedMoney = 0;
};

// A stock row as read under its lock: quantity, value, the unit cost shown, and the last unit
// cost goods arrived at (the item's cost price before any arrived; the unit cost shown on a
// row made without it), at which goods leave below zero.
struct StockRow {
    double number = 0;
    double money = 0;
    double price = 0;
    double inPrice = 0;
};

// The journal's kind of a count's move and of a revaluation: the value that goods arriving into
// negative stock add or take beyond their own value, as the negative units they fill stood in
// the book at another unit cost.
QString countMoveKind();
QString revaluationKind();

// The value of `row` after `move` by the valuation of stock: the row's unit cost is its value
// over its quantity, unrounded. Goods leaving above zero take their quantity at that cost in
// cents, the last ones the whole remaining value; below zero they leave at the last unit cost
// goods arrived at. Arriving goods are worth their own value (or the book's unit cost when they
// bring none); into negative stock they fill the negative units first, and the difference
// between their own cost and what those units stood at is the revaluation. A move that sets the
// book (a count on an unmoved book) changes it by its differences. Quantity 0 is worth 0.00; goods
// above zero are never worth less than nothing. Pure: what moveLockedStock writes.
struct StockValuation {
    double number = 0;      // the row's quantity after the move, to its kind's decimals
    double moveNumber = 0;  // the move's own quantity, as journalled
    double moveMoney = 0;   // the move's own row in the journal
    double revaluation = 0; // the revaluation row (0: none)
    double money = 0;       // the row's value after
    double price = 0;       // the unit cost shown after
    double inPrice = 0;     // the last arrival's unit cost after
};
StockValuation valueMove(const StockMove& move, const StockRow& row);
using LockedStockRows = std::map<StockPlace, StockRow>;

// Locks the stock rows of `places` in key order (store, space, item), creating missing ones
// (quantity and value 0, unit cost the item's cost price), and returns their state. A few
// statements for all the places: callers moving several rows call this first, so that two
// workstations always lock in the same order, and then apply their moves to the rows read.
LockedStockRows lockStockRows(std::vector<StockPlace> places);

// moveStock on a row the caller has locked with lockStockRows: `row` is its state, brought up
// to date here (a document moving one row twice sees its first move).
StockMoveResult moveLockedStock(const StockMove& move, StockRow& row);

// Applies one move inside the caller's transaction: locks or creates the row, values the move
// (valueMove), changes the row by a relative update and writes the journal: the move's own row
// and, when goods arriving into negative stock revalue the units they fill, a revaluation row
// of the same date and document. The journal's sums are the row, in quantity and to the cent.
// A quantity or value that is not finite or out of range is refused
// ("项目[i]的数量或金额无效,不能变动库存!"). Throws framework::Refused for these refusals and when
// the date lies in a closed month (checked after the journal row is written, so that a month
// being closed meanwhile is seen).
StockMoveResult moveStock(const StockMove& move);

// "[yyyy-MM]已月结,不能再变动库存!" when `date` lies in or before the last closed month.
framework::Check checkMonthOpen(const QDate& date);

// The last closed month as "yyyy-MM" ("" when none).
QString lastClosedMonth();

} // namespace vadu::stock
