#pragma once

#include <QDate>
#include <QStringList>

namespace vadu::test::walk {

// Puts two rows ("W1" and "W2", where the table takes a second) into every empty table of the open
// database, so that every list of every screen has something to show. Every text column holds the
// same code ("W1", cut to the column's width), so the rows of different tables find each other in
// joins; flags hold "n", numbers 1, floating numbers 0.3 (a value that shows whether a money column
// keeps two decimals), and dates and times `day`; the audit columns stay empty, so every row can be
// changed. Returns the tables that refused their row, with why.
QStringList seedEveryEmptyTable(const QDate& day);

// Adds, beside those rows, a row of each kind that a screen lists by its kind: HY_Member rows
// of MemberType 1, 2 and 3, and an Sp_mio document (with its Sp_mioDetail lines) of each
// bill_no, copied from the seeded row; clears the seeded employee's didate and sets isTrainer.
// Returns what refused its rows, with why.
QStringList seedRowsOfEveryKind();

// Sets a valid mobile number on the walk's members and employees, so that saving one of them
// unchanged succeeds and any refusal comes from what the walk typed. Returns the rows that
// could not be changed, each with its reason.
QStringList seedSaveableRecords();

} // namespace vadu::test::walk
