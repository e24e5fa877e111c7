#pragma once

namespace vadu::stock {

// Registers the goods screens in the main window's screen catalogue.
void registerScreens();

} // namespace vadu::stock
