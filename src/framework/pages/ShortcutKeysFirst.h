#pragma once

class QWidget;

namespace vadu::framework {

// The keys of `owner`'s own actions (Ctrl+E 编辑, Ctrl+X 取消, ...) act with the focus anywhere
// inside it, a text box included. Qt's text, number, date and combo boxes and a grid's cell
// editor claim some of these keys for themselves (Ctrl+X cuts, Ctrl+E moves to the line's end,
// Ctrl+D deletes a character), so the action never saw them; here the owner's keys are its
// actions' and never the box's, also while the action is disabled or hidden. Cut stays in the
// box's context menu and on Shift+Delete. Popups and dialogs opened from `owner` keep their
// keys: only widgets in `owner`'s own window are concerned.
void actionKeysFirst(QWidget* owner);

} // namespace vadu::framework
