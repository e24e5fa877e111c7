#pragma once

#include <functional>

class QWidget;

namespace vadu::members {

// Enter (either key) in `edit` runs `action` instead of moving on. With `noContextMenu` the
// edit's context menu is suppressed too (the amount edits of the card dialogs).
void onEnter(QWidget* edit, std::function<void()> action, bool noContextMenu = false);

} // namespace vadu::members
