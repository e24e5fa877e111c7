#pragma once

namespace vadu::app {

// The program's entry sequence with its real screens: splash, connection dialog, admin
// password of a new database, workstation row, login and main window. Returns the exit code.
int runProgram();

} // namespace vadu::app
