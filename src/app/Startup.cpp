/*
 * Starts the program: registers every library's schemas and screens and the report control value
 * resolvers, shows the splash, then runs the entry sequence with hooks that open the real dialogs
 * over the splash, and returns the sequence's exit code.
 */
#include "app/Startup.h"

#include "app/Schemas.h"
#include "app/Screens.h"
#include "framework/PubDM.h"
#include "framework/report/ControlValueResolvers.h"
#include "shell/startup/EntrySequence.h"
#include "shell/startup/TFrmPub_AdminPassword.h"
#include "shell/startup/TFrmPub_UntDBconfig.h"
#include "shell/startup/TSplash_frm.h"

#include <memory>

namespace vadu::app {

int runProgram() {
    registerAllSchemas();
    registerAllScreens();
    report::registerControlValueResolvers();
    auto splash = std::make_unique<shell::TSplash_frm>();
    splash->showNow();

    TPubDM dm;
    shell::EntryHooks hooks;
    hooks.owner = splash.get();
    hooks.connectionDialog = [&splash, &dm] {
        return shell::TFrmPub_UntDBconfig::run(splash.get(), dm.lastConnectError());
    };
    hooks.askAdminPassword = [&splash] { return shell::TFrmPub_AdminPassword::ask(splash.get()); };
    // Login destroys the splash; the dialog hooks read the splash pointer only at the moment they
    // run.
    hooks.loginDone = [&splash] { splash.reset(); };
    const shell::EntryResult result = shell::runEntrySequence(dm, hooks);
    return result.exitCode;
}

} // namespace vadu::app
