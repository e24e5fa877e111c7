/*
 * Adds the administration tools to a catalogue the caller passes in: five pages (initialisation,
 * operation log, general information and the two reminder screens) and three dialogs. Each factory
 * creates a new screen for the widget it is given.
 */
#include "admin/ToolScreens.h"

#include "admin/backup/TSys_Init.h"
#include "admin/notices/TSys_TongYongfrm.h"
#include "admin/oplog/TSys_RiZChaXfrm.h"
#include "admin/reminders/TSys_TiXingItemfrm.h"
#include "admin/reminders/TSys_TiXingSetfrm.h"
#include "admin/tools/TSys_HaoMaChaXfrm.h"
#include "admin/tools/TSys_WorldTimefrm.h"
#include "admin/tools/TSys_wnlfrm.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::admin {

// The catalogue is a parameter, so the caller decides which catalogue receives these entries.
void registerToolScreens(shell::ScreenCatalogue& catalogue) {
    catalogue.registerPage(QStringLiteral("actSysInit"),
                           [](QWidget* parent) { return new TSys_Init(parent); });
    catalogue.registerPage(QStringLiteral("actOperLog"),
                           [](QWidget* parent) { return new TSys_RiZChaXfrm(parent); });
    catalogue.registerPage(QStringLiteral("actTongYongInfo"),
                           [](QWidget* parent) { return new TSys_TongYongfrm(parent); });
    // actRemind opens the reminder settings page and actSysSet opens the reminder items page.
    catalogue.registerPage(QStringLiteral("actRemind"),
                           [](QWidget* parent) { return new TSys_TiXingSetfrm(parent); });
    catalogue.registerPage(QStringLiteral("actSysSet"),
                           [](QWidget* parent) { return new TSys_TiXingItemfrm(parent); });
    // The perpetual calendar, world time and number lookup are dialogs, so their factories receive
    // an owner instead of a page parent.
    catalogue.registerDialog(QStringLiteral("actwnl"),
                             [](QWidget* owner) { return new TSys_wnlfrm(owner); });
    catalogue.registerDialog(QStringLiteral("actWorldTime"),
                             [](QWidget* owner) { return new TSys_WorldTimefrm(owner); });
    catalogue.registerDialog(QStringLiteral("acthmgs"),
                             [](QWidget* owner) { return new TSys_HaoMaChaXfrm(owner); });
}

} // namespace vadu::admin
