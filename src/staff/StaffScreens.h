#pragma once

namespace vadu::staff {

// Registers the staff pages with the main window's screen catalogue.
void registerScreens();

} // namespace vadu::staff
