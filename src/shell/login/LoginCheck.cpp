#include "shell/login/LoginCheck.h"

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/PubDM.h"

namespace vadu::shell {

std::optional<QString> findLoginUser(const QString& userText, const QString& password) {
    db::Sql q(QStringLiteral(
        "SELECT a.SU_ID, a.SU_PS, CASE WHEN a.SU_ID = :byId THEN 0 ELSE 1 END AS ByCard "
        "FROM Sys_user a LEFT JOIN Sys_Roles b ON a.SR_ID = b.SR_ID "
        "WHERE (a.SU_ID = :id OR (a.SU_CardNo = :card AND a.SU_CardNo <> '')) "
        "AND COALESCE(a.isDisabled, 'n') = 'n' AND COALESCE(b.isDisabled, 'n') = 'n' "
        "ORDER BY ByCard, a.SU_ID"));
    q.bind("byId", userText).bind("id", userText).bind("card", userText).exec();
    while (q.next()) {
        if (db::PasswordHash::verify(password, q.value("SU_PS")))
            return q.value("SU_ID").toString();
    }
    return std::nullopt;
}

bool CheckLogin(const QString& userText, const QString& password) {
    const std::optional<QString> user = findLoginUser(userText, password);
    if (!user) {
        if (PubDM())
            PubDM()->closeLogin();
        return false;
    }
    return !PubDM() || PubDM()->openLogin(*user);
}

} // namespace vadu::shell
