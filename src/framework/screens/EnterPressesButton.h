#pragma once

namespace vadu::framework {

// Enter (or keypad Enter) on a focused push or tool button presses it, as Space does, in every
// window of the program. Qt lets Enter press only a dialog's default button, and pages and many
// dialogs take Enter in their boxes for moving on to the next box, so a clerk who tabbed to a
// button and pressed Enter got nothing, or another button. Installed once for the program;
// later calls do nothing.
void installEnterPressesButtons();

} // namespace vadu::framework
