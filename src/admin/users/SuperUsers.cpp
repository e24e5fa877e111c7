#include "admin/users/SuperUsers.h"

#include "db/PasswordHash.h"
#include "db/Sql.h"

namespace vadu::admin {

namespace {

// The enabled super users on a usable role; `condition` narrows them down.
const char* kSuperUsersOnUsableRoles =
    "SELECT a.SU_PS FROM Sys_user a JOIN Sys_Roles b ON b.SR_ID = a.SR_ID "
    "WHERE a.SU_ST = 'y' AND COALESCE(a.isDisabled, 'n') <> 'y' "
    "AND COALESCE(b.isDisabled, 'n') <> 'y' ";

// Whether one of them can log in: a stored password that some entry matches (the hash is read
// in C++, so a value that is no well-formed hash counts as a locked door).
bool anyCanLogIn(const QString& condition, const QVariantMap& binds) {
    db::Sql q(QString::fromLatin1(kSuperUsersOnUsableRoles) + condition);
    q.bind(binds).exec();
    while (q.next())
        if (db::PasswordHash::canMatch(q.value(0)))
            return true;
    return false;
}

} // namespace

bool isWorkingSuperUser(const QString& userId) {
    return anyCanLogIn(QStringLiteral("AND a.SU_ID = :u"), {{"u", userId.trimmed()}});
}

bool otherWorkingSuperUserExists(const QString& userId) {
    return anyCanLogIn(QStringLiteral("AND a.SU_ID <> :u"), {{"u", userId.trimmed()}});
}

bool workingSuperUserExists() {
    return anyCanLogIn(QString(), {});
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
