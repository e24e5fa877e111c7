#pragma once

namespace vadu::admin {

// Registers the administration screens in the main window's screen catalogue.
void registerScreens();

} // namespace vadu::admin
