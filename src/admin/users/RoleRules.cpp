#include "admin/users/RoleRules.h"

#include "db/Sql.h"

namespace vadu::admin {

namespace {

// A user who is not a super user may not widen the rights of the role he works under.
bool isOwnRole(const QString& roleId, const framework::Actor& actor) {
    return !actor.superUser && !actor.roleId.isEmpty() && roleId.trimmed() == actor.roleId;
}

} // namespace

framework::Check checkRoleSave(const RoleSaveInput& in, const framework::Actor& actor) {
    const QString id = in.id.trimmed();
    if (id.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入角色ID!"), QStringLiteral("SR_ID"));
    if (in.name.trimmed().isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入角色名称!"), QStringLiteral("SR_NM"));
    if (!in.inserting && in.rightsChanged && isOwnRole(in.previousId, actor))
        return framework::Refusal::warning(QStringLiteral("不能修改自己所属角色的权限!"));
    const bool taken =
        in.inserting
            ? db::exists(QStringLiteral("SELECT SR_ID FROM Sys_Roles WHERE SR_ID = :id"),
                         {{"id", id}})
            : db::exists(
                  QStringLiteral("SELECT SR_ID FROM Sys_Roles WHERE SR_ID = :id AND SR_ID <> :old"),
                  {{"id", id}, {"old", in.previousId.trimmed()}});
    if (taken)
        return framework::Refusal::error(framework::duplicateText(id), QStringLiteral("SR_ID"));
    return std::nullopt;
}

framework::Check checkRoleListDelete(bool hasRow, const QString& roleId) {
    if (!hasRow)
        return framework::Refusal::warning(QStringLiteral("没有可删除数据!"));
    const QString id = roleId.trimmed();
    if (db::exists(QStringLiteral("SELECT SR_ID FROM Sys_user WHERE SR_ID = :id"), {{"id", id}}))
        return framework::Refusal::error(framework::inUseText(id, QStringLiteral("用户资料")));
    return std::nullopt;
}

framework::Check checkRoleDialogDelete(bool hasRow) {
    if (!hasRow)
        return framework::Refusal::warning(QStringLiteral("没有可删除数据!"));
    return std::nullopt;
}

framework::Check checkRightsChange(const QString& roleId, const framework::Actor& actor) {
    if (isOwnRole(roleId, actor))
        return framework::Refusal::warning(QStringLiteral("不能修改自己所属角色的权限!"));
    return std::nullopt;
}

} // namespace vadu::admin
