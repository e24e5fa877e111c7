#pragma once

#include <QSqlRecord>
#include <QString>

namespace vadu::db {

// A user's standing as stored now: whether the user and the user's role are enabled, whether
// the user is a super user, and the role's row. Rights are read through it whenever they are
// asked, so that a user who is disabled, demoted, or whose role is disabled, changed or
// deleted, is held to it from the next action, not from the next login.
struct UserStanding {
    bool found = false;     // the user row exists
    bool enabled = false;   // the user and the role (when it exists) are not disabled
    bool superUser = false; // SU_ST 'y'
    QString roleId;         // the role's SR_ID; empty when the role row is missing
    QSqlRecord role;        // every column of the role row; empty when it is missing

    // Whether the enabled user may use the function right `flag` (a Sys_Roles column such as
    // "isCheckOut"): always for a super user, else when the role's column is "y". A name that
    // is no role column grants nothing.
    bool hasFunctionRight(const QString& flag) const;
};

// One indexed read of the user row (SU_ID exactly `userId`) joined with its role. Throws
// DbError.
UserStanding readUserStanding(const QString& userId);

} // namespace vadu::db
