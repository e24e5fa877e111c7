#pragma once

namespace vadu::framework {

// Fills the general dictionaries a new database needs for its member defaults: the
// identity-document types (1 = resident identity card), the country CN, the 56 ethnic
// groups (01 = 汉族) and the provinces, cities and districts of the identity-card numbering.
// Runs on the shared connection inside the caller's transaction; throws db::DbError.
void seedDictionaries();

} // namespace vadu::framework
