#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::admin {

struct RoleSaveInput {
    bool inserting = true;
    QString previousId;
    QString id;
    QString name;
    bool rightsChanged = false; // a function-right flag or the disabled flag was changed
};

// Required id and name, a user's own role kept out of his reach, then a duplicate id.
framework::Check checkRoleSave(const RoleSaveInput& input, const framework::Actor& actor);
// List delete: no row, or the role still given to a user (checked in Sys_user).
framework::Check checkRoleListDelete(bool hasRow, const QString& roleId);
// Ctrl+D in the role dialog: only the empty-list test.
framework::Check checkRoleDialogDelete(bool hasRow);
// Whether the actor may change the screen rights of this role.
framework::Check checkRightsChange(const QString& roleId, const framework::Actor& actor);

} // namespace vadu::admin
