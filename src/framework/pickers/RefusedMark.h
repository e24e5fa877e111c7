#pragma once

class QWidget;

namespace vadu::framework {

// Marks a box whose typed text was refused and is kept for mending (a tinted background), or
// takes the mark away again.
void markRefused(QWidget* box, bool refused);

} // namespace vadu::framework
