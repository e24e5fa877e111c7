#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::admin {

inline constexpr const char* kBuiltInUser = "admin";

// What the user dialog is about to store.
struct UserSaveInput {
    bool inserting = true;
    QString previousId;   // the row's id before the edit (edit only)
    QString previousRole; // the row's role before the edit (edit only)
    bool previousSuper = false;
    QString id;   // as typed
    QString name; // as typed
    QString roleId;
    bool disabled = false;
    bool superUser = false;
};

// The checks of a user save, in the order the operator meets them: required id and name,
// the built-in user's fixed flags (the refusal names the box that was corrected: "isDisabled"
// or "SU_ST") and his fixed id and role, a role that does not exist, who may grant what (a user who
// is not a super user neither makes nor edits a super user, gives no role beyond his own and edits
// no account on one), the last super user who can log in kept so, then a duplicate id. Reads the
// database. The list and dialog deletes also keep the last super user who can log in.
framework::Check checkUserSave(const UserSaveInput& input, const framework::Actor& actor);

// Whether the actor may open this user's row for editing.
framework::Check checkUserEdit(const QString& userId, bool userIsSuper,
                               const framework::Actor& actor);
// List delete (the question follows when this passes).
framework::Check checkUserListDelete(bool hasRow, const QString& userId, bool userIsSuper,
                                     const framework::Actor& actor);
// Ctrl+D in the dialog.
framework::Check checkUserDialogDelete(bool hasRow, const QString& userId, bool userIsSuper,
                                       const framework::Actor& actor);

} // namespace vadu::admin
