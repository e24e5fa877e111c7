/*
 * Ties five front-desk pages to action keys in the shell's screen catalogue. Each key gets a
 * factory that builds a new page under the parent widget it is handed.
 */
#include "frontdesk/boards/BoardScreens.h"

#include "frontdesk/boards/TSY_CWGHire.h"
#include "frontdesk/boards/TSY_ChangDiKaiDan.h"
#include "frontdesk/boards/TSY_ShouPaiKaiDan.h"
#include "frontdesk/lockers/TSY_CWGHireLog.h"
#include "frontdesk/venues/TSY_ChangDiOrder.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::frontdesk {

// A page is built only when the catalogue calls its factory, and each call builds a fresh one. The
// three boards (wristband, locker, venue), the rental query and the booking list each have their
// own key.
void registerBoardScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actSPKD"),
                           [](QWidget* parent) { return new TSY_ShouPaiKaiDan(parent); });
    catalogue.registerPage(QStringLiteral("actCWGZY"),
                           [](QWidget* parent) { return new TSY_CWGHire(parent); });
    catalogue.registerPage(QStringLiteral("actZYJL"),
                           [](QWidget* parent) { return new TSY_CWGHireLog(parent); });
    catalogue.registerPage(QStringLiteral("actCDKD"),
                           [](QWidget* parent) { return new TSY_ChangDiKaiDan(parent); });
    catalogue.registerPage(QStringLiteral("actCDYY"),
                           [](QWidget* parent) { return new TSY_ChangDiOrder(parent); });
}

} // namespace vadu::frontdesk
