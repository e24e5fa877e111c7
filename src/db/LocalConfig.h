#pragma once

#include <QString>

namespace vadu::db {

// The workstation's Sys_LocalConfig row: inserts it with the defaults of a new workstation
// when there is no row for `machineName` yet. Returns true when this call inserted it. Two
// workstations starting at once with the same name end up with one row.
bool insertLocalConfigIfMissing(const QString& machineName);

} // namespace vadu::db
