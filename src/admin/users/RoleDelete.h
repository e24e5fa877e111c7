#pragma once

#include "framework/pages/PageStep.h"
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

// The delete of the current role of the role list's dataset with its screen rights: `check`,
// the question "是否删除此数据？", then one transaction that runs `check` again (what was
// checked before the question may have changed meanwhile) and deletes both.
framework::PageStep roleDeleteStep(framework::DataSet& roles,
                                   std::function<framework::Check()> check);

} // namespace vadu::admin
