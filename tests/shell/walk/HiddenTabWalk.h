#pragma once

#include <QString>

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;
class WalkShell;

// The page of ribbon entry `caption` opened in the main window: on each of its inner tabs the
// first date box and number box bound to its row, and the first text its own save stores, get a
// refused date ("20290230"), a refused number ("3元") or a text, and another tab is shown.
// Then 保存 tells the refusal on the box's own tab and says no "保存成功"; the page's 关闭 and
// the program's 关闭 ask "数据未保存,是否保存?" (answered 取消: the page and the program stay).
// Pages without such boxes on inner tabs are passed. Findings go to `walker`.
void walkHiddenTabWork(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                       const QString& caption);

} // namespace vadu::test::walk
