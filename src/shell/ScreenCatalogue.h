#pragma once

#include <QDialog>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace vadu::shell {

// How a ribbon entry opens its screen.
enum class EntryKind {
    Page,     // a tab page of the main window, keyed by the entry's caption
    Dialog,   // a modal dialog owned by the main window
    ShopSale, // the ordering dialog in shop-sale mode, with the unpaid bill discarded after it
    Program,  // the desktop's calculator
};

// One entry of the ribbon: where it sits, the texts it carries and the screen it opens.
struct CatalogueEntry {
    QString tab;           // ribbon tab
    QString group;         // group inside the tab
    QString menu;          // drop-down button that holds the entry, empty for a plain button
    QString text;          // text on the ribbon
    QString caption;       // action caption: the tab page's caption and the menu-right key
    QString action;        // action name, e.g. "actKRRC"
    QString screenClass;   // class of the screen it opens
    QString screenCaption; // the screen's own caption where it differs from `caption`
    EntryKind kind = EntryKind::Page;
    int imageIndex = -1; // image of the page's tab, -1 for entries that open no page
};

// Creates a page. The main window puts the widget into a new tab sheet.
using PageFactory = std::function<QWidget*(QWidget* parent)>;
// Creates a dialog owned by `owner`; the caller shows it modally and deletes it.
using DialogFactory = std::function<QDialog*(QWidget* owner)>;
// Runs the ordering dialog in shop-sale mode modally and returns the number of the bill it
// opened (empty when it opened none).
using ShopSaleRunner = std::function<QString(QWidget* owner)>;
// Creates a bill dialog that takes inputs (the order desk's "TSY_SPKDDlg" with
// MainShouPaiCode, "TSY_ItemXDDlg" with OrderVouCode, OrderMergevouCode, OrderMode,
// "TSY_ItemJZDlg" with CheckVouCode, CheckMergevouCode), owned by `owner`, with the inputs set
// by name; the caller shows it modally and deletes it.
using BillDialogFactory = std::function<QDialog*(QWidget* owner, const QVariantMap& inputs)>;

// The one registry through which the main window reaches the screens of every library. The
// entries of the six ribbon tabs are fixed here; a library makes an entry work by
// registering the factory of its screen under the entry's action name:
//
//     ScreenCatalogue::instance().registerPage("actUser", [](QWidget* p) {
//         return new TSys_YongHQuanXfrm(p);
//     });
//
// Dialogs that are not ribbon entries (the workstation settings, the early warnings) are
// registered under their class name with registerDialog(). An entry whose screen is not
// registered is shown disabled.
class ScreenCatalogue {
public:
    // The program's catalogue, holding the standard entries.
    static ScreenCatalogue& instance();

    // A catalogue with the standard entries and nothing registered (tests build their own).
    ScreenCatalogue();

    const std::vector<CatalogueEntry>& entries() const { return entries_; }
    const CatalogueEntry* findByAction(const QString& action) const;
    const CatalogueEntry* findByCaption(const QString& caption) const;
    // Tab names in ribbon order.
    QStringList tabs() const;

    // Registers the page of an entry (by action name). Replaces an earlier registration.
    void registerPage(const QString& action, PageFactory factory);
    // Registers a modal dialog: the dialog of an entry (by action name) or a dialog that the
    // main window opens by class name ("TSys_LocalConfigfrm", "TSys_EarlyWarningDlg").
    void registerDialog(const QString& key, DialogFactory factory);
    void registerShopSale(ShopSaleRunner runner);
    // Registers a bill dialog by class name. A board item whose dialog is not registered is
    // disabled.
    void registerBillDialog(const QString& className, BillDialogFactory factory);
    BillDialogFactory billDialogFactory(const QString& className) const;

    PageFactory pageFactory(const QString& action) const;
    DialogFactory dialogFactory(const QString& key) const;
    ShopSaleRunner shopSaleRunner() const { return shopSale_; }

    // Whether the entry of this action can open its screen now.
    bool isBuilt(const QString& action) const;

private:
    std::vector<CatalogueEntry> entries_;
    std::map<QString, PageFactory> pages_;
    std::map<QString, DialogFactory> dialogs_;
    ShopSaleRunner shopSale_;
    std::map<QString, BillDialogFactory> billDialogs_;
};

// Class names of the dialogs that the main window's toolbar and start-up open.
inline constexpr const char* kLocalConfigDialog = "TSys_LocalConfigfrm";
inline constexpr const char* kEarlyWarningDialog = "TSys_EarlyWarningDlg";

} // namespace vadu::shell
