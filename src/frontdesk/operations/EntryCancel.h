#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"
#include "frontdesk/operations/EntryRefund.h"

#include <QString>
#include <optional>

namespace vadu::frontdesk {

// Refuses with "单号[vouCode]已产生了消费,不允许取消!" when bill `vouCode` (trimmed) has a line
// that is neither cancelled nor checked out: such a bill is not cancelled, on the entry list
// nor on the wristband board. Throws db::DbError on a database failure.
framework::Check unpaidLinesRefusal(const QString& vouCode);

struct CancelEntryInput {
    QString vouCode;
    QString actingUser;               // recorded as CancelUser (the approver when one approved it)
    QString reasonCode;               // Sp_Reason.ReasonCode, empty when no reason was asked
    QString shiftCode;                // shift of the refund's ledger row
    framework::WriteRight right = {}; // asked first inside the transaction
};

struct CancelEntryResult : framework::Outcome {
    EntryRefund refund;
};

// Cancels a member's entry in one transaction: the operation-log row ("取消会员入场", action
// "6", memo "单号[..]会员卡号[..]取消原因[..]"), the entry charge given back to the card
// (refundEntryCharge), the visit marked cancelled (CancelUser, CancelDateTime, reason) and its
// wristband freed. Refuses, changing nothing, with the unpaid-lines text when the visit has an
// unpaid line, and with "此单已结账或已取消,请刷新!" when the visit is no longer open: checked
// out, left or cancelled, here or on a board (whose "开单取消" gives the charge back itself). A
// database failure is answered with its message after the
// rollback.
CancelEntryResult cancelEntry(const CancelEntryInput& input);

// The text of a visit that is no longer open.
QString billNoLongerOpenText();

} // namespace vadu::frontdesk
