#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::stock {

// A field of a document page's header edit panel beyond number, date, store and space.
enum class HeadField {
    Supplier,        // 供应商: supCode / supName
    Buyer,           // 采购员: Pnl / Pname (staff marked as buyers)
    PurchaseOrderNo, // 采购单号: POvouCode, typed
    Department,      // SecCode / secName
    Person,          // Pnl / Pname of the department
    SourceStore,     // 调出仓库: storeCode1 / storeName1
    SourceSpace,     // 调出仓位: StoreSpaceCode1 / StoreSpaceName1
    CheckoutType,    // 结账方式: CheckoutTypeCode / CheckoutTypeName
    OrderBuyer,      // 采购员: POPnl / Pname
    DeliveryDate,    // 采购交期
    DeliveryPoints,  // 交货地点
    Amount,          // PayMoney, read-only
};

// A code criterion of the list query panel.
enum class Criterion {
    Number,
    PurchaseOrderNo,
    CreateUser,
    AuditUser,
    Buyer,
    SupplierType,
    Supplier,
    Department,
    Person,
    Store,
    Space,
    SourceStore,
    SourceSpace,
    CheckoutType,
    OrderBuyer,
};

enum class ItemPicker {
    AllStockItems,
    InStock,     // what the header's store and space hold
    LatestQuote, // the lines of the supplier's latest audited quote, else all stock items
};

enum class DocumentAudit { StockProcedure, Quote, Order };

struct LabelledField {
    HeadField field;
    QString label;
    bool required = false;
};

struct LabelledCriterion {
    Criterion criterion;
    QString label;
};

struct DateCriterion {
    QString label;
    QString column;
};

// Everything one document page differs in: the seven stock document pages, the supplier
// quotes and the purchase orders are one page shape described by this.
struct DocumentPageKind {
    QString pageClass;
    QString formCaption; // rights, operation log, report, export
    QString title;       // the edit panel's title
    QString headTable;
    QString lineTable;
    QString billNo; // the stock document kind; empty for quotes and orders
    QString numberCode;
    QString numberLabel;
    QString dateField;
    QString dateLabel;
    bool hasStore = false;
    QString storeLabel;
    QString spaceLabel;
    std::vector<LabelledField> fields;
    QString listSql; // ends in a WHERE clause the criteria extend
    QStringList listColumns;
    bool listAmount = false; // PayMoney summed in the list footer
    std::vector<DateCriterion> dates;
    int tickedDates = -1; // the date pair ticked when the page opens (-1: none)
    std::vector<LabelledCriterion> criteria;
    QStringList writeColumns; // the header columns the page writes
    QStringList lineColumns;  // the line grid's columns
    bool lineNumber = true;   // the line has a quantity and an amount
    bool lineMinimum = false; // the quote's least quantity
    bool lineMemo = false;
    QString linePriceLabel = QStringLiteral("价格");
    QString lineNumberLabel = QStringLiteral("数量");
    ItemPicker itemPicker = ItemPicker::AllStockItems;
    DocumentAudit audit = DocumentAudit::StockProcedure;
    bool placeFromPanel = false; // a new document takes store and space from the query panel
    bool hideDesignExport = false;
};

// The page kinds by page class: TSp_CGRKfrm, TSp_CGTHfrm, TSp_LLCKfrm, TSp_TLRKfrm,
// TSp_PKCKfrm, TSp_PYRKfrm, TSp_CKDBfrm, TSp_SupPricefrm, TSp_PurchaseOrderfrm.
const DocumentPageKind& documentPageKind(const QString& pageClass);

} // namespace vadu::stock
