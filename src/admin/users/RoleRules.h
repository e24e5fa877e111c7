#pragma once

#include "framework/pages/Refusal.h"

#include <QHash>
#include <QString>

namespace vadu::admin {

struct RoleSaveInput {
    bool inserting = true;
    QString previousId;
    QString id;
    QString name;
    bool rightsChanged = false; // a function-right flag or the disabled flag was changed
    bool disabled = false;      // 是否禁用 as it will be stored
    // The function-right columns the dialog carries, granted or not as they will be stored
    // (the others keep their stored values).
    QHash<QString, bool> functionRights;
};

// Required id and name, a user's own role kept out of his reach, a super user's role kept
// usable (neither disabled nor renamed), no more rights than a non-super actor holds, then a
// duplicate id.
framework::Check checkRoleSave(const RoleSaveInput& input, const framework::Actor& actor);
// The same without the required texts and the duplicate id.
framework::Check checkRoleGuards(const RoleSaveInput& input, const framework::Actor& actor);
// List delete: no row, or the role still given to a user (checked in Sys_user).
framework::Check checkRoleListDelete(bool hasRow, const QString& roleId);
// Ctrl+D in the role dialog: no row, or a role that an enabled super user holds.
framework::Check checkRoleDialogDelete(bool hasRow, const QString& roleId);
// Whether the actor may change the screen rights of this role.
framework::Check checkRightsChange(const QString& roleId, const framework::Actor& actor);

} // namespace vadu::admin
