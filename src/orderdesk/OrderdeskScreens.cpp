#include "orderdesk/OrderdeskScreens.h"

#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "orderdesk/privateteach/TSY_PrivateTeachXFfrm.h"
#include "orderdesk/privateteach/TSY_PrivateTeachfrm.h"
#include "orderdesk/privateteach/TSY_SJJGfrm.h"
#include "orderdesk/privateteach/TSY_SJXFDlg.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::orderdesk {

void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actSJJG"),
                           [](QWidget* parent) { return new TSY_SJJGfrm(parent); });
    catalogue.registerPage(QStringLiteral("actSJGM"),
                           [](QWidget* parent) { return new TSY_PrivateTeachfrm(parent); });
    catalogue.registerPage(QStringLiteral("actXFMX"),
                           [](QWidget* parent) { return new TSY_PrivateTeachXFfrm(parent); });
    catalogue.registerDialog(QStringLiteral("actSJXF"),
                             [](QWidget* owner) { return new TSY_SJXFDlg(owner); });
    registerCheckoutDialog();
}

} // namespace vadu::orderdesk
