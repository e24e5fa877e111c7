#pragma once

#include <QDate>

namespace vadu::bench {

// The size of the club the screens are timed on.
struct ClubSize {
    int members = 0;          // members, each with one card
    int checkoutsPerYear = 0; // visits of the last year, each a bill checked out with 3 lines
    int ledgerRows = 0;       // card ledger rows of the last two years
};

// Fills the open database with a club of `size` up to `today`, written by the database itself:
// card types and members (about 7 in 10 stored-value cards, the rest count and period cards);
// the card ledger over the last two years, a recharge every fifth row; the visits of the last
// year, each a bill checked out with three order lines and its payments, voucher numbers rising
// with their dates; 2,000 goods with stock in two stores and a year of stock documents; staff
// with their leaves. Then works out the day and month sums the program keeps beside the rows
// written straight into their tables, and has the engine gather its statistics.
void fillClub(const ClubSize& size, const QDate& today);

} // namespace vadu::bench
