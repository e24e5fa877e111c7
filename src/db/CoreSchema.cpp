#include "db/CoreSchema.h"

#include "db/Schema.h"
#include "db/schema/CoreTables.h"
#include "db/schema/Seed.h"

namespace vadu::db {

void registerSchema() {
    SchemaRegistry::instance().add(
        QStringLiteral("db"),
        {
            Migration{QStringLiteral("db/0001-core-tables"), schema::coreTablesDdl(), {}},
            Migration{QStringLiteral("db/0002-seed"), QString(),
                      [] {
                          schema::seedMenus();
                          schema::seedBillRules();
                          schema::seedParameters();
                          schema::seedShiftsAndPayTypes();
                          schema::seedSuperUser();
                      }},
        });
}

} // namespace vadu::db
