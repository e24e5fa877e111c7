#pragma once

#include "framework/pages/Refusal.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace vadu::members {

// A leave row as typed: the request day and card, the leave's first and last day, and on an
// edit the key the row was read with.
struct LeaveInput {
    bool inserting = true;
    QVariant lvDate;
    QString cardCode;
    QVariant lvBegDate;
    QVariant lvEndDate;
    QDate previousLvDate;
    QString previousCardCode;
};

// The checks before a leave row is stored, in order: request day, card, card exists, first
// day, last day, last day not before the first, no other row with the same request day and
// card. Refusals name the field to go back to.
framework::Check checkLeave(const LeaveInput& input);

// The kind of a card ('1', '2', '3'), empty when the card does not exist: a saved leave
// carries it for the leave list's kind filter.
QString cardKind(const QString& cardCode);

// Approval ('1') or its withdrawal ('2') of the leave (card, request day), run inside the
// caller's transaction; returns the message for the operator.
//
// Approving stamps `userId` and the server time on a row not yet approved and extends the
// card's end date (when it has one) by the leave's days, both ends counted; a leave that
// overlaps another approved, unended leave of the card is refused. Withdrawing clears the
// stamps of an approved row whose leave has not been ended and takes the same days back.
// The row and the card are changed by conditional updates, so two workstations approving
// one row move the end date once.
QString pro_Memberlv(const QString& cardCode, const QDate& lvDate, const QString& userId,
                     const QString& flag);

// pro_Memberlv in a transaction of its own (re-run on a deadlock or a busy database).
QString runMemberlv(const QString& cardCode, const QDate& lvDate, const QString& userId,
                    const QString& flag);

} // namespace vadu::members
