#pragma once

namespace vadu::app {

// Registers the screens of every library in the shell's screen catalogue (one line per
// library, like the schemas). Called once at start-up before the main window is built.
void registerAllScreens();

} // namespace vadu::app
