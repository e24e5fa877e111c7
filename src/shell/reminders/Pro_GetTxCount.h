#pragma once

#include <QString>

namespace vadu::shell {

// The reminder generation of the minute `stamp` ("yyyy-MM-dd HH:mm"): writes a HY_RemindLog
// row (TypeID '1' for HY_RemindInfo, '2' for HY_MemberRemindInfo, isChuLi 'n', TxDateTime =
// stamp) for every schedule that is not stopped and falls due in that minute, unless that
// schedule's row of the minute already exists, and returns the number of reminders of the
// minute. Every workstation polls the same minute: the first one writes the rows, and every
// one gets the same number. Runs inside the caller's transaction when one is open, otherwise
// in its own. Throws DbError for a stamp that is not a minute or a failing statement.
int Pro_GetTxCount(const QString& stamp);

} // namespace vadu::shell
