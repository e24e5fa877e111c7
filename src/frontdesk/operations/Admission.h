#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QDate>
#include <QString>

namespace vadu::frontdesk {

// The settings and context of one admission, gathered by the screen.
struct AdmissionInput {
    QString cardText;                   // the card box as typed (card number or chip number)
    double entryFee = 0;                // 200150 as a number (0 when not a number)
    QString entryFeeText;               // 200150 as text, shown in the balance refusal
    double entryUses = 0;               // 200160 as a number (0 when not a number): above 0,
                                        // a count card's entry takes one use
    bool endDateFromFirstEntry = false; // 200170 '1'
    bool wristbandRequired = false;     // the workstation's isRCSRSP 'y'
    QDate businessDate;                 // expiry and leave tests
    QString shiftCode, machineName, userId;
    // Collected by the prompts after checkAdmission (admitMember only).
    QString wristband; // empty, or "n": the prompt was cancelled
    QString password;
    framework::WriteRight right = {}; // asked first inside the transaction
};

// What the checks of an admission found, before anything is written.
// Refused with the hint text when the card may not enter.
struct AdmissionCheck : framework::Outcome {
    QString cardCode;          // the member's card number
    QString memberType;        // '1', '2', '3'
    bool askWristband = false; // prompt "请输入手牌号" before admitMember
    bool askPassword = false;  // prompt "请输入密码" before admitMember
};

// Steps 1 to 9 of the admission by card: the card is looked up by card or chip number, then
// refused when stopped or lost, already inside (an uncancelled visit not left, checked out or
// not), expired, on approved leave (when 200180 is not '0'), short of the entry fee or, while
// 200160 is above 0, without a whole use left (uses never go below zero). A card never admitted
// under 200170 '1' is tested on the end date its first entry will give it. Writes nothing. Throws
// db::DbError on a database failure.
AdmissionCheck checkAdmission(const AdmissionInput& input);

// Refused with the hint text, or failed on the database (rolled back), or admitted.
struct AdmissionResult : framework::Outcome {
    QString vouCode; // the visit
    QString cardCode;
    QString memberType;
};

// The admission itself, in one transaction: the member row is locked and checked again
// (steps 3 to 9), an approved leave in force is ended with 200180 '0' (its unused days,
// today included, taken off the card's end date), the wristband is taken (conditionally:
// a wristband another workstation took meanwhile refuses), the password is verified against
// the stored hash, the visit "KD" is written, the entry fee or one use (200160 above 0) is charged
// through the card ledger with a relative conditional update, and LastXFDateTime and the
// first-entry dates are set. Any refusal or failure leaves nothing behind; a database failure
// is answered with its message.
AdmissionResult admitMember(const AdmissionInput& input);

// The text of a card whose prompt for the wristband was left empty or cancelled.
QString wristbandPromptText();

// The memos of an admission's charge in the card ledger (its row's lvouCode is the visit): the
// entry fee taken from a stored-value card, a use taken from a count card.
QString entryMoneyChargeMemo();
QString entryUseChargeMemo();

} // namespace vadu::frontdesk
