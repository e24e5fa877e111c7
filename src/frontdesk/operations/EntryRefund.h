#pragma once

#include <QString>

namespace vadu::frontdesk {

// What giving back a visit's entry charge did.
struct EntryRefund {
    double money = 0;      // given back to a stored-value card
    double uses = 0;       // given back to a count card
    QString ledgerVouCode; // the HY_Cardio row written, empty when nothing was given back
};

// Gives back what the admission took from the card of bill `vouCode`, once: while the bill's
// isRCFree is 'y' (the charge is still held), its RCFree money to a stored-value card (kind '1':
// CardYuE += RCFree, XFMoneyTotal -= RCFree, ledger memo "刷卡入场取消返还金额") or its RCFree
// uses to a count card (kind '2': CardTime += RCFree, XFTimeTotal -= RCFree, memo
// "刷卡入场取消返还次数"), by the kind stored on the bill; the bill's isRCFree becomes 'n'
// (RCFree keeps what was charged). Period cards, bills without a charge and bills whose charge
// was given back get nothing. The card posting (members::postCardMovement) writes it with its
// ledger row (bill type "XF", shift `shiftCode`). The entry cancellation and the wristband
// board's bill cancellation both give the charge back through here.
//
// Runs inside the caller's transaction and locks the member row before the bill's conditional
// update (lock order: members, then bills). Throws db::DbError when the bill or the card is
// missing or the database fails.
EntryRefund refundEntryCharge(const QString& vouCode, const QString& shiftCode);

} // namespace vadu::frontdesk
