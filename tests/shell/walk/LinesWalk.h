#pragma once

#include <QString>

class QDialog;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;

// How a dialog's lines were tried.
enum class LinesTried {
    None,     // the dialog gathers no lines
    NotReady, // no line could be added (nothing to choose, or the dialog not ready for lines)
    Tried,    // a line was added by Enter and a second typed without it, then 确定 pressed
};

// In a dialog that gathers lines (payments, gifts), as the operator works it by keys: a line
// chosen through its pick list (F4, Enter) and its amount (0.3, or 1 where no cents are
// taken) added by Enter; then another chosen and typed without Enter, first a refused amount
// ("2o"), then a good one, each followed by 确定. Each typed line is taken (the lines grow by it)
// or refused with a message; a line dropped without a word is a fault. 确定 may carry the dialog's
// work out on the walk's rows.
LinesTried walkLines(ScreenWalker& walker, ScriptedMessages& boxes, QDialog* dialog,
                     const QString& screen);

} // namespace vadu::test::walk
