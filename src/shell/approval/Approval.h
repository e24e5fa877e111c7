#pragma once

#include <QString>
#include <QVariant>

namespace vadu::shell {

// The role flag (Sys_Roles column) that an approving user's role must carry in a mode of the
// supervisor approval: "BillCancel" isBillCancel, "ItemCancel" isItemCancel, "ItemGive"
// isItemGive, "ChangeNumber" isChangeNumber, "Discount" isDiscount, "TheCheckOut"
// isTheCheckOut; empty for any other mode, which nobody may approve.
QString approvalRoleFlag(const QString& mode);

struct ApprovalResult {
    // UnknownMode: the mode is not in the table above; refused without looking at anybody.
    enum class Kind { Approved, NeedUser, NoRight, WrongPassword, UnknownMode };
    Kind kind = Kind::NoRight;
    QString userId;        // SU_ID of the approving user
    QVariant discountRate; // the approving role's DiscountRate (null when it has none)
    // The refusal text to show ("请输入用户名", "密码不正确或没有此功能的操作权限!",
    // "密码不正确,请重新输入!", "没有此功能的操作权限!"); empty after an approval.
    QString message() const;
    // Whether the refusal was a password tried and found wrong (or a user without the
    // right): what the approval dialog counts, logs and makes wait for.
    bool isFailedGuess() const { return kind == Kind::NoRight || kind == Kind::WrongPassword; }
};

// Checks an approval: `userText` is a user id or card number (trimmed here; compared without
// regard to letter case), `password` the password field as typed. A mode without a role flag
// is refused. The candidates are the users that are not disabled, of a role that is not
// disabled and that carries the mode's flag; the super-user mark plays no part. A typed password
// (trimmed) must match a candidate found by id, or failing that by card number. With an empty
// password the user found by id (or card) must have an empty stored password and the field must be
// really empty. Passwords are compared against their stored hashes, so letter case counts. Throws
// DbError.
ApprovalResult checkApproval(const QString& mode, const QString& userText, const QString& password);

// The operation-log row of a failed approval try ("审核登录", code "6" under the logged-in
// user): the mode and the user text typed, never the password. Throws DbError.
void logFailedApproval(const QString& mode, const QString& userText);

} // namespace vadu::shell
