/*
 * Maps three action names in the shell's screen catalogue to factories for the front-desk pages.
 * The shell calls each factory on demand with the parent widget it passes in, and the page is
 * built under that parent.
 */
#include "frontdesk/FrontdeskScreens.h"

#include "frontdesk/pages/TSY_KRLC.h"
#include "frontdesk/pages/TSY_KRRC.h"
#include "frontdesk/pages/TSY_KRWLC.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::frontdesk {

void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actKRRC"),
                           [](QWidget* parent) { return new TSY_KRRC(parent); });
    catalogue.registerPage(QStringLiteral("actKRLC"),
                           [](QWidget* parent) { return new TSY_KRLC(parent); });
    catalogue.registerPage(QStringLiteral("actWLCKR"),
                           [](QWidget* parent) { return new TSY_KRWLC(parent); });
}

} // namespace vadu::frontdesk
