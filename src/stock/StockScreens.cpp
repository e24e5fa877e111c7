/*
 * Fills the shell's screen catalogue with the goods pages. Each registerPage call pairs an action
 * name with a factory lambda that builds one page widget under the parent it is handed. No widget
 * is built here; a page comes into being only when the catalogue calls its factory. The
 * dictionary, item, pricing, store, supplier, inquiry, month-end and stocktake pages are
 * registered first, then the document pages, supplier prices and purchase orders.
 */
#include "stock/StockScreens.h"

#include "shell/ScreenCatalogue.h"
#include "stock/dictionaries/TSP_JCZLfrm.h"
#include "stock/documents/StockDocumentPages.h"
#include "stock/inquiry/TSp_stockWarnfrm.h"
#include "stock/inquiry/TSp_stockfrm.h"
#include "stock/items/TSP_ItemDetailfrm.h"
#include "stock/monthend/TSP_YFAccfrm.h"
#include "stock/monthend/TSp_MonthStockfrm.h"
#include "stock/pricing/TSP_PriceRulefrm.h"
#include "stock/stocktake/TSp_TakeStockfrm.h"
#include "stock/stores/TSp_Storefrm.h"
#include "stock/suppliers/TSp_Supplierfrm.h"

namespace vadu::stock {

// Nineteen registrations, one page class per action name. No name repeats, so no entry replaces
// another.
void registerScreens() {
    auto& catalogue = shell::ScreenCatalogue::instance();
    // Each lambda passes `parent` to the page constructor and returns the new page. The catalogue
    // decides when to call it.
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
    catalogue.registerPage(QStringLiteral("actSPKC"),
                           [](QWidget* parent) { return new TSp_stockfrm(parent); });
    catalogue.registerPage(QStringLiteral("actKCYJ"),
                           [](QWidget* parent) { return new TSp_stockWarnfrm(parent); });
    catalogue.registerPage(QStringLiteral("actMonthStock"),
                           [](QWidget* parent) { return new TSp_MonthStockfrm(parent); });
    catalogue.registerPage(QStringLiteral("actPDZY"),
                           [](QWidget* parent) { return new TSp_TakeStockfrm(parent); });
    catalogue.registerPage(QStringLiteral("actYFZW"),
                           [](QWidget* parent) { return new TSP_YFAccfrm(parent); });
    // The page classes from here on come through StockDocumentPages.h rather than a header of
    // their own.
    catalogue.registerPage(QStringLiteral("actCGRK"),
                           [](QWidget* parent) { return new TSp_CGRKfrm(parent); });
    catalogue.registerPage(QStringLiteral("actCGTH"),
                           [](QWidget* parent) { return new TSp_CGTHfrm(parent); });
    catalogue.registerPage(QStringLiteral("actLLCK"),
                           [](QWidget* parent) { return new TSp_LLCKfrm(parent); });
    catalogue.registerPage(QStringLiteral("actTLRK"),
                           [](QWidget* parent) { return new TSp_TLRKfrm(parent); });
    catalogue.registerPage(QStringLiteral("actPKCK"),
                           [](QWidget* parent) { return new TSp_PKCKfrm(parent); });
    catalogue.registerPage(QStringLiteral("actPYRK"),
                           [](QWidget* parent) { return new TSp_PYRKfrm(parent); });
    catalogue.registerPage(QStringLiteral("actCKDB"),
                           [](QWidget* parent) { return new TSp_CKDBfrm(parent); });
    catalogue.registerPage(QStringLiteral("actGYSPrice"),
                           [](QWidget* parent) { return new TSp_SupPricefrm(parent); });
    catalogue.registerPage(QStringLiteral("actCGDD"),
                           [](QWidget* parent) { return new TSp_PurchaseOrderfrm(parent); });
}

} // namespace vadu::stock
