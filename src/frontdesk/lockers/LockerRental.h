#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vadu::frontdesk {

// The member card that pays a locker rental, as the rental dialog looks it up.
struct RentCard {
    QString CardCode, ChipCode, MemberName, MemberType, CardStatus, CardTypeCode, CardTypeName;
    double CardYuE = 0;
    QString isOverdraft;
    double Overdraft = 0;
};

// The card found, or refused with "无效的会员卡号,请重新输入!" or the frozen / lost card text.
struct RentCardLookup : framework::Outcome {
    std::optional<RentCard> card;
    bool notFound = false; // refused because no card has the number
};

// The card whose card number, or else chip number, is `text` (trimmed), by the members'
// card lookup (findCard) with its texts. Frozen ('2') and lost ('3') cards are refused;
// expiry, presence and leave are not checked.
RentCardLookup lookupRentCard(const QString& text);

// Whether `card` covers `rent`: without overdraft the balance, with overdraft and an allowance
// the balance plus the allowance, with overdraft and no allowance anything.
bool rentCovered(const RentCard& card, double rent);
// "卡中余额不足[" + rent + "],请及时充值!"
QString rentNotCoveredText(double rent);

// One save of the rental dialog: a new rental ("Add") or an extension of an open one ("Edit").
struct RentalInput {
    bool extension = false; // "Edit"
    QString vouCode;        // the rental extended; empty for a new one (drawn "CW" number)
    QString opvouCode;      // the open bill the rental belongs to, or empty
    QString ChuWuGuiCode;   // the locker
    QString CardCode;       // the paying card as looked up (may be empty only with rent 0)
    QString MemberType, CardTypeCode;
    QDate BegDate, EndDate;
    QString HireType; // "CZ" long-term, "LZ" temporary
    double rent = 0;  // HireMoney of this save, charged to the card
    QString Memo;
    // "储柜租用" from a board: the bill takes the locker and the paying card in the same
    // transaction (refused when it has a locker already or is no longer open).
    bool takeIntoBill = false;
    QString BanCiCode, MachineName;
    // The right the operator writes under, asked inside the transaction.
    framework::WriteRight right;
};

// The rental in one transaction, refused "没有此功能的操作权限!" first unless the operator
// holds `right` now: the card debit and its ledger row ("储物柜租用" or
// "储物柜续租"; none for rent 0), the bill when asked, the rental row (HireTotal += rent), the
// locker's Status := HireType and vouCode := opvouCode. A new rental needs a locker that is
// not stopped and not rented; an extension needs the rental still open. The balance is checked
// again inside the transaction. Bill opening calls it with rent 0.
DeskOutcome rentLocker(const RentalInput& input);

// The open rental of a locker: `preferred` when that number is an open rental of this locker,
// else the locker's first open rental by number; empty when it has none.
QString openRentalOf(const QString& lockerCode, const QString& preferred = {});
// "没有租用储物柜!"
QString noRentalText();

// "停租": closes the locker's open rental (shUser, shDate) and frees the locker, in one
// transaction. `rentalVouCode` is the tile's number; when it names no open rental of the
// locker, the locker's open rental is stopped; none: "没有租用储物柜!". Refused first unless
// the operator holds `right` now.
DeskOutcome stopRental(const QString& lockerCode, const QString& rentalVouCode,
                       const framework::WriteRight& right = {});

} // namespace vadu::frontdesk
