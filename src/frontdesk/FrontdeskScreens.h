#pragma once

namespace vadu::frontdesk {

// Registers the front desk's pages with the shell's screen catalogue.
void registerScreens();

} // namespace vadu::frontdesk
