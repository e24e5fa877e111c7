#pragma once

#include <QString>

namespace vadu::db {

// Whether the open database belongs to something else: it holds tables but none of this
// program's schema bookkeeping. The program then writes nothing into it.
bool isForeignDatabase();

// Whether the open database has a table of this name (compared without regard to case).
bool tableExists(const QString& name);

} // namespace vadu::db
