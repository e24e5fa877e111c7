#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QString>

namespace vadu::frontdesk {

// The answer of a leave: done or refused (nothing written), shown on the page's hint line, or
// failed on the database (rolled back), shown in an error box.
struct LeaveResult : framework::Outcome {
    enum class Sound { None, Success, Failure };
    bool left = false; // a visit was marked left
    QString hint;      // the text of a leave done; empty: no message at all
    Sound sound = Sound::None;
    QString vouCode; // the visit that was found

    // The hint line of a leave done or refused: its own text or the refusal's.
    QString text() const { return ok() ? hint : refusalText(); }
    bool failed() const { return !error.isEmpty(); }
};

struct LeaveByCardInput {
    QString cardText;                 // the card box
    bool freeLockerAtLeaving = false; // the workstation's isChuWuGuiSetKX '2'
    QString userId;                   // closes the locker rentals
    framework::WriteRight right = {}; // asked first inside the transaction
};

// Leaving by card: the card's visit that may leave (uncancelled, not left, Status '0', made
// with a card, no unpaid line) is found by card number, else chip number, compared exactly; in one
// transaction it is marked left and checked out with the leaving time, its wristband and
// venue are freed and, with freeLockerAtLeaving, its rentals closed (opvouCode emptied) and
// its locker freed when the locker's vouCode is the visit. No such visit is refused with
// "会员卡号[x]未入场或有消费未结账,请查证" (no sound); a database failure is answered with its
// message and the failure sound, after the rollback.
LeaveResult leaveByCard(const LeaveByCardInput& input);

// Whether any visit may leave by card ("暂无会员离场数据,不用刷卡!" when none).
bool anyVisitMayLeaveByCard();

struct LeaveVisitInput {
    QString vouCode;
    bool freeLockerAtLeaving = false; // the workstation's isJZCWGKX 'n'
    QString userId;
    framework::WriteRight right = {}; // asked first inside the transaction
};

// "离场" of one visit on the not-yet-left page (and each visit of "清场"): refused with
// "此单还未结账,请先结账" unless checked out; otherwise, in one transaction, marked left (the
// leaving time stays unset: when the guest really left is not known), its rentals closed (opvouCode
// kept) and its locker freed (vouCode kept) with freeLockerAtLeaving, and its wristband freed.
// Neither left nor refused: the visit was meanwhile left or cancelled elsewhere. A database failure
// is answered with its message.
LeaveResult leaveVisit(const LeaveVisitInput& input);

struct LeaveByTypedCodeInput {
    QString code;                     // wristband or venue code as typed
    bool freeLockerAtLeaving = false; // the workstation's isChuWuGuiSetKX '2'
    QString userId;
    framework::WriteRight right = {}; // asked first inside the transaction
};

// Leave by typed wristband or venue code on the not-yet-left page: the visit still on the
// premises (not a shop sale) with that wristband, else that venue, compared exactly; no
// match gives no message at all. Not checked out: refused with "此单还未结账,请先结账" and the
// failure sound; a database failure is answered with its message and the failure sound. Otherwise
// marked left with the leaving time and, with freeLockerAtLeaving, its locker released as by
// leaving by card; wristband and venue are left to checkout.
LeaveResult leaveByTypedCode(const LeaveByTypedCodeInput& input);

} // namespace vadu::frontdesk
