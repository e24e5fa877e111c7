#pragma once

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::test {

// The actors of the user and role rules: the super user and a clerk of role 10.
inline const framework::Actor kAdmin{QStringLiteral("admin"), true, QStringLiteral("01")};
inline const framework::Actor kClerk{QStringLiteral("u1"), false, QStringLiteral("10")};

// Gives a user a password, hashed as the program stores it (few rounds: tests run quickly).
inline void setPassword(const QString& user, const QString& password) {
    db::execute(QStringLiteral("UPDATE Sys_user SET SU_PS = :p WHERE SU_ID = :u"),
                {{"p", db::PasswordHash::make(password, 1000)}, {"u", user}});
}

// The password column of a user as stored.
inline QString storedPassword(const QString& user) {
    return db::scalar(QStringLiteral("SELECT SU_PS FROM Sys_user WHERE SU_ID = :u"), {{"u", user}})
        .toString();
}

} // namespace vadu::test
