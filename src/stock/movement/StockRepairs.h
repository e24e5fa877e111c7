#pragma once

namespace vadu::stock {

// Takes every stored quantity of the stock tables to its kind's decimals, in the caller's
// transaction: a requisition of 0.3 once journalled as -0.29999999999999716 reads -0.3.
void roundStockQuantities();

// Values the stock rows by the valuation of stock, in the caller's transaction. Each row learns
// the last unit cost goods arrived at (its journal's last incoming move with a value, else its
// unit cost while that is above zero, else the item's cost price). A row holding goods worth
// less than nothing, or at a negative unit cost, is revalued to its quantity at that cost, and
// a row with no goods to nothing, by a revaluation row dated today in the open month: closed
// months keep their rows.
void revalueStockOffItsGoods();

// The migration of a kept database to the valuation of stock, in the caller's transaction:
// quantities rounded, rows revalued, and the journal brought up to the book where it parts
// (journalBookDifferences).
void repairStockValues();

} // namespace vadu::stock
