#include "admin/users/UserRules.h"

#include "db/Sql.h"

namespace vadu::admin {

namespace {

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
    if (!actor.superUser) {
        if (in.superUser && (in.inserting || !in.previousSuper))
            return framework::Refusal::warning(QStringLiteral("无权设置超级用户!"),
                                               QStringLiteral("SU_ST"));
        if (!in.inserting && in.previousId.trimmed() == actor.userId &&
            in.roleId.trimmed() != in.previousRole.trimmed())
            return framework::Refusal::warning(QStringLiteral("不能修改自己的角色!"),
                                               QStringLiteral("SR_ID"));
    }
    const bool taken =
        in.inserting
            ? db::exists(QStringLiteral("SELECT SU_ID FROM Sys_user WHERE SU_ID = :id"),
                         {{"id", id}})
            : db::exists(
                  QStringLiteral("SELECT SU_ID FROM Sys_user WHERE SU_ID = :id AND SU_ID <> :old"),
                  {{"id", id}, {"old", in.previousId.trimmed()}});
    if (taken)
        return framework::Refusal::error(framework::duplicateText(id), QStringLiteral("SU_ID"));
    return std::nullopt;
}

framework::Check checkUserEdit(const QString& userId, bool userIsSuper,
                               const framework::Actor& actor) {
    if (isBuiltIn(userId) && actor.userId != QLatin1String(kBuiltInUser))
        return framework::Refusal::warning(QStringLiteral("无权修改,请用admin登录!"));
    if (userId.trimmed() != actor.userId)
        return superUserGuard(userIsSuper, actor);
    return std::nullopt;
}

framework::Check checkUserListDelete(bool hasRow, const QString& userId, bool userIsSuper,
                                     const framework::Actor& actor) {
    if (!hasRow)
        return framework::Refusal::warning(QStringLiteral("没有可删除数据!"));
    if (isBuiltIn(userId))
        return framework::Refusal::warning(QStringLiteral("默认用户不能删除!"));
    return superUserGuard(userIsSuper, actor);
}

framework::Check checkUserDialogDelete(bool hasRow, const QString& userId, bool userIsSuper,
                                       const framework::Actor& actor) {
    if (!hasRow)
        return framework::Refusal::warning(QStringLiteral("没有可删除数据!"));
    if (isBuiltIn(userId))
        return framework::Refusal::warning(QStringLiteral("系统默认用户,不可删除!"));
    return superUserGuard(userIsSuper, actor);
}

} // namespace vadu::admin
