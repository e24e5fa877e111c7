#pragma once

namespace vadu::framework {

// Rewrites the place dictionaries seeded with their parents' names in front ("江苏省常州市",
// "北京市朝阳区") to each level's own name ("常州市", "朝阳区"), and empties the full name of a
// city level that only groups a municipality's districts or a province's county-level cities,
// so that an address joined from the three full names reads each part once. Rows an operator
// changed (a full name other than the one the program wrote) stay as they are. Inside the caller's
// transaction; throws db::DbError.
void keepPlaceOwnNames();

} // namespace vadu::framework
