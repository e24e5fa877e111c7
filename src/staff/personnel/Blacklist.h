#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::staff {

// Whether a staff member may be put on the blacklist: not already on it, and dismissed.
framework::Check checkBlacklist(const QString& pnl);
// Whether a staff member may be taken off the blacklist: only when on it.
framework::Check checkUnblacklist(const QString& pnl);

// The updates themselves, each a conditional update that re-checks its condition, so two
// workstations cannot blacklist a staff member whose dismissal is being un-audited. Each
// answers the message the page shows: "执行成功!" or why nothing changed.
QString blacklistStaff(const QString& pnl);
QString unblacklistStaff(const QString& pnl);

} // namespace vadu::staff
