#pragma once

#include <QString>

class QWidget;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;

// Every code box of `window` that takes a typed code as a pick, in a new row (新增, and the
// detail dialog 新增 opens, where it opens one) and in the query panel (查询): the first row of
// its list is picked by "…", then its code is typed and the box left by Tab. What the page would
// store (the values of its rows being entered and the texts of its boxes) must be the same after
// the typing as after the pick, without a word; a code no list offers is refused with a message
// and kept as typed. The new row is cancelled afterwards. Findings go to `walker`.
void walkTypedCodes(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                    const QString& screen);

// The same trial for the code boxes of a dialog that is shown (one a board or a page opens on
// its row): each box with a "…" is picked, typed and left, and an unknown code typed. Returns
// how many boxes had a row to pick.
int walkDialogTypedCodes(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* dialog,
                         const QString& screen);

} // namespace vadu::test::walk
