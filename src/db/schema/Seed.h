#pragma once

namespace vadu::db::schema {

// Rows every new database starts with. Each runs inside the migration's transaction.
void seedMenus();             // Sys_MoKuai and Sys_Menu: every screen and ribbon entry caption
void seedBillRules();         // Sys_bill: one rule per document code
void seedParameters();        // Sys_iniSet codes and the single sys_Parameter row
void seedShiftsAndPayTypes(); // Sys_BanCi and the built-in Sys_CheckoutType rows
void seedSuperUser();         // the super-user role and the user "admin" (no password yet)

} // namespace vadu::db::schema
