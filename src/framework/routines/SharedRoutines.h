#pragma once

#include <QString>

namespace vadu {

// The logged-in user's rights string for a screen caption (Pro_GetPopedom). Position 1 opens
// the screen, positions 2 to 12 are the page actions; a missing position counts as refused.
QString GetPopedomString(const QString& caption);

// Whether position `position` (1-based) of a rights string grants the right.
bool RightGranted(const QString& rights, int position);

// Appends one operation-log row (SYS_LOG) for the logged-in user, inside whatever
// transaction is open on the shared connection. Throws db::DbError.
// Action codes: "1" login, "2" logout, "3" add, "4" edit, "5" delete, "6" other.
void WriteOperationLog(const QString& moduleName, const QString& actionCode,
                       const QString& memo = QString());

// The logged-in user's SU_ID as stored (empty when nobody is logged in).
QString LoginUserId();

} // namespace vadu
