#pragma once

#include <QString>

namespace vadu::frontdesk {

// What giving back a visit's entry charge did.
struct EntryRefund {
    double money = 0;      // given back to a stored-value card
    double uses = 0;       // given back to a count card
    QString ledgerVouCode; // the HY_Cardio row written, empty when nothing was given back
};

// Gives back what the admission took for bill `vouCode`, once, to the card it was taken from
// and in the unit it was taken in, as the admission's ledger row recorded them (memo
// entryMoneyChargeMemo or entryUseChargeMemo, lvouCode the bill), whatever card and kind the
// bill carries now (a locker paid by another card moves them): while the bill's isRCFree is 'y'
// (the charge is still held), money taken goes back as money (CardYuE += it, XFMoneyTotal -= it,
// ledger memo "刷卡入场取消返还金额") and a use taken as a use (CardTime += it, XFTimeTotal -= it,
// memo "刷卡入场取消返还次数"); the bill's isRCFree becomes 'n' (RCFree keeps what was charged).
// Period cards, bills without a recorded charge and bills whose charge was given back get
// nothing. The card posting (members::postCardMovement) writes it with its ledger row (bill type
// "XF", shift `shiftCode`). The entry cancellation and the wristband board's bill cancellation
// both give the charge back through here.
//
// Runs inside the caller's transaction and locks the member row before the bill's conditional
// update (lock order: members, then bills). Throws db::DbError when the bill or the card is
// missing or the database fails.
EntryRefund refundEntryCharge(const QString& vouCode, const QString& shiftCode);

} // namespace vadu::frontdesk
