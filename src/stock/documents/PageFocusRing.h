#pragma once

class QWidget;

namespace vadu::stock {

// Whether Tab stops at `w` inside `area`: it takes the focus by Tab, is enabled and shown.
bool takesTabWithin(const QWidget* area, const QWidget* w);

// The control Tab (`next`) or Shift+Tab reaches after `from` inside `area`, going round at
// the area's ends, so that the focus never leaves it (and the area's keys keep answering);
// nullptr when no other control of the area takes it.
QWidget* nextControlInRing(QWidget* area, QWidget* from, bool next);

// The first control of `area` in Tab order, buttons passed by (a form's boxes are wanted);
// nullptr when none takes the focus.
QWidget* firstBoxIn(QWidget* area);

} // namespace vadu::stock
