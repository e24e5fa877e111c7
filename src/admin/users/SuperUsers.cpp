#include "admin/users/SuperUsers.h"

#include "db/Sql.h"

namespace vadu::admin {

namespace {

// The users who can log in as super users.
const char* kWorkingSuperUsers =
    "SELECT a.SU_ID FROM Sys_user a JOIN Sys_Roles b ON b.SR_ID = a.SR_ID "
    "WHERE a.SU_ST = 'y' AND COALESCE(a.isDisabled, 'n') <> 'y' "
    "AND COALESCE(b.isDisabled, 'n') <> 'y' ";

} // namespace

bool isWorkingSuperUser(const QString& userId) {
    return db::exists(QString::fromLatin1(kWorkingSuperUsers) + QStringLiteral("AND a.SU_ID = :u"),
                      {{"u", userId.trimmed()}});
}

bool otherWorkingSuperUserExists(const QString& userId) {
    return db::exists(QString::fromLatin1(kWorkingSuperUsers) + QStringLiteral("AND a.SU_ID <> :u"),
                      {{"u", userId.trimmed()}});
}

bool workingSuperUserExists() {
    return db::exists(QString::fromLatin1(kWorkingSuperUsers));
}

bool roleHeldBySuperUser(const QString& roleId) {
    return db::exists(QStringLiteral("SELECT 1 FROM Sys_user WHERE SR_ID = :r AND SU_ST = 'y' "
                                     "AND COALESCE(isDisabled, 'n') <> 'y'"),
                      {{"r", roleId.trimmed()}});
}

bool roleUsable(const QString& roleId) {
    return db::exists(QStringLiteral("SELECT 1 FROM Sys_Roles WHERE SR_ID = :r "
                                     "AND COALESCE(isDisabled, 'n') <> 'y'"),
                      {{"r", roleId.trimmed()}});
}

QString lastSuperUserText() {
    return QStringLiteral(
        "这是最后一个可用的超级用户,不能禁用、取消超级用户、改为不可用的角色或删除!");
}

QString superUserRoleText(const QString& roleId, const QString& what) {
    return QStringLiteral("[") + roleId.trimmed() + QStringLiteral("]是超级用户所属角色,不能") +
           what + QStringLiteral("!");
}

} // namespace vadu::admin
