#include "db/CoreSchema.h"

#include "db/Schema.h"

namespace vadu::db {

void registerSchema() {
    SchemaRegistry::instance().add(QStringLiteral("db"), {});
}

} // namespace vadu::db
