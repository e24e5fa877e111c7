#pragma once

#include "shell/ScreenCatalogue.h"

#include <vector>

namespace vadu::shell {

// The entries of the six ribbon tabs, in ribbon order.
const std::vector<CatalogueEntry>& standardEntries();

} // namespace vadu::shell
