#pragma once

#include <functional>

namespace vadu::framework {

// Runs a screen's handler (a toolbar action, a button): a database error that the handler did
// not catch itself is shown in the error box instead of passing on into the event loop.
void runShowingErrors(const std::function<void()>& handler);

} // namespace vadu::framework
