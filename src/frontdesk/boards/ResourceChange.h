#pragma once

#include "framework/pages/Refusal.h"
#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>

namespace vadu::frontdesk {

// The wristband, locker and venue change of an open bill.
enum class ChangeKind { Wristband, Locker, Venue };

// The checks of the change dialog before its question, in order: new code empty (information
// box), no such resource, stopped, not free (error boxes), the old resource gone (information
// box). Codes are trimmed.
framework::Check checkChange(ChangeKind kind, const QString& oldCode, const QString& newCode);

// "确定要将手牌号[old]更换为[new]吗?" / "确定要将储物柜[old]更换为[new]吗?"
QString changeQuestion(ChangeKind kind, const QString& oldCode, const QString& newCode);
// "更换手牌失败!" / "更换储物柜失败!" / "更换场地失败!"
QString changeFailedText(ChangeKind kind);

// One transaction: the bill first (only while it is open and still holds the old code; its
// remark becomes "原手牌[old]" / "原储物柜[old]"), then the new resource taken only while it is
// free and not stopped, then the old one freed. A locker change gives the new locker the kind
// of the bill's open rental ('LZ' when it has none) and the bill as vouCode, empties the old
// locker's vouCode and moves the bill's open rentals to the new locker. Anything refused
// leaves everything as it was. A venue change gives the new venue 'ZY' and the bill, frees the
// old one with an empty vouCode and moves the bill's open lines on the old venue. Refused
// "没有此功能的操作权限!" first unless the operator holds `right` now.
DeskOutcome changeResource(ChangeKind kind, const QString& vouCode, const QString& oldCode,
                           const QString& newCode, const framework::WriteRight& right = {});

inline DeskOutcome changeWristband(const QString& vouCode, const QString& oldCode,
                                   const QString& newCode) {
    return changeResource(ChangeKind::Wristband, vouCode, oldCode, newCode);
}
inline DeskOutcome changeVenue(const QString& vouCode, const QString& oldCode,
                               const QString& newCode) {
    return changeResource(ChangeKind::Venue, vouCode, oldCode, newCode);
}
inline DeskOutcome changeLocker(const QString& vouCode, const QString& oldCode,
                                const QString& newCode) {
    return changeResource(ChangeKind::Locker, vouCode, oldCode, newCode);
}

} // namespace vadu::frontdesk
