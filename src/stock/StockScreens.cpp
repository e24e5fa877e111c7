#include "stock/StockScreens.h"

#include "shell/ScreenCatalogue.h"
#include "stock/dictionaries/TSP_JCZLfrm.h"
#include "stock/items/TSP_ItemDetailfrm.h"
#include "stock/pricing/TSP_PriceRulefrm.h"
#include "stock/stores/TSp_Storefrm.h"
#include "stock/suppliers/TSp_Supplierfrm.h"

namespace vadu::stock {

void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    catalogue.registerPage(QStringLiteral("actXMZL"),
                           [](QWidget* parent) { return new TSP_JCZLfrm(parent); });
    catalogue.registerPage(QStringLiteral("actSPXM"),
                           [](QWidget* parent) { return new TSP_ItemDetailfrm(parent); });
    catalogue.registerPage(QStringLiteral("actJFRule"),
                           [](QWidget* parent) { return new TSP_PriceRulefrm(parent); });
    catalogue.registerPage(QStringLiteral("actCKZL"),
                           [](QWidget* parent) { return new TSp_Storefrm(parent); });
    catalogue.registerPage(QStringLiteral("actGYSZL"),
                           [](QWidget* parent) { return new TSp_Supplierfrm(parent); });
}

} // namespace vadu::stock
