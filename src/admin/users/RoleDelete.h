#pragma once

#include "framework/pages/Refusal.h"

#include <QString>
#include <functional>

namespace vadu::framework {
class DataSet;
}

namespace vadu::admin {

// Deletes the screen rights (SYS_PRIVILEGES) of a role; runs inside the transaction that
// deletes the role, so a role created later under the same id starts without rights.
void deleteRoleRights(const QString& roleId);

// Deletes the current role of the role list's dataset with its screen rights, in one
// transaction that first runs `check` again (what was checked before the question may have
// changed meanwhile); a failure is shown after the rollback. True when the role is gone.
bool deleteRole(framework::DataSet& roles, const std::function<framework::Check()>& check);

} // namespace vadu::admin
