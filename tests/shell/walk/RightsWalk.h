#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vadu::test::walk {

class ScreenWalker;

// Checks that the rights hold on every way into a page's actions: the dialogs a double-click
// or Enter on a row of each of the page's grids opens are found with every right; then, with
// the right of each action that opens one of them switched off in turn, neither trigger may
// open it. `make` builds the page anew under the rights the provider gives at that moment;
// `setRights` sets the rights string every page is given. Findings go to `walker`.
void walkRights(ScreenWalker& walker, const QString& screen, const std::function<QWidget*()>& make,
                const std::function<void(const QString& rights)>& setRights);

} // namespace vadu::test::walk
