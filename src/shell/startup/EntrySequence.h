#pragma once

#include "framework/PubDM.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace vadu::shell {

// The steps of the program's start that involve the operator or the screen. The program fills
// them with its dialogs (app/Startup.cpp); tests script them.
struct EntryHooks {
    // The window that owns the start-up dialogs (the splash screen); may be null.
    QWidget* owner = nullptr;
    // The connection dialog: true after "保存" (try again), false after "关闭".
    TPubDM::ConnectionDialog connectionDialog;
    // Asks for the first password of "admin" on a new database; nullopt when cancelled.
    std::function<std::optional<QString>()> askAdminPassword;
    // The computer's host name as the system gives it (default: QSysInfo's).
    std::function<QString()> hostName;
    // The login dialog: true when a user logged in (default: runLoginStep(owner)).
    std::function<bool()> login;
    // Called once the login is done, before the main window: closes the splash screen.
    std::function<void()> loginDone;
    // Creates the main window and runs the message loop; returns the exit code
    // (default: runMainWindowStep()).
    std::function<int()> runMainWindow;
};

// How far the start got.
enum class EntryOutcome {
    NotConnected,           // the connection dialog was closed
    Failed,                 // a database error was shown (migration, settings rows)
    AdminPasswordCancelled, // a new database and no admin password given
    LoginCancelled,         // the login dialog ended without a user
    Ended,                  // a step ended the program (EndProgram) before the main window ran
    Ran,                    // the main window ran
};

struct EntryResult {
    EntryOutcome outcome = EntryOutcome::NotConnected;
    int exitCode = 0;
};

// The entry sequence after the splash screen is up: connect (the data module's loop; a
// database of another program counts as a failed connection), upgrade the schema, drop the
// scratch schemas of restores that were cut off (db::restore_gate), ask for
// the admin password of a new database, open the parameter row, make sure this workstation
// has its settings row, log in and run the main window. Errors are shown in message boxes;
// a step that ended the program (EndProgram) ends the sequence there.
EntryResult runEntrySequence(TPubDM& dm, const EntryHooks& hooks);

} // namespace vadu::shell
