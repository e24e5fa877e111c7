#pragma once

#include "framework/dataset/DataSet.h"

#include <QPointer>

class QWidget;

namespace vadu::shell {

inline constexpr int kMoveFirst = 0;
inline constexpr int kMovePrior = 1;
inline constexpr int kMoveNext = 2;
inline constexpr int kMoveLast = 3;

// The main window's record navigation ("行首", "上条", "下条", "行末"). The dataset of the
// control that has the keyboard focus inside `window` (a bound field or a grid, found from the
// control up its parents) becomes `current`; while the focus is elsewhere (a modal dialog) or
// on a control bound to nothing, `current` stays as it was. When `current` is open it moves;
// when it is closed or gone it is dropped and nothing moves. A move that fails (a pending
// change that cannot be posted, a refusal, a database error) is shown. Returns whether it moved.
bool moveCurrentDataSet(QWidget* window, QPointer<framework::DataSet>& current, int move);

} // namespace vadu::shell
