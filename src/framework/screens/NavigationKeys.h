#pragma once

class QWidget;

namespace vadu::framework {

// The keys every screen shares for reaching what Tab cannot, installed once for the program
// (each screen asks for them; later calls do nothing):
// - Ctrl+PgDn / Ctrl+PgUp show the next / previous page of a tab control, round the end: the
//   innermost tab control holding the focus, or else the screen's first one shown. A grid or
//   list with the focus never reads them as paging.
// - Ctrl+Tab / Ctrl+Shift+Tab on a grid that takes Tab for its cells move the focus out of it,
//   to the next / previous control, as Tab does elsewhere.
// Only keys whose focus lies inside a screen (a page or a dialog of the program) are taken.
void installNavigationKeys();

// Shows the next (`step` 1) or previous (-1) enabled page of the tab control that the keys
// would move from `focus`; false when there is none.
bool stepTabPage(QWidget* focus, int step);

} // namespace vadu::framework
