#pragma once

#include <QString>

namespace vadu::db {

// The rights string of a user for the screen whose Sys_Menu.MN_Name is `caption`: twelve
// characters '1'/'0' in the order Pri_Open, Pri_Add, Pri_Edit, Pri_Del, Pri_Cancel, Pri_Save,
// Pri_Query, Pri_SH, Pri_FSH, Pri_Design, Pri_Export, Pri_Print. A disabled user, or a user
// whose role is disabled, gets twelve '0'; otherwise a super user (SU_ST 'y') gets twelve '1'
// and a user whose role row exists and has a SYS_PRIVILEGES row for the screen gets its flags
// (any value but '1' counts as '0'); everyone else (unknown users, users of a deleted role,
// unknown captions) gets twelve '0'.
QString Pro_GetPopedom(const QString& userId, const QString& caption);

} // namespace vadu::db
