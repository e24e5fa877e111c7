#pragma once

#include <QDateTime>
#include <QString>

namespace vadu::frontdesk {

// Releasing the resources of a bill (leaving, entry cancellation, checkout). Each runs inside
// the caller's transaction on the shared connection, after the caller has changed the bill
// row itself (lock order: members, bills, resources), and throws db::DbError on a database
// failure. They return the number of rows changed; 0 is not an error (nothing to free).

// The wristband `code` becomes free ("KX") when it is in use ("ZY" or "XP") and no other
// open bill (not cancelled, not checked out) than `billNo` holds it: a wristband that
// checkout already freed and another guest took meanwhile stays taken. A stopped wristband
// stays stopped.
int freeWristband(const QString& code, const QString& billNo);

// The venue `code` becomes free ("KX", empty vouCode) unless it is stopped ("TY") or
// occupied ("ZY") by another bill than `billNo`.
int freeVenue(const QString& code, const QString& billNo);

// How a bill's rentals are closed.
enum class RentalClose {
    EmptyBillNumber, // opvouCode is emptied (leaving by card, typed-code leave, checkout)
    KeepBillNumber,  // opvouCode stays (the not-yet-left page's leave and clear-all)
};

// Closes the open locker rentals (SY_ChuWu, not yet closed: empty shUser) of bill `billNo`:
// shUser = `user`, shDate = `now`, and opvouCode emptied or kept.
int closeBillRentals(const QString& billNo, RentalClose mode, const QString& user,
                     const QDateTime& now);

// The locker `code` becomes free ("KX") when its vouCode is `billNo` (a locker rented long
// term or held by another bill is left alone); with `emptyVouCode` its vouCode is emptied.
int freeBillLocker(const QString& code, const QString& billNo, bool emptyVouCode);

// The locker release of a leave: the bill's rentals closed as `mode` says, then the locker
// freed when it is held by the bill (vouCode emptied with RentalClose::EmptyBillNumber).
void releaseBillLocker(const QString& lockerCode, const QString& billNo, RentalClose mode,
                       const QString& user, const QDateTime& now);

} // namespace vadu::frontdesk
