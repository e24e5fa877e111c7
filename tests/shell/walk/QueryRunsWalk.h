#pragma once

#include <QString>

class QWidget;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;

// A date refused in the query panel of `page` (its first date box, ticked), 确定 pressed, then
// 取消: every other way the page runs its query — the run after an action, F5, a click on
// another node of each of its trees and on another tab of each of its tab sets, each 刷新
// button, 确定 again — tells the refusal once with the panel shown, and reads none of the
// page's lists (none is read with the date the box held before the typing). A way that reads
// nothing and tells nothing runs no query on that page (F5 where the page has no such key).
// Then the page's actions that read the list again when done (编辑 and 保存, 审核 and 反审 under
// whatever names the page gives them, 删除 last), questions answered 是 and the dialogs they
// open accepted: none reads the query's lead list, and one that tells the refusal shows the
// panel. Pages without a date in their panel are passed. Findings go to `walker`.
void walkQueryRuns(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* page,
                   const QString& screen);

} // namespace vadu::test::walk
