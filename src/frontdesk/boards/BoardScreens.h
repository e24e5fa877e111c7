#pragma once

namespace vadu::frontdesk {

// Registers the wristband, locker and venue boards, the rental query and the venue booking
// list with the shell.
void registerBoardScreens();

} // namespace vadu::frontdesk
