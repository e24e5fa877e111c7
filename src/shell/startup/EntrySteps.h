#pragma once

class QWidget;

namespace vadu::shell {

// The two steps of the start that follow the workstation row. The login (issue of the login
// dialog) and the main window fill these in; until then the start ends after the workstation
// row with a message box saying so.

// Shows the login dialog modally, owned by `owner` (the splash screen, so the dialog stays in
// front of it); true when a user logged in (PubDM's qryLogin is open).
bool runLoginStep(QWidget* owner);

// Creates the main window as the application's main window and runs the message loop until
// the program ends; returns the exit code.
int runMainWindowStep();

} // namespace vadu::shell
