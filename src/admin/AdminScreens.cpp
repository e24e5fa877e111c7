#include "admin/AdminScreens.h"

#include "admin/ToolScreens.h"
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "admin/setup/TSys_CheckoutTypefrm.h"
#include "admin/users/TSys_QunZQuanXfrm.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::admin {

void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actUser"),
                           [](QWidget* parent) { return new TSys_YongHQuanXfrm(parent); });
    catalogue.registerPage(QStringLiteral("actGroup"),
                           [](QWidget* parent) { return new TSys_QunZQuanXfrm(parent); });
    catalogue.registerPage(QStringLiteral("actBanCi"),
                           [](QWidget* parent) { return new TSys_BanCiZLfrm(parent); });
    catalogue.registerPage(QStringLiteral("actJSFS"),
                           [](QWidget* parent) { return new TSys_CheckoutTypefrm(parent); });
    registerToolScreens(catalogue);
}

} // namespace vadu::admin
