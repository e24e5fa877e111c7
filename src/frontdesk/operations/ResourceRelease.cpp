/*
 * Frees a bill's wristband, venue and locker, and closes its locker rentals, each with one
 * conditional UPDATE whose row count is returned. Every status guard reads a NULL Status as 'KX'.
 */
#include "frontdesk/operations/ResourceRelease.h"

#include "db/Dialect.h"
#include "db/Sql.h"

namespace vadu::frontdesk {

// The NOT EXISTS skips billNo itself, so the leaving bill's row never keeps its own band taken.
// Band 7 held by leaving bill A and open bill B stays taken.
int freeWristband(const QString& code, const QString& billNo) {
    if (code.isEmpty())
        return 0;
    return db::execute(
        QStringLiteral("UPDATE Bas_ShouPai SET Status = 'KX' WHERE ShouPaiCode = :c "
                       "AND COALESCE(Status, 'KX') IN ('ZY', 'XP') "
                       "AND NOT EXISTS (SELECT 1 FROM SY_OpenOrder o WHERE o.ShouPaiCode = :c "
                       "AND o.vouCode <> :bill AND o.isCancel = 'n' AND o.isCheckOut = 'n')"),
        {{"c", code}, {"bill", billNo}});
}

// A 'ZY' venue is freed only when its vouCode is empty or billNo; any other status except 'TY' is
// freed.
int freeVenue(const QString& code, const QString& billNo) {
    if (code.isEmpty())
        return 0;
    return db::execute(
        QStringLiteral("UPDATE Bas_ChangDi SET Status = 'KX', vouCode = '' WHERE ChangDiCode = :c "
                       "AND COALESCE(Status, 'KX') <> 'TY' AND (COALESCE(Status, 'KX') <> 'ZY' "
                       "OR COALESCE(vouCode, '') = '' OR vouCode = :bill)"),
        {{"c", code}, {"bill", billNo}});
}

// An empty bill number writes nothing, since opvouCode = '' would match every open rental already
// emptied.
int closeBillRentals(const QString& billNo, RentalClose mode, const QString& user,
                     const QDateTime& now) {
    if (billNo.isEmpty())
        return 0;
    const QString opvou =
        mode == RentalClose::EmptyBillNumber ? QStringLiteral(", opvouCode = ''") : QString();
    return db::execute(QStringLiteral("UPDATE SY_ChuWu SET shUser = :u, shDate = :d") + opvou +
                           QStringLiteral(" WHERE opvouCode = :bill AND COALESCE(shUser, '') = ''"),
                       {{"u", user}, {"d", db::toDbDateTime(now)}, {"bill", billNo}});
}

// Both codes are required; an empty billNo would match lockers with an empty vouCode.
int freeBillLocker(const QString& code, const QString& billNo, bool emptyVouCode) {
    if (code.isEmpty() || billNo.isEmpty())
        return 0;
    const QString vou = emptyVouCode ? QStringLiteral(", vouCode = ''") : QString();
    return db::execute(QStringLiteral("UPDATE Bas_ChuWuGui SET Status = 'KX'") + vou +
                           QStringLiteral(" WHERE ChuWuGuiCode = :c AND vouCode = :bill "
                                          "AND COALESCE(Status, 'KX') <> 'TY'"),
                       {{"c", code}, {"bill", billNo}});
}

void releaseBillLocker(const QString& lockerCode, const QString& billNo, RentalClose mode,
                       const QString& user, const QDateTime& now) {
    // The locker is freed even when no rental was open; both row counts are discarded.
    closeBillRentals(billNo, mode, user, now);
    freeBillLocker(lockerCode, billNo, mode == RentalClose::EmptyBillNumber);
}

} // namespace vadu::frontdesk
