#pragma once

#include "db/ReadSnapshot.h"

namespace vadu::reports {

// The reports read through the database layer's read transaction.
using db::ReadSnapshot;

} // namespace vadu::reports
