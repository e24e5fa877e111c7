#pragma once

namespace vadu::framework {

// Fills the cities' empty telephone area codes and, when sys_MobilePhone is empty, the mobile
// number prefixes with their cities. Inside the caller's transaction; throws db::DbError.
void seedPhoneAreas();

} // namespace vadu::framework
