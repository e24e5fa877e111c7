#pragma once

#include "framework/CommonTexts.h"
#include "framework/refusal/Refusal.h"

#include <QString>

namespace vadu::frontdesk {

// The bill lock shared by the boards and the order desk: a workstation that opens the ordering
// or checkout dialog of a bill marks it SY_OpenOrder.isLock = 'y' for as long as the dialog is
// open. Taking it is one conditional update that must hit one open, unlocked bill, so two
// workstations can never both hold it.

// Takes the lock in its own short transaction (or inside the open one). Nothing on success,
// otherwise refused with billLockedText() (another workstation holds it) or billClosedText()
// (the bill is no longer open: checked out, cancelled or gone). Throws db::DbError on a database
// failure.
framework::Check lockBill(const QString& vouCode);
// Gives the lock back (whatever state the bill is in now). Throws db::DbError.
void unlockBill(const QString& vouCode);
// Whether the open bill is marked locked now (false for a bill that is not open).
bool isBillLocked(const QString& vouCode);
// Takes the bill's row for the rest of the open transaction, whatever the bill's state and
// without changing it (nothing when there is no such bill): the operations that change a bill
// or its lines take its row first, in bill order, so that each waits for the others. Throws
// db::DbError.
void holdBillRow(const QString& vouCode);

// Holds the lock of one bill for its lifetime: takes it at construction, gives it back when
// it goes (a failure to give it back is only logged: the bill stays locked until the lock is
// cleared by hand, as for a workstation that died).
class BillLockGuard {
public:
    explicit BillLockGuard(const QString& vouCode);
    ~BillLockGuard();
    BillLockGuard(const BillLockGuard&) = delete;
    BillLockGuard& operator=(const BillLockGuard&) = delete;

    bool locked() const { return outcome_.ok(); }
    // Refused because the bill is open and another workstation holds its lock.
    bool lockedElsewhere() const { return lockedElsewhere_; }
    // Why the lock was not taken: refused by lockBill, or the database's message.
    const framework::Outcome& outcome() const { return outcome_; }

private:
    QString vouCode_;
    framework::Outcome outcome_;
    bool lockedElsewhere_ = false;
};

} // namespace vadu::frontdesk
