/*
 * Checks for and sets the first password of the built-in admin row, both keyed on SU_PS still
 * being NULL.
 */
#include "db/AdminPassword.h"

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::db {

bool adminPasswordMissing() {
    return exists(QStringLiteral("SELECT 1 FROM Sys_user WHERE SU_ID = 'admin' AND SU_PS IS NULL"));
}

bool setInitialAdminPassword(const QString& password) {
    if (password.isEmpty())
        return false;
    const QString stored = PasswordHash::make(password);
    Transaction tx;
    // The NULL test makes the update change nothing when another workstation stored a password
    // first, so `changed` is 0 and false is returned.
    const int changed = execute(
        QStringLiteral("UPDATE Sys_user SET SU_PS = :p WHERE SU_ID = 'admin' AND SU_PS IS NULL"),
        {{"p", stored}});
    tx.commit();
    return changed == 1;
}

} // namespace vadu::db
