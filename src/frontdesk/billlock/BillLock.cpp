/*
 * Implements the bill lock on SY_OpenOrder.isLock. takeLock runs one conditional update and, when
 * it misses, one existence query that tells a bill locked elsewhere from one no longer open.
 * refusalOf turns that answer into nothing or a refusal. lockBill and BillLockGuard share both
 * steps; the guard also catches database errors into its outcome and gives the lock back in its
 * destructor only when it took it.
 */
#include "frontdesk/billlock/BillLock.h"

#include "db/DbError.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"

#include <QDebug>

namespace vadu::frontdesk {

namespace {

enum class LockAnswer { Taken, LockedElsewhere, Closed };

LockAnswer takeLock(const QString& vouCode) {
    const QString v = vouCode.trimmed();
    return db::runOperation([&] {
        // vouCode is the key, so at most one row matches and n == 1 means this call set the flag;
        // a bill already locked counts as locked elsewhere, even when this same workstation locked
        // it.
        const int n = db::execute(
            QStringLiteral("UPDATE SY_OpenOrder SET isLock = 'y' WHERE vouCode = :v AND "
                           "isCancel = 'n' AND isCheckOut = 'n' AND isLock <> 'y'"),
            {{"v", v}});
        if (n == 1)
            return LockAnswer::Taken;
        const bool open = db::exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE vouCode = :v "
                                                    "AND isCancel = 'n' AND isCheckOut = 'n'"),
                                     {{"v", v}});
        return open ? LockAnswer::LockedElsewhere : LockAnswer::Closed;
    });
}

framework::Check refusalOf(LockAnswer answer) {
    if (answer == LockAnswer::Taken)
        return std::nullopt;
    return framework::Refusal::info(answer == LockAnswer::LockedElsewhere ? billLockedText()
                                                                          : billClosedText());
}

} // namespace

framework::Check lockBill(const QString& vouCode) {
    return refusalOf(takeLock(vouCode));
}

void unlockBill(const QString& vouCode) {
    db::runOperation([&] {
        db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isLock = 'n' WHERE vouCode = :v"),
                    {{"v", vouCode.trimmed()}});
    });
}

bool isBillLocked(const QString& vouCode) {
    return db::exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE vouCode = :v AND "
                                     "isCancel = 'n' AND isCheckOut = 'n' AND isLock = 'y'"),
                      {{"v", vouCode.trimmed()}});
}

// Setting isLock to its own value changes nothing, but the update makes the database hold the
// row's write lock until the open transaction ends.
void holdBillRow(const QString& vouCode) {
    db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isLock = isLock WHERE vouCode = :v"),
                {{"v", vouCode.trimmed()}});
}

BillLockGuard::BillLockGuard(const QString& vouCode) : vouCode_(vouCode) {
    try {
        const LockAnswer answer = takeLock(vouCode_);
        lockedElsewhere_ = answer == LockAnswer::LockedElsewhere;
        outcome_.refusal = refusalOf(answer);
    } catch (const db::DbError& e) {
        outcome_.error = framework::errorText(e);
    }
}

// locked() is true only when the constructor's take succeeded, so a refused or failed guard never
// clears a lock that another workstation holds.
BillLockGuard::~BillLockGuard() {
    if (!locked())
        return;
    try {
        unlockBill(vouCode_);
    } catch (const db::DbError& e) {
        qWarning() << "bill lock of" << vouCode_ << "not released:" << e.message();
    }
}

} // namespace vadu::frontdesk
