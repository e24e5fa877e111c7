/*
 * Registers the checkout dialogs and the checked-out bills page with the shell's screen catalogue.
 * Each dialog is made by withInputs, which creates it under the owner and copies every input onto
 * a property of the same name, renaming the two checkout keys along the way.
 */
#include "orderdesk/checkouts/CheckoutScreens.h"

#include "orderdesk/checkouts/TSY_BingDanDlg.h"
#include "orderdesk/checkouts/TSY_ChaiDanDlg.h"
#include "orderdesk/checkouts/TSY_ItemDetailDlg.h"
#include "orderdesk/checkouts/TSY_TheCheckOutfrm.h"
#include "orderdesk/checkouts/TSY_YaJinDetailDlg.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::orderdesk {

namespace {

// Sets the inputs on the dialog's properties of the same name.
template <class Dialog> QDialog* withInputs(QWidget* owner, const QVariantMap& inputs) {
    auto* dlg = new Dialog(owner);
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        QString name = it.key();
        // Only CheckVouCode and CheckMergevouCode are renamed, and every other key keeps its name.
        if (name == QLatin1String("CheckVouCode"))
            name = QStringLiteral("BillVouCode");
        else if (name == QLatin1String("CheckMergevouCode"))
            name = QStringLiteral("GroupMergevouCode");
        // Each value is stored as a string whatever its type. Qt's setProperty on a name the class
        // does not declare creates a dynamic property, so unknown keys are kept rather than
        // dropped.
        dlg->setProperty(name.toLatin1().constData(), it.value().toString());
    }
    return dlg;
}

} // namespace

void registerCheckoutScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerBillDialog(QStringLiteral("TSY_BingDanDlg"), withInputs<TSY_BingDanDlg>);
    catalogue.registerBillDialog(QStringLiteral("TSY_ChaiDanDlg"), withInputs<TSY_ChaiDanDlg>);
    catalogue.registerBillDialog(QStringLiteral("TSY_ItemDetailDlg"),
                                 withInputs<TSY_ItemDetailDlg>);
    catalogue.registerBillDialog(QStringLiteral("TSY_YaJinDetailDlg"),
                                 withInputs<TSY_YaJinDetailDlg>);
    // The page factory creates a new TSY_TheCheckOutfrm under the parent it is given.
    catalogue.registerPage(QStringLiteral("actFJZ"),
                           [](QWidget* parent) { return new TSY_TheCheckOutfrm(parent); });
}

} // namespace vadu::orderdesk
