#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>

namespace vadu::frontdesk {

// "开单取消" of the wristband board, in one transaction: the log row (module "开单取消", action
// "6", "单号[v]取消原因[reason]"), the entry charge of a card admission given back to the card
// as the entry cancellation gives it (refundEntryCharge, ledger row on shift `shiftCode`), the
// bill cancelled (only while it is open and has no open line) and the tile's wristband freed. A
// bill locked by another workstation is refused with the bill lock's text
// ("此单有其他用户在操作,暂被锁住!"). Refused first unless the operator holds `right` now.
DeskOutcome cancelBill(const QString& vouCode, const QString& wristbandCode,
                       const QString& reasonCode, const QString& shiftCode,
                       const framework::WriteRight& right = {});

} // namespace vadu::frontdesk
