/*
 * Links the staff action keys to factories for the seven staff pages in the process-wide screen
 * catalogue. Each lambda creates a new page under the parent it is given, and only when it is
 * called. No page is built by this function itself.
 */
#include "staff/StaffScreens.h"

#include "shell/ScreenCatalogue.h"
#include "staff/departments/THR_Secfrm.h"
#include "staff/dictionaries/THR_JCZLfrm.h"
#include "staff/documents/THR_dimissfrm.h"
#include "staff/documents/THR_leavefrm.h"
#include "staff/documents/THR_perchfrm.h"
#include "staff/documents/THR_repufrm.h"
#include "staff/personnel/THR_Personfrm.h"

namespace vadu::staff {

void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    // Each key is paired with exactly one page class. The last four keys open the personnel
    // document pages.
    catalogue.registerPage(QStringLiteral("actRSDA"),
                           [](QWidget* parent) { return new THR_Personfrm(parent); });
    catalogue.registerPage(QStringLiteral("actBMZL"),
                           [](QWidget* parent) { return new THR_Secfrm(parent); });
    catalogue.registerPage(QStringLiteral("actJCZL"),
                           [](QWidget* parent) { return new THR_JCZLfrm(parent); });
    catalogue.registerPage(QStringLiteral("actRSYD"),
                           [](QWidget* parent) { return new THR_perchfrm(parent); });
    catalogue.registerPage(QStringLiteral("actYGJC"),
                           [](QWidget* parent) { return new THR_repufrm(parent); });
    catalogue.registerPage(QStringLiteral("actYGLZ"),
                           [](QWidget* parent) { return new THR_dimissfrm(parent); });
    catalogue.registerPage(QStringLiteral("actYGQJ"),
                           [](QWidget* parent) { return new THR_leavefrm(parent); });
}

} // namespace vadu::staff
