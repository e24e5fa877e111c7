#pragma once

namespace vadu::db {

// Whether the open database belongs to something else: it holds tables but none of this
// program's schema bookkeeping. The program then writes nothing into it.
bool isForeignDatabase();

} // namespace vadu::db
