#pragma once

#include <QString>

namespace vadu::db {

// The built-in super user of a new database has no password until the program asks for one
// on its first start (Sys_user.SU_PS is NULL until then).
bool adminPasswordMissing();

// Stores the first admin password (hashed) unless another workstation set one meanwhile.
// Returns true when this call set it. An empty password is refused (false).
bool setInitialAdminPassword(const QString& password);

} // namespace vadu::db
