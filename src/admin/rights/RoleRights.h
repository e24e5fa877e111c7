#pragma once

#include "framework/pages/Refusal.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vadu::admin {

// Everything a role grants: its function rights (the Sys_Roles flags set to 'y') and its
// screen rights (SYS_PRIVILEGES: screen id -> the twelve '1'/'0' flags).
struct RoleRights {
    QSet<QString> functions; // column names in lower case
    QHash<QString, QString> screens;
};

// The function-right columns of Sys_Roles (every flag a role can grant).
const QStringList& functionRightColumns();

// The stored rights of a role; nothing for an empty id or a role without a row.
RoleRights readRoleRights(const QString& roleId);

// Whether `wanted` grants anything that `held` does not: a function right, or a screen flag
// '1' where `held` has '0' or no row for the screen.
bool grantsBeyond(const RoleRights& wanted, const RoleRights& held);

// A user who is not a super user hands out only what he holds himself. Each check passes for
// a super user; otherwise it compares with the stored rights of the actor's role.
// Giving a user the stored role `roleId`:
framework::Check checkRoleGrant(const QString& roleId, const framework::Actor& actor);
// Acting on the account of a user whose stored role is `roleId` (setting his password):
framework::Check checkAccountReach(const QString& roleId, const framework::Actor& actor);
// Storing a role (or a module of its screen rights) that will grant `wanted`:
framework::Check checkRightsWithin(const RoleRights& wanted, const framework::Actor& actor);

} // namespace vadu::admin
