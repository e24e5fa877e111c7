#pragma once

class QAbstractItemView;
class QAction;

namespace vadu::framework {

class DataGrid;

// Runs `action` as its toolbar button and key do: only while it is visible and enabled, and
// through its trigger, so the handler gets the action's typed-input step and error display.
// Answers whether it ran.
bool triggerIfAvailable(QAction* action);

// A double-click on one of the grid's rows triggers `action` (triggerIfAvailable): a row's
// activation is another way to the action, never a way around its rights or state.
void triggerOnActivate(DataGrid* grid, QAction* action);

// The same for a view that is not a DataGrid (a double-click on a valid index).
void triggerOnActivate(QAbstractItemView* view, QAction* action);

} // namespace vadu::framework
