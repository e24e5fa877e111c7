#pragma once

namespace vadu {

// On an X11 desk, keys typed while a modal window waits for the keyboard reach it once it has
// the keyboard (ModalKeyHold), instead of being dropped at the window it blocks. Does nothing on
// other platforms (and offscreen). Call once, after the application object is made.
void relayKeysToOpeningModalWindows();

} // namespace vadu
