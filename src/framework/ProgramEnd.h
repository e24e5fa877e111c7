#pragma once

#include <functional>

namespace vadu {

// Ends the program (leaves every event loop), as the front-desk screens do when the business
// date cannot be worked out. Called before the main event loop runs (while the main window is
// created), the request is kept: the start steps ask ProgramEndRequested() and go no further.
// Tests replace the handler.
void EndProgram();
// Whether the default EndProgram() was called since the start (or since the handler was last
// set).
bool ProgramEndRequested();
using ProgramEndHandler = std::function<void()>;
// Returns the previous handler; an empty handler restores the default.
ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

} // namespace vadu
