#pragma once

#include <QString>

namespace vadu::shell {

// The keyboard state of the status bar: "CAPS", "NUM" and "SCRL" for the lock keys that are on
// (read from the X server; unknown elsewhere), then "INS" (text is always inserted).
QString keyboardStateText();

// The same text for given lock states.
QString keyboardStateText(bool caps, bool num, bool scroll);

} // namespace vadu::shell
