#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace vadu::frontdesk {

// The member a venue bill or a booking may name, as the card lookup of the two venue dialogs
// finds it.
struct VenueMember {
    QString CardCode, ChipCode, MemberName, MemberType, CardStatus, CardTypeCode, CardTypeName;
    double CardYuE = 0;
    QString CardEndDate; // "yyyy-MM-dd", empty when the card has none
};

// Refused with the text to show, or the member found (and accepted).
struct VenueMemberLookup : framework::Outcome {
    std::optional<VenueMember> member;
};

// The card whose CardCode or ChipCode is `text` (trimmed). With `checkCard` (venue opening)
// a stopped ('2') or lost ('3') card and a card whose end date is before `businessDate` are
// refused with their texts; without it (booking) any card found is accepted.
VenueMemberLookup lookupVenueMember(const QString& text, const QDate& businessDate, bool checkCard);

struct VenueOpeningInput {
    QString ChangDiCode;
    QString wristband;                          // typed code or chip number; empty: none
    QString locker;                             // empty: none
    QString CardCode, MemberType, CardTypeCode; // the accepted member, or empty
    QDateTime begin, end;                       // opening and expected leave time
    QString machineName, shiftCode, userId;
    QString storeCode, StoreSpaceCode; // for stocked items bound to the billing item
    framework::WriteRight right;       // asked first inside the transaction
};

// The object names of the opening dialog's wristband and locker editors: a refused wristband
// or locker sends the operator there.
inline const QString kOpeningWristbandField = QStringLiteral("edtSPH");
inline const QString kOpeningLockerField = QStringLiteral("edtCWG");

// The wristband that `typed` (a code or a chip number) names for an opening: its code (empty
// when none), and the refusal to show when it cannot be taken (unknown, stopped, in use).
// Throws db::DbError.
struct OpeningWristband {
    QString code;
    QString refusal;
};
OpeningWristband openingWristband(const QString& typed);

// Why the locker of that code (compared exactly) cannot be taken for an opening: unknown
// (`unknownText`), stopped, or rented (`takenText`), "%1" the code; empty when it is free.
// Throws db::DbError.
QString
openingLockerRefusal(const QString& code,
                     const QString& unknownText = QStringLiteral("储物柜[%1]不存在,请查证!"),
                     const QString& takenText = QStringLiteral("储物柜[%1]已租用,请查证!"));

// "绑定下单失败!": the venue's billing item is unknown or stopped; nothing was written.
QString bindingFailedText();

// The answer of a venue opening; `bindingFailed` when it was refused with bindingFailedText().
struct VenueOpeningOutcome : DeskOutcome {
    bool bindingFailed = false;
};

// Opens a venue bill in one transaction: the bill "KD" of kind "CD", the billing line of the
// venue's item (and the lines of its bound items, all carrying the venue), the wristband
// 'ZY', the locker rented to the bill for nothing ("LZ"), and the venue 'ZY' with the bill.
// Every resource is taken by a conditional update; one taken meanwhile refuses with its
// text and nothing stays written. Answers the bill number. Refused first unless the operator
// holds `right` now.
VenueOpeningOutcome openVenueBill(const VenueOpeningInput& input);

// "预离时间必须大于开场时间!"
QString leaveBeforeOpeningText();

} // namespace vadu::frontdesk
