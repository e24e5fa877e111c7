#pragma once

#include <functional>

namespace vadu {

// Ends the program (leaves every event loop), as the front-desk screens do when the business
// date cannot be worked out. Tests replace the handler.
void EndProgram();
using ProgramEndHandler = std::function<void()>;
// Returns the previous handler; an empty handler restores the default.
ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

} // namespace vadu
