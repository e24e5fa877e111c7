#pragma once

#include <QString>

class QWidget;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;

// Types every form of date into every date box of `window` that takes typing, and into its
// calendar: the whole dates of the table ("2023-02-08", "2023-2-8", "20230208") are taken as
// typed; a part-typed, impossible or eight-digit impossible date, or stray characters (after
// a whole date or before it: "12023-02-08"), are refused with their message and kept as typed
// through Tab, and the box reads no date of them. Each box gets its date back afterwards. Findings
// go to `walker`.
void walkDateForms(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                   const QString& screen);

} // namespace vadu::test::walk
