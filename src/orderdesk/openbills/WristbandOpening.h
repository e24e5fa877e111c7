#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>
#include <vector>

namespace vadu::orderdesk {

// One row of the wristband list of a bill opening: the wristband and, optionally, the locker
// rented with it.
struct OpeningRow {
    QString ShouPaiCode;
    QString ChuWuGuiCode; // empty: no locker
};

struct WristbandOpeningInput {
    // In list order; the first row is the main wristband of the group.
    std::vector<OpeningRow> rows;
    // The member attached to the opening (all empty: none).
    QString CardCode, MemberType, CardTypeCode;
    QString Memo;
    QString machineName, shiftCode, userId;
    // "下单(F3)": the bill of the last row is written locked (isLock 'y') for the ordering
    // dialog that follows, so no other workstation can take it in between.
    bool lockLastBill = false;
    framework::WriteRight right; // asked first inside the transaction
};

struct WristbandOpeningResult : framework::Outcome {
    QString vouCode;      // the bill of the last row
    QString MergevouCode; // the group number ("BD"); empty for a single wristband
    QStringList bills;    // every bill written, in list order
};

// "请先增加手牌号!"
QString noWristbandText();
// "手牌号[" + code + "]已使用,请查证!"
QString wristbandUsedText(const QString& code);
// "储物柜[" + code + "]已占用,请查证!"
QString lockerTakenText(const QString& code);

// The SQL condition of a wristband free for a new bill, on the Bas_ShouPai row `alias` (empty:
// the table itself): not stopped, and free, an unset status counting as free. The one state
// that the free-wristband tree, the pick list, the typed check and the opening read.
QString freeWristbandCondition(const QString& alias = {});
// Why the wristband `code` cannot join a new bill ("手牌号[x]不存在,请查证!", "...已停用,请查证!"
// or wristbandUsedText); empty when it is free. Throws db::DbError.
QString wristbandRefusal(const QString& code);

// Opens one walk-in bill ("KD", kind "SP") per wristband of the list, all tied into one merge
// group ("BD") when there are two or more, in one transaction:
//   - the main wristband's bill of a group is marked isMainVouCode 'y' and carries the other
//     wristbands in SubShouPaiCode (joined by ";", in list order) and the member; the other
//     bills carry none. A single wristband's bill carries the member itself;
//   - each wristband is taken by a conditional update (free and not stopped) and each locker
//     is rented to its bill for nothing ("LZ", through rentLocker); the rentals of a group
//     carry no member;
//   - a code listed twice, a wristband or locker taken meanwhile refuses the whole opening
//     with its text; nothing stays written (document numbers drawn are not reused);
//   - refused first unless the operator holds `right` now.
WristbandOpeningResult OpenWristbandBills(const WristbandOpeningInput& input);

} // namespace vadu::orderdesk
