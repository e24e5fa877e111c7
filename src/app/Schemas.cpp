#include "app/Schemas.h"

#include "admin/AdminSchema.h"
#include "db/CoreSchema.h"
#include "framework/FrameworkSchema.h"
#include "framework/report/ReportSchema.h"
#include "frontdesk/FrontdeskSchema.h"
#include "members/MembersSchema.h"
#include "orderdesk/OrderdeskSchema.h"
#include "reports/ReportsSchema.h"
#include "shell/ShellSchema.h"
#include "staff/StaffSchema.h"
#include "stock/StockSchema.h"

namespace vadu::app {

void registerAllSchemas() {
    // One line per library, in dependency order.
    db::registerSchema();
    framework::registerSchema();
    report::registerSchema(); // part of the framework library: the report templates' seed
    shell::registerSchema();
    staff::registerSchema();
    stock::registerSchema();
    members::registerSchema();
    frontdesk::registerSchema();
    orderdesk::registerSchema();
    reports::registerSchema();
    admin::registerSchema();
}

} // namespace vadu::app
