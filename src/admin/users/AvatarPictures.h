#pragma once

#include <QIcon>

namespace vadu::admin {

// The six pictures of the user dialog's 头像 list (index 0 to 5), drawn by the program.
inline constexpr int kAvatarCount = 6;
QIcon avatarPicture(int index);

} // namespace vadu::admin
