#pragma once

class QPushButton;

namespace vadu::framework {

// Enter (or keypad Enter) on the focused `button` presses it, as Space does. Qt lets Enter press
// only default buttons, and the buttons given this are none: Enter in the boxes around them has
// a meaning of its own (moving on to the next box), so it ends on the button and then presses it.
void pressByEnter(QPushButton* button);

} // namespace vadu::framework
