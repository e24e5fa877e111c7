#include "admin/users/UserRules.h"

#include "admin/rights/RoleRights.h"
#include "admin/users/SuperUsers.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"

namespace vadu::admin {

namespace {

bool roleExists(const QString& roleId) {
    return db::exists(QStringLiteral("SELECT 1 FROM Sys_Roles WHERE SR_ID = :r"), {{"r", roleId}});
}

bool isBuiltIn(const QString& id) {
    return id.trimmed() == QLatin1String(kBuiltInUser);
}

// A user who is not a super user may not hand out super-user status, nor act on a super
// user's account (whose password he could then set and use).
framework::Check superUserGuard(bool userIsSuper, const framework::Actor& actor) {
    if (userIsSuper && !actor.superUser)
        return framework::Refusal::warning(QStringLiteral("无权修改超级用户!"));
    return std::nullopt;
}

} // namespace

framework::Check checkUserSave(const UserSaveInput& in, const framework::Actor& actor) {
    const QString id = in.id.trimmed();
    if (id.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入用户编号!"), QStringLiteral("SU_ID"));
    if (in.name.trimmed().isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入用户名称!"), QStringLiteral("SU_NM"));
    if (isBuiltIn(id)) {
        if (in.disabled)
            return framework::Refusal::info(QStringLiteral("系统默认用户,不允许禁用!"),
                                            QStringLiteral("isDisabled"));
        if (!in.superUser)
            return framework::Refusal::info(QStringLiteral("系统默认用户,默认为超级用户!"),
                                            QStringLiteral("SU_ST"));
    }
    // The built-in user keeps his id and his role (the dialog locks both editors).
    if (!in.inserting && isBuiltIn(in.previousId) &&
        (!isBuiltIn(id) || in.roleId.trimmed() != in.previousRole.trimmed()))
        return framework::Refusal::warning(QStringLiteral("系统默认用户,不能修改用户编号和授权组!"),
                                           QStringLiteral("SU_ID"));
    // A role is picked from the roles; one that is not there (typed, or deleted meanwhile)
    // would leave the user without rights that anyone can see or change.
    if (const QString role = in.roleId.trimmed(); !role.isEmpty() && !roleExists(role))
        return framework::Refusal::warning(QStringLiteral("授权组[%1]不存在,请重新选择!").arg(role),
                                           QStringLiteral("SR_ID"));
    if (!actor.superUser) {
        if (in.superUser && (in.inserting || !in.previousSuper))
            return framework::Refusal::warning(QStringLiteral("无权设置超级用户!"),
                                               QStringLiteral("SU_ST"));
        if (!in.inserting && in.previousSuper)
            return superUserGuard(true, actor);
        if (!in.inserting && in.previousId.trimmed() == actor.userId &&
            in.roleId.trimmed() != in.previousRole.trimmed())
            return framework::Refusal::warning(QStringLiteral("不能修改自己的角色!"),
                                               QStringLiteral("SR_ID"));
        // Neither a role stronger than his own, nor the account (the password) of a user
        // who has one.
        if (!in.inserting) {
            if (const framework::Check refused = checkAccountReach(in.previousRole, actor))
                return refused;
        }
        if (const framework::Check refused = checkRoleGrant(in.roleId, actor))
            return refused;
    }
    // The last super user who can log in stays one.
    if (!in.inserting && !(in.superUser && !in.disabled && roleUsable(in.roleId)) &&
        isWorkingSuperUser(in.previousId) && !otherWorkingSuperUserExists(in.previousId))
        return framework::Refusal::warning(lastSuperUserText(), in.superUser
                                                                    ? QStringLiteral("isDisabled")
                                                                    : QStringLiteral("SU_ST"));
    return framework::checkDuplicateKey(QStringLiteral("Sys_user"), QStringLiteral("SU_ID"), id,
                                        in.inserting, in.previousId);
}

framework::Check checkUserEdit(const QString& userId, bool userIsSuper,
                               const framework::Actor& actor) {
    if (isBuiltIn(userId) && actor.userId != QLatin1String(kBuiltInUser))
        return framework::Refusal::warning(QStringLiteral("无权修改,请用admin登录!"));
    if (userId.trimmed() != actor.userId)
        return superUserGuard(userIsSuper, actor);
    return std::nullopt;
}

namespace {

// What both delete paths refuse after the built-in user.
framework::Check userDeleteGuard(const QString& userId, bool userIsSuper,
                                 const framework::Actor& actor) {
    if (const framework::Check refused = superUserGuard(userIsSuper, actor))
        return refused;
    if (userIsSuper && isWorkingSuperUser(userId) && !otherWorkingSuperUserExists(userId))
        return framework::Refusal::warning(lastSuperUserText());
    return std::nullopt;
}

} // namespace

framework::Check checkUserListDelete(bool hasRow, const QString& userId, bool userIsSuper,
                                     const framework::Actor& actor) {
    if (!hasRow)
        return framework::Refusal::warning(nothingToDeleteText());
    if (isBuiltIn(userId))
        return framework::Refusal::warning(QStringLiteral("默认用户不能删除!"));
    return userDeleteGuard(userId, userIsSuper, actor);
}

framework::Check checkUserDialogDelete(bool hasRow, const QString& userId, bool userIsSuper,
                                       const framework::Actor& actor) {
    if (!hasRow)
        return framework::Refusal::warning(nothingToDeleteText());
    if (isBuiltIn(userId))
        return framework::Refusal::warning(QStringLiteral("系统默认用户,不可删除!"));
    return userDeleteGuard(userId, userIsSuper, actor);
}

} // namespace vadu::admin
