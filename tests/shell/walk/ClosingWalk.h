#pragma once

#include <QString>

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;
class WalkShell;
struct RefusalTrip;

// The question a page, a dialog or the program asks before it drops work not saved.
extern const QString kUnsavedQuestion;

// A row added on a grid page and typed into (新增, a code), the page's tab double-clicked: the
// page asks before it goes; answered 否, nothing is stored.
void closePendingPage(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                      const QString& page);

// The toolbar's 本机参数 opened, a value typed into its first box, Esc pressed: the dialog
// asks before it drops what was typed.
void closeTypedDialog(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell);

// Three pages left in edit (a new row typed on `pending`, a box typed on `typed`, a refused
// value standing as `refused` leaves it), then the toolbar's 关闭: answered 是 and then 取消,
// the program stays with its pages; answered 是 and then 否 to every page, it ends and stores
// nothing of them.
void closeProgram(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                  const QString& pending, const QString& typed, const RefusalTrip& refused);

} // namespace vadu::test::walk
