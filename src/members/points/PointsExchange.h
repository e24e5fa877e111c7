#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QList>
#include <QString>

namespace vadu::members {

// One line of the exchange list: a gift, the points of one piece as the catalogue gave them
// when it was picked, and the pieces (a whole number of at least 1).
struct ExchangeLine {
    QString itemCode;
    QString itemName;
    int jiFen = 0;
    int number = 0;
    int jiFenTotal() const { return jiFen * number; }
};

struct ExchangeInput {
    QString cardCode;
    QList<ExchangeLine> lines; // the same gift may stand on several lines
    QString store;             // the workstation's store and store space (Sys_LocalConfig)
    QString space;
    QString shiftCode;
    QString user;
    // The right the operator writes under, asked inside the transaction.
    framework::WriteRight right;
};

struct ExchangeResult : framework::Outcome {
    QString vouCode;
    int points = 0;      // points spent
    double cashBack = 0; // paid back onto the balance
};

// Writes one points exchange in one transaction: the document with one line per gift (lines
// of the same gift merged), the stock issue of every gift that is a stock item, the card
// ledger row "JF" and the member's new points and balance. A cash-back gift pays its price,
// rounded to whole yuan, per piece. The card row is locked first and its points checked
// under that lock, so two workstations cannot spend the same points. A refusal (no store for a
// stock gift, the stock issue's answer, points not enough) or a database failure (the outcome's
// error) leaves nothing.
ExchangeResult exchangePoints(const ExchangeInput& input);

// The points message of a card that holds `have` and needs `need`.
QString pointsShortText(double have, int need);

} // namespace vadu::members
