#pragma once

#include <QString>
#include <memory>

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;
class WalkShell;

// The page of ribbon entry `caption` opened in the main window: on its inner tabs the first
// date box, number box and text box bound to its row, and the first unbound text its own save
// stores, get a refused date ("20290230"), a refused number ("3元") or a text, and another tab
// is shown. A box that takes no typing after 编辑 is a finding (the desk has a row to edit).
// Then 保存 tells the refusal of what was typed, brings the box's tab forward and writes
// nothing to the row; the page's 关闭 and the program's 关闭 ask "数据未保存,是否保存?"
// (answered 取消: the page and the program stay). A text that the page stores when another tab
// is shown leaves nothing to ask. Pages without such boxes on inner tabs are passed. Findings
// go to `walker`. `shell` is made when there is none, and made anew after a program end.
void walkHiddenTabWork(ScreenWalker& walker, ScriptedMessages& boxes,
                       std::unique_ptr<WalkShell>& shell, const QString& caption);

} // namespace vadu::test::walk
