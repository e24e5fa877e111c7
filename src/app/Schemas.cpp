#include "app/Schemas.h"

#include "db/CoreSchema.h"
#include "shell/ShellSchema.h"

namespace vadu::app {

void registerAllSchemas() {
    // One line per library, in dependency order.
    db::registerSchema();
    shell::registerSchema();
}

} // namespace vadu::app
