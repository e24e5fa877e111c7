/*
 * Registers with the shell's screen catalogue a factory for each order-desk page and dialog, keyed
 * by an action or dialog name, so none of these screens can be opened through the catalogue before
 * registerScreens has run. Pages and plain dialogs receive only their parent or owner. The two
 * bill dialogs also receive the caller's inputs map, whose entries are copied into the dialogs'
 * public fields, and each carries the ordering write right. The shop sale goes through
 * runShopSaleDialog, and the checkout screens and checkout dialog are registered by their own
 * functions.
 */
#include "orderdesk/OrderdeskScreens.h"

#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "orderdesk/checkouts/CheckoutScreens.h"
#include "orderdesk/openbills/ShopSaleBill.h"
#include "orderdesk/openbills/TSY_SPKDDlg.h"
#include "orderdesk/openbills/TSY_XDJZ.h"
#include "orderdesk/ordering/TSY_ItemXDDlg.h"
#include "orderdesk/privateteach/TSY_PrivateTeachXFfrm.h"
#include "orderdesk/privateteach/TSY_PrivateTeachfrm.h"
#include "orderdesk/privateteach/TSY_SJJGfrm.h"
#include "orderdesk/privateteach/TSY_SJXFDlg.h"
#include "orderdesk/trainerbook/TSY_PrivateTeachOrder.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::orderdesk {

namespace {

// Every opener of the bill opening and ordering dialogs (the boards, the order desk's list,
// the opening's own 下单) asks the ordering right first: their writes ask it again.
framework::WriteRight orderingRight() {
    // A function-level right named "isItemXiaDan"; each call builds a new value, so every dialog
    // gets its own.
    return framework::WriteRight::ofFunction(QStringLiteral("isItemXiaDan"));
}

} // namespace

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
    catalogue.registerPage(QStringLiteral("actXDJZ"),
                           [](QWidget* parent) { return new TSY_XDJZ(parent); });
    catalogue.registerShopSale([](QWidget* owner) { return runShopSaleDialog(owner); });
    catalogue.registerBillDialog(
        QStringLiteral("TSY_SPKDDlg"), [](QWidget* owner, const QVariantMap& inputs) {
            auto* dialog = new TSY_SPKDDlg(owner);
            // Set before the dialog is handed back, so the right is already in place when the
            // opener first checks it.
            dialog->setWriteRight(orderingRight());
            // A key missing from `inputs` gives an invalid QVariant, so the field is left as an
            // empty string.
            dialog->MainShouPaiCode = inputs.value(QStringLiteral("MainShouPaiCode")).toString();
            return dialog;
        });
    catalogue.registerBillDialog(QStringLiteral("TSY_ItemXDDlg"), [](QWidget* owner,
                                                                     const QVariantMap& inputs) {
        auto* dialog = new TSY_ItemXDDlg(owner);
        dialog->setWriteRight(orderingRight());
        // Each of the three fields is copied the same way; an absent key leaves that field empty.
        dialog->OrderVouCode = inputs.value(QStringLiteral("OrderVouCode")).toString();
        dialog->OrderMergevouCode = inputs.value(QStringLiteral("OrderMergevouCode")).toString();
        dialog->OrderMode = inputs.value(QStringLiteral("OrderMode")).toString();
        return dialog;
    });
    registerCheckoutScreens();
    catalogue.registerPage(QStringLiteral("actSJYY"),
                           [](QWidget* parent) { return new TSY_PrivateTeachOrder(parent); });
    registerCheckoutDialog();
}

} // namespace vadu::orderdesk
