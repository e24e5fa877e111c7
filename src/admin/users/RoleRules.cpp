/*
 * Holds the checks for saving and deleting roles; each returns a Refusal, or nullopt when the
 * action may go ahead. checkRoleSave runs the required-text tests, then checkRoleGuards, then the
 * duplicate-key test. The guards do three things: they stop a non-super user from changing the
 * rights of his own role, and they keep a role held by an enabled super user from being disabled
 * or renamed. For a non-super actor, they also compare the rights the role will have with the
 * actor's own rights.
 */
#include "admin/users/RoleRules.h"

#include "admin/rights/RoleRights.h"
#include "admin/users/SuperUsers.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"

namespace vadu::admin {

namespace {

// A user who is not a super user may not widen the rights of the role he works under.
bool isOwnRole(const QString& roleId, const framework::Actor& actor) {
    // An actor with an empty role id never matches, so he never counts as working under the given
    // role.
    return !actor.superUser && !actor.roleId.isEmpty() && roleId.trimmed() == actor.roleId;
}

} // namespace

framework::Check checkRoleSave(const RoleSaveInput& in, const framework::Actor& actor) {
    const QString id = in.id.trimmed();
    // The id is tested after trimming, so an id of spaces is refused, pointing at SR_ID.
    if (id.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入角色ID!"), QStringLiteral("SR_ID"));
    if (in.name.trimmed().isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入角色名称!"), QStringLiteral("SR_NM"));
    if (const framework::Check refused = checkRoleGuards(in, actor))
        return refused;
    return framework::checkDuplicateKey(QStringLiteral("Sys_Roles"), QStringLiteral("SR_ID"), id,
                                        in.inserting, in.previousId);
}

framework::Check checkRoleGuards(const RoleSaveInput& in, const framework::Actor& actor) {
    const QString id = in.id.trimmed();
    // Only edits are tested, since a new role cannot yet be anyone's own. The stored id is used,
    // so changing the id in the dialog does not avoid the test.
    if (!in.inserting && in.rightsChanged && isOwnRole(in.previousId, actor))
        return framework::Refusal::warning(QStringLiteral("不能修改自己所属角色的权限!"));
    // A role that a super user works under stays usable under its id.
    if (!in.inserting && roleHeldBySuperUser(in.previousId)) {
        if (in.disabled)
            return framework::Refusal::warning(
                superUserRoleText(in.previousId, QStringLiteral("禁用")),
                QStringLiteral("isDisabled"));
        // Both sides are trimmed, so trailing spaces alone do not count as a rename.
        if (id != in.previousId.trimmed())
            return framework::Refusal::warning(
                superUserRoleText(in.previousId, QStringLiteral("修改角色ID")),
                QStringLiteral("SR_ID"));
    }
    // Super users are not limited by their own rights.
    if (actor.superUser)
        return std::nullopt;
    // The role as it will be: the function rights of the dialog over the stored ones, and
    // the stored screen rights of the id it keeps.
    RoleRights wanted = readRoleRights(in.inserting ? id : in.previousId);
    // Flags from the dialog override the stored ones, matched by lower-cased key: a true flag is
    // added and a false one removed. Columns the dialog lacks keep their stored values.
    for (auto it = in.functionRights.begin(); it != in.functionRights.end(); ++it) {
        if (it.value())
            wanted.functions.insert(it.key().toLower());
        else
            wanted.functions.remove(it.key().toLower());
    }
    return checkRightsWithin(wanted, actor);
}

framework::Check checkRoleListDelete(bool hasRow, const QString& roleId) {
    if (!hasRow)
        return framework::Refusal::warning(nothingToDeleteText());
    const QString id = roleId.trimmed();
    // Any Sys_user row on the role blocks the delete, whether that user is enabled or not.
    if (db::exists(QStringLiteral("SELECT SR_ID FROM Sys_user WHERE SR_ID = :id"), {{"id", id}}))
        return framework::Refusal::error(framework::inUseText(id, QStringLiteral("用户资料")));
    return std::nullopt;
}

framework::Check checkRoleDialogDelete(bool hasRow, const QString& roleId) {
    if (!hasRow)
        return framework::Refusal::warning(nothingToDeleteText());
    if (roleHeldBySuperUser(roleId))
        return framework::Refusal::warning(superUserRoleText(roleId, QStringLiteral("删除")));
    return std::nullopt;
}

framework::Check checkRightsChange(const QString& roleId, const framework::Actor& actor) {
    if (isOwnRole(roleId, actor))
        return framework::Refusal::warning(QStringLiteral("不能修改自己所属角色的权限!"));
    return std::nullopt;
}

} // namespace vadu::admin
