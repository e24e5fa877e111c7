#pragma once

#include <QAbstractItemView>
#include <QPointer>

namespace vadu::shell {

inline constexpr int kMoveFirst = 0;
inline constexpr int kMovePrior = 1;
inline constexpr int kMoveNext = 2;
inline constexpr int kMoveLast = 3;

// The main window's record navigation ("行首", "上条", "下条", "行末"): moves the rows of the
// control that has the keyboard focus inside `window` (the nearest grid up from the focused
// widget). The last control found (`current`) stays current while the focus is elsewhere (a modal
// dialog) or on a control without rows; when nothing was ever found nothing moves.
// Returns whether a row moved.
bool moveCurrentDataSet(QWidget* window, QPointer<QAbstractItemView>& current, int move);

} // namespace vadu::shell
