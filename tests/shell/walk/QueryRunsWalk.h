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
// another node of each of its trees, each 刷新 button, 确定 again — tells the refusal once with
// the panel shown, and reads none of the page's lists (none is read with the date the box held
// before the typing). A way that reads nothing and tells nothing runs no query on that page (F5
// where the page has no such key). Pages without a date in their panel are passed. Findings go
// to `walker`.
void walkQueryRuns(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* page,
                   const QString& screen);

} // namespace vadu::test::walk
