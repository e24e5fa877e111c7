#include "app/Startup.h"

#include "app/Schemas.h"
#include "framework/PubDM.h"
#include "shell/startup/EntrySequence.h"
#include "shell/startup/TFrmPub_AdminPassword.h"
#include "shell/startup/TFrmPub_UntDBconfig.h"
#include "shell/startup/TSplash_frm.h"

#include <memory>

namespace vadu::app {

int runProgram() {
    registerAllSchemas();
    auto splash = std::make_unique<shell::TSplash_frm>();
    splash->showNow();

    TPubDM dm;
    shell::EntryHooks hooks;
    hooks.connectionDialog = [] { return shell::TFrmPub_UntDBconfig::run(); };
    hooks.askAdminPassword = [] { return shell::TFrmPub_AdminPassword::ask(); };
    hooks.loginDone = [&splash] { splash.reset(); };
    const shell::EntryResult result = shell::runEntrySequence(dm, hooks);
    return result.exitCode;
}

} // namespace vadu::app
