#pragma once

#include <QString>
#include <optional>

namespace vadu::shell {

// The user that `userText` (a user id or a user card number, as typed) and `password` log in
// as: a user who is not disabled, of a role that is not disabled (a user without a role row
// is accepted), whose stored password hash matches. The row is read by bound values and the
// password checked in the program. When the text is both one user's id and another's card
// number, the id wins. An empty text never matches by card number (an empty card number
// means the user has no card). Throws DbError on a database failure.
std::optional<QString> findLoginUser(const QString& userText, const QString& password);

// findLoginUser, then loads the user's row into the data module (PubDM.qryLogin).
// True when a user was found.
bool CheckLogin(const QString& userText, const QString& password);

} // namespace vadu::shell
