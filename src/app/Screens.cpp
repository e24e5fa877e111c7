#include "app/Screens.h"

#include "admin/AdminScreens.h"
#include "frontdesk/FrontdeskScreens.h"
#include "frontdesk/boards/BoardScreens.h"
#include "members/MembersScreens.h"
#include "orderdesk/OrderdeskScreens.h"
#include "reports/ReportsScreens.h"
#include "reports/StatisticsScreens.h"
#include "staff/StaffScreens.h"
#include "stock/StockScreens.h"

namespace vadu::app {

void registerAllScreens() {
    // One line per library that has screens, e.g. `admin::registerScreens();`, each calling
    // shell::ScreenCatalogue::instance().registerPage/registerDialog for its entries.
    staff::registerScreens();
    stock::registerScreens();
    members::registerScreens();
    admin::registerScreens();
    reports::registerScreens();
    frontdesk::registerScreens();
    frontdesk::registerBoardScreens();
    reports::registerStatisticsScreens();
    orderdesk::registerScreens();
}

} // namespace vadu::app
