#pragma once

namespace vadu::frontdesk {

// Registers the wristband board, the locker board and the rental query with the shell.
void registerBoardScreens();

} // namespace vadu::frontdesk
