#pragma once

#include <QString>

namespace vadu::admin {

// The accounts that keep the system administrable. A super user who can log in (not
// disabled, on a role row that exists and is not disabled, with a stored password that an
// entry can match: empty or a well-formed hash) is a working super user; the last
// one may never be disabled, demoted, moved onto an unusable role or deleted, and a role that
// an enabled super user holds may never be disabled, renamed or deleted. Every function reads
// the stored rows by bound values.

// Whether the stored user is a working super user.
bool isWorkingSuperUser(const QString& userId);
// Whether a working super user other than `userId` exists.
bool otherWorkingSuperUserExists(const QString& userId);
// Whether any working super user exists.
bool workingSuperUserExists();
// Whether an enabled super user holds the stored role.
bool roleHeldBySuperUser(const QString& roleId);
// Whether the role exists and is not disabled (a user on it can log in).
bool roleUsable(const QString& roleId);

// The refusals' texts.
QString lastSuperUserText(); // the last working super user would be lost
QString superUserRoleText(const QString& roleId, const QString& what); // "...不能<what>!"

} // namespace vadu::admin
