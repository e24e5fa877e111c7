/*
 * Registers four statistical analysis pages by their action names, and one dialog under a shared
 * dialog key. Each goes through a capture-free lambda that builds the widget under the given
 * parent or owner.
 */
#include "reports/StatisticsScreens.h"

#include "reports/pages/TRpt_CardTypeFLFXfrm.h"
#include "reports/pages/TRpt_HRTongJiFenXifrm.h"
#include "reports/pages/TRpt_HYTongJiFenXifrm.h"
#include "reports/warnings/TSys_EarlyWarningDlg.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::reports {

void registerStatisticsScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actHYTJFX"),
                           [](QWidget* parent) { return new TRpt_HYTongJiFenXifrm(parent); });
    catalogue.registerPage(QStringLiteral("actCardTypeFLFX"),
                           [](QWidget* parent) { return new TRpt_CardTypeFLFXfrm(parent); });
    catalogue.registerPage(QStringLiteral("actHRRenShiTongJiFenXi"),
                           [](QWidget* parent) { return new TRpt_HRTongJiFenXifrm(parent); });
    catalogue.registerPage(QStringLiteral("actHRYGLiZhiFenXI"),
                           [](QWidget* parent) { return new TRpt_HRLZYYFXfrm(parent); });
    // The dialog goes through registerDialog rather than registerPage, keyed by the shell's
    // kEarlyWarningDialog constant instead of an action literal.
    catalogue.registerDialog(QLatin1String(shell::kEarlyWarningDialog),
                             [](QWidget* owner) { return new TSys_EarlyWarningDlg(owner); });
}

} // namespace vadu::reports
