#pragma once

#include <QString>

class QWidget;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;

// Pastes every form of date over the whole text (Ctrl+A, Ctrl+V, then Tab) of every date box
// of `window` that takes typing, and of every date cell of the current row of its in-place
// grids (opened by 编辑 where the page has one). A date box reads what is pasted by the same
// table as what is typed: a whole date is taken as pasted, blanks around it too; a part-typed
// or impossible date, or stray characters, is refused with its message and kept as pasted. A
// month box ("yyyy-MM") and a birthday bound ("MM-dd") are pasted the forms of their parts,
// 29 February a birthday. Each date box that may be empty is also emptied and dropped every
// form while another box has the focus, then passes the step every save passes
// (takeTypedInput): it holds the dropped date, or refuses the text and keeps it. Each box
// gets its date back and each row is cancelled afterwards.
// Findings go to `walker`.
void walkPastedDates(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                     const QString& screen);

} // namespace vadu::test::walk
