#pragma once

namespace vadu::reports {

// Registers the report pages with the screen catalogue, under their ribbon actions.
void registerScreens();

} // namespace vadu::reports
