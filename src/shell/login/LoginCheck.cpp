#include "shell/login/LoginCheck.h"

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/PubDM.h"

namespace vadu::shell {

namespace {

// A stored password that matches nothing typed, checked when no user row was found, so that
// an unknown user costs the same time as a known one with a wrong password and the answer
// time does not tell which user ids exist.
QString decoyHash() {
    return QStringLiteral("pbkdf2-sha256$%1$c2FsdC1mb3ItZGVjb3kxMg==$"
                          "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=")
        .arg(db::PasswordHash::kDefaultIterations);
}

} // namespace

std::optional<QString> findLoginUser(const QString& userText, const QString& password) {
    db::Sql q(QStringLiteral(
        "SELECT a.SU_ID, a.SU_PS, CASE WHEN a.SU_ID = :byId THEN 0 ELSE 1 END AS ByCard "
        "FROM Sys_user a LEFT JOIN Sys_Roles b ON a.SR_ID = b.SR_ID "
        "WHERE (a.SU_ID = :id OR (a.SU_CardNo = :card AND a.SU_CardNo <> '')) "
        "AND COALESCE(a.isDisabled, 'n') = 'n' AND COALESCE(b.isDisabled, 'n') = 'n' "
        "ORDER BY ByCard, a.SU_ID"));
    q.bind("byId", userText).bind("id", userText).bind("card", userText).exec();
    bool checked = false;
    while (q.next()) {
        checked = true;
        if (db::PasswordHash::verify(password, q.value("SU_PS")))
            return q.value("SU_ID").toString();
    }
    if (!checked)
        db::PasswordHash::verify(password, decoyHash());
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
