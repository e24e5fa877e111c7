#pragma once

#include "db/PasswordHash.h"
#include "db/Sql.h"

#include <QString>

namespace vadu::test {

// Roles and users for the login, lock-screen and approval tests. Passwords are hashed with few
// iterations to keep the tests quick (the stored form names its iteration count).
inline void addRole(const QString& id, const QString& disabled = "n", const QString& flags = "n") {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled, isBillCancel, isItemCancel, "
                "isItemGive, isChangeNumber, isDiscount, isTheCheckOut, DiscountRate) "
                "VALUES (:id, :id, :dis, :f, :f, :f, :f, :f, :f, 0.8)",
                {{"id", id}, {"dis", disabled}, {"f", flags}});
}

inline void addUser(const QString& id, const QString& card, const QString& role,
                    const QString& password, const QString& disabled = "n",
                    const QString& super = "n") {
    db::execute("INSERT INTO Sys_user (SU_ID, SU_CardNo, SU_NM, SR_ID, SU_ST, SU_PS, isDisabled) "
                "VALUES (:id, :card, :name, :role, :st, :ps, :dis)",
                {{"id", id},
                 {"card", card},
                 {"name", id + "姓名"},
                 {"role", role},
                 {"st", super},
                 {"ps", db::PasswordHash::make(password, 1000)},
                 {"dis", disabled}});
}

} // namespace vadu::test
