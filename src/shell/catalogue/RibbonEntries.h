#pragma once

#include "shell/ScreenCatalogue.h"

#include <vector>

namespace vadu::shell {

// The 94 entries of the six ribbon tabs, in ribbon order.
const std::vector<CatalogueEntry>& standardEntries();

} // namespace vadu::shell
