#pragma once

namespace vadu::members {

// Registers the membership screens in the main window's screen catalogue.
void registerScreens();

} // namespace vadu::members
