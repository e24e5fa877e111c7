/*
 * Decides whether an operator may reset or restore: someone who is not a working super user, or a
 * super user whose given password does not match, gets a warning refusal that is also written to
 * the reset log with the memo; the password is checked only for super users.
 */
#include "admin/backup/ResetAuthority.h"

#include "admin/backup/ModuleReset.h"
#include "admin/users/SuperUsers.h"
#include "shell/lock/TLockScreen_frm.h"

namespace vadu::admin {

QString notSuperUserText() {
    return QStringLiteral("只有超级用户才能执行此操作!");
}

QString wrongPasswordText() {
    return QStringLiteral("密码错误,操作已取消!");
}

framework::Check refuseOperator(const QString& userId, const QString& memo,
                                const std::optional<QString>& password) {
    QString refusal;
    if (!isWorkingSuperUser(userId))
        refusal = notSuperUserText();
    else if (password && !shell::CheckPassword(userId, *password))
        refusal = wrongPasswordText();
    if (refusal.isEmpty())
        return {};
    writeResetLog(QStringLiteral("%1（已拒绝: %2）").arg(memo, refusal));
    return framework::Refusal::warning(refusal);
}

} // namespace vadu::admin
