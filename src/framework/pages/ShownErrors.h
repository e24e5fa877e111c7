#pragma once

#include <QString>
#include <functional>

namespace vadu::framework {

// Runs a screen's handler (a toolbar action, a button): a database error that the handler did
// not catch itself is shown in the error box instead of passing on into the event loop.
void runShowingErrors(const std::function<void()>& handler);

// Runs the reads that show what a committed operation did (panels, lists). The operation is
// done whatever happens here: a database error is shown as a failed refresh after `doneText`
// ("入场成功"), never as a failure of the operation. Returns whether the refresh succeeded.
bool refreshAfterCommit(const QString& doneText, const std::function<void()>& refresh);

// The text of a refresh that failed after `doneText` was committed.
QString refreshFailedText(const QString& doneText, const QString& reason);

} // namespace vadu::framework
