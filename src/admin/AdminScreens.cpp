/*
 * Registers the administration screens in the process-wide screen catalogue, each under an action
 * name. Each factory creates a new screen with new every time it is called, under the widget it is
 * handed. Ten of the entries are pages and one is a dialog.
 */
#include "admin/AdminScreens.h"

#include "admin/billrules/TSys_DanJuGuiZefrm.h"
#include "admin/dictionaries/TSys_JiChuZLfrm.h"
#include "admin/localconfig/TSys_LocalConfigfrm.h"
#include "admin/parameters/TSys_GSZL.h"
#include "admin/resources/ResourcePage.h"
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "admin/setup/TSys_CheckoutTypefrm.h"
#include "admin/users/TSys_QunZQuanXfrm.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::admin {

void registerScreens() {
    // The catalogue comes from its shared instance here, while registerToolScreens is given one by
    // its caller.
    auto& catalogue = shell::ScreenCatalogue::instance();
    // User rights and group rights come first, then shifts and checkout types.
    catalogue.registerPage(QStringLiteral("actUser"),
                           [](QWidget* parent) { return new TSys_YongHQuanXfrm(parent); });
    catalogue.registerPage(QStringLiteral("actGroup"),
                           [](QWidget* parent) { return new TSys_QunZQuanXfrm(parent); });
    catalogue.registerPage(QStringLiteral("actBanCi"),
                           [](QWidget* parent) { return new TSys_BanCiZLfrm(parent); });
    catalogue.registerPage(QStringLiteral("actJSFS"),
                           [](QWidget* parent) { return new TSys_CheckoutTypefrm(parent); });
    // Wristbands, lockers and venues each have their own page class.
    catalogue.registerPage(QStringLiteral("actSPZL"),
                           [](QWidget* parent) { return new TSys_ShouPaifrm(parent); });
    catalogue.registerPage(QStringLiteral("actCWGZL"),
                           [](QWidget* parent) { return new TSys_ChuWuGuifrm(parent); });
    catalogue.registerPage(QStringLiteral("actCDZL"),
                           [](QWidget* parent) { return new TSys_ChangDifrm(parent); });
    catalogue.registerPage(QStringLiteral("actDanJuRule"),
                           [](QWidget* parent) { return new TSys_DanJuGuiZefrm(parent); });
    // The local-configuration dialog is keyed by the shell's constant, not by a literal, and its
    // factory receives an owner rather than a page parent.
    catalogue.registerDialog(QLatin1String(shell::kLocalConfigDialog),
                             [](QWidget* owner) { return new TSys_LocalConfigfrm(owner); });
    catalogue.registerPage(QStringLiteral("actComPany"),
                           [](QWidget* parent) { return new TSys_GSZL(parent); });
    // The company parameters and the basic dictionaries close the list.
    catalogue.registerPage(QStringLiteral("actJiChuZL"),
                           [](QWidget* parent) { return new TSys_JiChuZLfrm(parent); });
}

} // namespace vadu::admin
