#pragma once

#include "framework/refusal/Refusal.h"

#include <QString>
#include <optional>

namespace vadu::admin {

// Module resets and restores are for a super user who can log in and who types the password
// again right before each of them.

// Refuses (a warning) when `userId` is not a working super user or, when `password` is given,
// when it is not that user's password; nothing when the operator may go on. A refusal is
// written to the operation log ("系统初始化", '5', `memo` and the refusal), so that attempts
// show there. Throws db::DbError.
framework::Check refuseOperator(const QString& userId, const QString& memo,
                                const std::optional<QString>& password = std::nullopt);

QString notSuperUserText();  // "只有超级用户才能执行此操作!"
QString wrongPasswordText(); // "密码错误,操作已取消!"

} // namespace vadu::admin
