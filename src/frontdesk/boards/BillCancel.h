#pragma once

#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>

namespace vadu::frontdesk {

// "开单取消" of the wristband board, in one transaction: the log row (module "开单取消", action
// "6", "单号[v]取消原因[reason]"), the bill cancelled (only while it is open and has no open
// line) and the tile's wristband freed. Nothing is given back to a card: an entry charge taken
// at card admission stays held on the bill until the entry cancellation gives it back. A bill
// locked by another workstation is refused with the bill lock's text
// ("此单有其他用户在操作,暂被锁住!").
DeskOutcome cancelBill(const QString& vouCode, const QString& wristbandCode,
                       const QString& reasonCode);

} // namespace vadu::frontdesk
