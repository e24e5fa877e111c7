#include "app/Schemas.h"

#include "db/CoreSchema.h"

namespace vadu::app {

void registerAllSchemas() {
    // One line per library, in dependency order.
    db::registerSchema();
}

} // namespace vadu::app
