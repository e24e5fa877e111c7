/*
 * Implements the screen registry. The entries are fixed at construction from standardEntries, and
 * the factories are kept in maps keyed by action or class name. isBuilt combines an entry's kind
 * with those maps to decide whether the entry can open its screen.
 */
#include "shell/ScreenCatalogue.h"

#include "shell/catalogue/RibbonEntries.h"

namespace vadu::shell {

ScreenCatalogue& ScreenCatalogue::instance() {
    // A function-local static, created on the first call and shared by every later caller.
    static ScreenCatalogue catalogue;
    return catalogue;
}

ScreenCatalogue::ScreenCatalogue() : entries_(standardEntries()) {}

// A linear search; if two entries share an action, the first in ribbon order wins.
const CatalogueEntry* ScreenCatalogue::findByAction(const QString& action) const {
    for (const auto& e : entries_) {
        if (e.action == action)
            return &e;
    }
    return nullptr;
}

const CatalogueEntry* ScreenCatalogue::findByCaption(const QString& caption) const {
    // Only the argument is trimmed; entry captions are compared as stored.
    const QString key = caption.trimmed();
    for (const auto& e : entries_) {
        if (e.caption == key)
            return &e;
    }
    return nullptr;
}

QStringList ScreenCatalogue::tabs() const {
    QStringList result;
    for (const auto& e : entries_) {
        // Each tab is kept once, at its first appearance, which keeps the ribbon order.
        if (!result.contains(e.tab))
            result << e.tab;
    }
    return result;
}

void ScreenCatalogue::registerPage(const QString& action, PageFactory factory) {
    // operator[] replaces an earlier registration under the same key.
    pages_[action] = std::move(factory);
}

void ScreenCatalogue::registerDialog(const QString& key, DialogFactory factory) {
    dialogs_[key] = std::move(factory);
}

void ScreenCatalogue::registerShopSale(ShopSaleRunner runner) {
    shopSale_ = std::move(runner);
}

void ScreenCatalogue::registerBillDialog(const QString& className, BillDialogFactory factory) {
    billDialogs_[className] = std::move(factory);
}

// An unregistered name yields an empty std::function, which callers test with bool, as isBuilt
// does.
BillDialogFactory ScreenCatalogue::billDialogFactory(const QString& className) const {
    auto it = billDialogs_.find(className);
    return it == billDialogs_.end() ? BillDialogFactory() : it->second;
}

PageFactory ScreenCatalogue::pageFactory(const QString& action) const {
    auto it = pages_.find(action);
    return it == pages_.end() ? PageFactory() : it->second;
}

DialogFactory ScreenCatalogue::dialogFactory(const QString& key) const {
    auto it = dialogs_.find(key);
    return it == dialogs_.end() ? DialogFactory() : it->second;
}

bool ScreenCatalogue::isBuilt(const QString& action) const {
    const CatalogueEntry* e = findByAction(action);
    if (!e)
        return false;
    // Page and Dialog entries need a factory under their action name. A ShopSale entry needs the
    // runner and a bill dialog under its screenClass. A Program entry needs nothing registered.
    switch (e->kind) {
    case EntryKind::Page:
        return bool(pageFactory(action));
    case EntryKind::Dialog:
        return bool(dialogFactory(action));
    case EntryKind::ShopSale:
        // The runner shows the ordering dialog, which may be registered later or not at all.
        return bool(shopSale_) && bool(billDialogFactory(e->screenClass));
    case EntryKind::Program:
        return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

} // namespace vadu::shell
