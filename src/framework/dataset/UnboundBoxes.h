#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace vadu::framework {

// A box that is bound to no field on purpose: a search filter, a query condition, a dialog
// input that its OK reads. `reason` says which (it is kept on the widget, for whoever finds
// the box). Marking a holder marks every box inside it.
void markUnbound(QWidget* box, const QString& reason);
// Whether the box, or a holder of it inside its window, is marked unbound.
bool isMarkedUnbound(const QWidget* box);

// Whether a field binding (FieldBinders) keeps the box and a field in step.
bool isBoundBox(const QWidget* box);

// Every box of `window` that the operator can type into or change (line and text edits, combo
// boxes, date and spin boxes, check boxes) that is shown or on a tab of the window, and is
// neither bound to a field nor marked unbound: on a screen with a dataset such a box drops
// what is typed into it unless its screen reads it by hand. The editors inside a combo, date
// or spin box and inside a grid belong to them and are not listed; neither are boxes of
// windows that `window` owns.
std::vector<QWidget*> unboundBoxes(QWidget* window);

} // namespace vadu::framework
