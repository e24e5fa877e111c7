/*
 * Describes the nine document pages as DocumentPageKind values and looks them up by page class.
 * stockKind turns each of the seven stock document kinds into a page on the shared Sp_mio tables.
 * It varies labels, header fields, list columns, criteria and written columns by the kind's
 * partner. purchaseKind holds what quotes and orders share, and quoteKind and orderKind add their
 * own tables and queries. buildKinds runs once, on the first call of documentPageKind, and the
 * returned references stay valid because the table is never changed afterwards.
 */
#include "stock/documents/DocumentPageKind.h"

#include "stock/documents/StockDocumentKind.h"

#include <QHash>
#include <stdexcept>

namespace vadu::stock {

namespace {

using F = HeadField;
using C = Criterion;
using P = StockDocumentKind::Partner;

// One statement for every stock document kind; the page shows the columns of its kind.
const char* const kDocumentList =
    "SELECT a.*, b.supName, t.supTypeName, s.storeName, p.StoreSpaceName, e.Pname, c.secName, "
    "s1.storeName AS storeName1, p1.StoreSpaceName AS StoreSpaceName1 FROM Sp_mio a "
    "LEFT JOIN Sp_Supplier b ON b.supCode=a.supCode "
    "LEFT JOIN Sp_supType t ON t.supTypeCode=b.supTypeCode "
    "LEFT JOIN Sp_store s ON s.storeCode=a.storeCode "
    "LEFT JOIN Sp_storeSpace p ON p.storeCode=a.storeCode AND p.StoreSpaceCode=a.StoreSpaceCode "
    "LEFT JOIN HR_Personnel e ON e.pnl=a.Pnl "
    "LEFT JOIN HR_sec c ON c.secCode=a.SecCode "
    "LEFT JOIN Sp_store s1 ON s1.storeCode=a.storeCode1 "
    "LEFT JOIN Sp_storeSpace p1 ON p1.storeCode=a.storeCode1 AND "
    "p1.StoreSpaceCode=a.StoreSpaceCode1 WHERE a.bill_no=";

// Every stock kind has a store. Transfers (partner SourceStore) label it as the receiving store
// and add the source store and space as fields. The header date is always vouDate and the number
// column is vouCode.
DocumentPageKind stockKind(const StockDocumentKind& k) {
    DocumentPageKind d;
    d.pageClass = QString::fromUtf8(k.pageClass);
    d.formCaption = QString::fromUtf8(k.formCaption);
    d.title = d.formCaption;
    d.headTable = QStringLiteral("Sp_mio");
    d.lineTable = QStringLiteral("Sp_mioDetail");
    d.billNo = QString::fromUtf8(k.billNo);
    d.numberCode = QString::fromUtf8(k.numberCode);
    d.numberLabel = QString::fromUtf8(k.numberLabel);
    d.dateField = QStringLiteral("vouDate");
    d.dateLabel = QString::fromUtf8(k.dateLabel);
    d.hasStore = true;
    const bool transfer = k.partner == P::SourceStore;
    d.storeLabel = transfer ? QStringLiteral("调入仓库") : QStringLiteral("仓库");
    d.spaceLabel = transfer ? QStringLiteral("调入仓位") : QStringLiteral("仓位");
    // The kind code is one of seven fixed texts, never input.
    d.listSql = QString::fromUtf8(kDocumentList) + QStringLiteral("'%1'").arg(d.billNo);
    // The list starts with number, date, store and space. Partner columns follow, and the user and
    // audit columns are appended last, at the end of this function.
    d.listColumns = {QStringLiteral("vouCode"), QStringLiteral("vouDate"),
                     QStringLiteral("storeName"), QStringLiteral("StoreSpaceName")};
    // There are three date pairs. tickedDates = 1 ticks the second one, the document's own date,
    // when the page opens.
    d.dates = {{QStringLiteral("登记日期"), QStringLiteral("a.CreateDateTime")},
               {QString::fromUtf8(k.dateLabel), QStringLiteral("a.vouDate")},
               {QStringLiteral("审核日期"), QStringLiteral("a.shdate")}};
    d.tickedDates = 1;
    // The number criterion comes first. The partner's criteria follow, then store and space, and
    // for transfers the source store and space.
    d.criteria = {{C::Number, d.numberLabel}};
    d.writeColumns = {QStringLiteral("vouCode"),        QStringLiteral("bill_no"),
                      QStringLiteral("vouDate"),        QStringLiteral("storeCode"),
                      QStringLiteral("StoreSpaceCode"), QStringLiteral("CreateUser"),
                      QStringLiteral("CreateDateTime"), QStringLiteral("Memo")};
    // Stock lines share one column set with quantity and amount, because lineNumber keeps its
    // default true.
    d.lineColumns = {QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                     QStringLiteral("UnitName"), QStringLiteral("ItemTypeName"),
                     QStringLiteral("price"),    QStringLiteral("number"),
                     QStringLiteral("payMoney"), QStringLiteral("Memo")};
    d.lineMemo = true;
    d.itemPicker = k.inStockPicker ? ItemPicker::InStock : ItemPicker::AllStockItems;
    // This label reaches the page only for supplier and department kinds, where it becomes the
    // Amount field. F1 gives 退款金额, E1 gives 付款金额, and any other code gives 领料金额.
    const QString amount = d.billNo == QLatin1String("F1")   ? QStringLiteral("退款金额")
                           : d.billNo == QLatin1String("E1") ? QStringLiteral("付款金额")
                                                             : QStringLiteral("领料金额");
    switch (k.partner) {
    // Supplier kinds pick a supplier and a buyer. Only E1 also gets the typed purchase order
    // number, both as a field and as a criterion. The PayMoney column together with listAmount
    // sums the amount under the list.
    case P::Supplier:
        d.fields = {{F::Supplier, QStringLiteral("供应商"), true},
                    {F::Buyer, QStringLiteral("采购员")}};
        if (d.billNo == QLatin1String("E1"))
            d.fields.push_back({F::PurchaseOrderNo, QStringLiteral("采购单号")});
        d.fields.push_back({F::Amount, amount});
        d.listColumns << QStringLiteral("supName") << QStringLiteral("supTypeName")
                      << QStringLiteral("PayMoney");
        d.listAmount = true;
        if (d.billNo == QLatin1String("E1"))
            d.criteria.push_back({C::PurchaseOrderNo, QStringLiteral("采购单号")});
        d.criteria.insert(d.criteria.end(), {{C::CreateUser, QStringLiteral("登记用户")},
                                             {C::AuditUser, QStringLiteral("审核用户")},
                                             {C::Buyer, QStringLiteral("采购员")},
                                             {C::SupplierType, QStringLiteral("供应商类别")},
                                             {C::Supplier, QStringLiteral("供应商名称")}});
        d.writeColumns << QStringLiteral("supCode") << QStringLiteral("Pnl")
                       << QStringLiteral("POvouCode");
        break;
    // Only F2 gets the issue labels 领料部门 and 领料人. Any other department kind gets 退料部门 and 退料人, and
    // the same label serves the field and its criterion.
    case P::Department: {
        const bool issue = d.billNo == QLatin1String("F2");
        const QString dept = issue ? QStringLiteral("领料部门") : QStringLiteral("退料部门");
        const QString person = issue ? QStringLiteral("领料人") : QStringLiteral("退料人");
        d.fields = {{F::Department, dept, true}, {F::Person, person}, {F::Amount, amount}};
        d.listColumns << QStringLiteral("secName") << QStringLiteral("Pname")
                      << QStringLiteral("PayMoney");
        d.listAmount = true;
        d.criteria.insert(d.criteria.end(), {{C::CreateUser, QStringLiteral("登记用户")},
                                             {C::AuditUser, QStringLiteral("审核用户")},
                                             {C::Department, dept},
                                             {C::Person, person}});
        d.writeColumns << QStringLiteral("SecCode") << QStringLiteral("Pnl");
        break;
    }
    // Transfers have no Amount field and no listed PayMoney, and they write the source columns
    // storeCode1 and StoreSpaceCode1.
    case P::SourceStore:
        d.fields = {{F::SourceStore, QStringLiteral("调出仓库"), true},
                    {F::SourceSpace, QStringLiteral("调出仓位")}};
        d.listColumns << QStringLiteral("storeName1") << QStringLiteral("StoreSpaceName1");
        d.criteria.insert(d.criteria.end(), {{C::CreateUser, QStringLiteral("登记用户")},
                                             {C::AuditUser, QStringLiteral("审核用户")}});
        d.writeColumns << QStringLiteral("storeCode1") << QStringLiteral("StoreSpaceCode1");
        d.hideDesignExport = true;
        break;
    // Kinds with no partner have only the user criteria. placeFromPanel makes a new document take
    // its store and space from the query panel, and only PK hides design and export.
    case P::None:
        d.criteria.insert(d.criteria.end(), {{C::CreateUser, QStringLiteral("登记用户")},
                                             {C::AuditUser, QStringLiteral("审核用户")}});
        d.placeFromPanel = true;
        d.hideDesignExport = d.billNo == QLatin1String("PK");
        break;
    }
    // For E1 the final criteria are Number, PurchaseOrderNo, CreateUser, AuditUser, Buyer,
    // SupplierType, Supplier, Store and Space.
    d.criteria.push_back(
        {C::Store, transfer ? QStringLiteral("调入仓库") : QStringLiteral("仓库名称")});
    d.criteria.push_back(
        {C::Space, transfer ? QStringLiteral("调入仓位") : QStringLiteral("仓位名称")});
    if (transfer) {
        d.criteria.push_back({C::SourceStore, QStringLiteral("调出仓库")});
        d.criteria.push_back({C::SourceSpace, QStringLiteral("调出仓位")});
    }
    d.listColumns << QStringLiteral("CreateUser") << QStringLiteral("CreateDateTime")
                  << QStringLiteral("shUser") << QStringLiteral("shdate") << QStringLiteral("Memo");
    return d;
}

// What quotes and orders share: supplier, payment type, the user and audit criteria.
DocumentPageKind purchaseKind(const QString& pageClass, const QString& caption) {
    // hasStore stays false and billNo stays empty, so these pages have no store or space pickers
    // and their fields start in the grid's third slot. The callers set the tables, number, date
    // field, list query and dates.
    DocumentPageKind d;
    d.pageClass = pageClass;
    d.formCaption = caption;
    d.fields = {{F::Supplier, QStringLiteral("供应商"), true},
                {F::CheckoutType, QStringLiteral("结账方式")}};
    d.dateLabel = QStringLiteral("日期");
    d.criteria = {{C::CreateUser, QStringLiteral("登记用户")},
                  {C::AuditUser, QStringLiteral("审核用户")},
                  {C::SupplierType, QStringLiteral("供应商类别")},
                  {C::Supplier, QStringLiteral("供应商名称")},
                  {C::CheckoutType, QStringLiteral("结账方式")}};
    // Both pages write the supplier and checkout type codes. quoteDate or PODate is added by the
    // caller.
    d.writeColumns = {QStringLiteral("vouCode"),          QStringLiteral("supCode"),
                      QStringLiteral("CheckoutTypeCode"), QStringLiteral("CreateUser"),
                      QStringLiteral("CreateDateTime"),   QStringLiteral("Memo")};
    // Lines start with item and price only. The quote adds Minimum, and the order adds number and
    // payMoney.
    d.lineColumns = {QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                     QStringLiteral("UnitName"), QStringLiteral("ItemTypeName"),
                     QStringLiteral("price")};
    return d;
}

DocumentPageKind quoteKind() {
    DocumentPageKind d =
        purchaseKind(QStringLiteral("TSp_SupPricefrm"), QStringLiteral("供应商价格"));
    // The panel title differs from formCaption, which stays the name used for rights, log, report
    // and export.
    d.title = QStringLiteral("供应商报价");
    d.headTable = QStringLiteral("Sp_SupPrice");
    d.lineTable = QStringLiteral("Sp_SupPriceDetail");
    d.numberCode = QStringLiteral("BJ");
    d.numberLabel = QStringLiteral("报价单号");
    d.dateField = QStringLiteral("quoteDate");
    // WHERE 1=1 lets each criterion be appended as an AND clause.
    d.listSql = QStringLiteral(
        "SELECT a.*, b.supName, b.OrderID, c.supTypeName, d.CheckoutTypeName FROM Sp_SupPrice a "
        "LEFT JOIN Sp_Supplier b ON b.supCode=a.supCode "
        "LEFT JOIN Sp_supType c ON c.supTypeCode=b.supTypeCode "
        "LEFT JOIN Sys_CheckoutType d ON d.CheckoutTypeCode=a.CheckoutTypeCode WHERE 1=1");
    d.listColumns = {QStringLiteral("vouCode"),     QStringLiteral("quoteDate"),
                     QStringLiteral("supCode"),     QStringLiteral("supName"),
                     QStringLiteral("supTypeName"), QStringLiteral("CheckoutTypeName"),
                     QStringLiteral("CreateUser"),  QStringLiteral("CreateDateTime"),
                     QStringLiteral("shUser"),      QStringLiteral("shdate"),
                     QStringLiteral("Memo")};
    d.dates = {{QStringLiteral("登记日期"), QStringLiteral("a.CreateDateTime")},
               {QStringLiteral("报价日期"), QStringLiteral("a.quoteDate")},
               {QStringLiteral("审核日期"), QStringLiteral("a.shdate")}};
    d.writeColumns << QStringLiteral("quoteDate");
    d.lineColumns << QStringLiteral("Minimum");
    // Without a quantity, the line strip gets a least-quantity edit and the line grid has no sum
    // footer.
    d.lineNumber = false;
    d.lineMinimum = true;
    d.audit = DocumentAudit::Quote;
    return d;
}

DocumentPageKind orderKind() {
    DocumentPageKind d =
        purchaseKind(QStringLiteral("TSp_PurchaseOrderfrm"), QStringLiteral("采购订单"));
    d.title = d.formCaption;
    d.headTable = QStringLiteral("Sp_PO");
    d.lineTable = QStringLiteral("Sp_PODetail");
    d.numberCode = QStringLiteral("PO");
    d.numberLabel = QStringLiteral("采购单号");
    d.dateField = QStringLiteral("PODate");
    // These are appended after supplier and checkout type. With fields starting at slot 2, they
    // land at row 1 column 2, row 1 column 4 and row 2 column 0.
    d.fields.insert(d.fields.end(), {{F::OrderBuyer, QStringLiteral("采购员")},
                                     {F::DeliveryDate, QStringLiteral("采购交期")},
                                     {F::DeliveryPoints, QStringLiteral("交货地点")}});
    d.listSql = QStringLiteral(
        "SELECT a.*, b.supName, b.OrderID, c.supTypeName, d.CheckoutTypeName, e.Pname FROM "
        "Sp_PO a LEFT JOIN Sp_Supplier b ON b.supCode=a.supCode "
        "LEFT JOIN Sp_supType c ON c.supTypeCode=b.supTypeCode "
        "LEFT JOIN Sys_CheckoutType d ON d.CheckoutTypeCode=a.CheckoutTypeCode "
        "LEFT JOIN HR_Personnel e ON e.pnl=a.POPnl WHERE 1=1");
    d.listColumns = {QStringLiteral("vouCode"),          QStringLiteral("PODate"),
                     QStringLiteral("supName"),          QStringLiteral("supTypeName"),
                     QStringLiteral("CheckoutTypeName"), QStringLiteral("CreateUser"),
                     QStringLiteral("CreateDateTime"),   QStringLiteral("shUser"),
                     QStringLiteral("shdate"),           QStringLiteral("Memo")};
    d.dates = {{QStringLiteral("登记日期"), QStringLiteral("a.CreateDateTime")},
               {QStringLiteral("采购日期"), QStringLiteral("a.PODate")},
               {QStringLiteral("采购交期"), QStringLiteral("a.DeliveryDate")},
               {QStringLiteral("审核日期"), QStringLiteral("a.shdate")}};
    // The criteria become Number, CreateUser, AuditUser, then OrderBuyer at index 3 ahead of
    // SupplierType, Supplier and CheckoutType. The begin() insert must come first, or index 3
    // would fall one place earlier.
    d.criteria.insert(d.criteria.begin(), {C::Number, d.numberLabel});
    d.criteria.insert(d.criteria.begin() + 3, {C::OrderBuyer, QStringLiteral("采购员")});
    d.writeColumns << QStringLiteral("PODate") << QStringLiteral("POPnl")
                   << QStringLiteral("DeliveryDate") << QStringLiteral("DeliveryPoints");
    d.lineColumns << QStringLiteral("number") << QStringLiteral("payMoney");
    d.linePriceLabel = QStringLiteral("采购价格");
    d.lineNumberLabel = QStringLiteral("采购数量");
    // Order lines are picked from the supplier's latest audited quote when there is one.
    d.itemPicker = ItemPicker::LatestQuote;
    d.audit = DocumentAudit::Order;
    d.hideDesignExport = true;
    return d;
}

// Each bill code is looked up with stockDocumentKind and dereferenced, so the lookup must find all
// seven. Kinds are keyed by pageClass.
QHash<QString, DocumentPageKind> buildKinds() {
    QHash<QString, DocumentPageKind> kinds;
    for (const char* bill : {"E1", "F1", "F2", "E2", "PK", "PY", "TO"}) {
        DocumentPageKind d = stockKind(*stockDocumentKind(QString::fromLatin1(bill)));
        kinds.insert(d.pageClass, d);
    }
    const DocumentPageKind quote = quoteKind();
    kinds.insert(quote.pageClass, quote);
    const DocumentPageKind order = orderKind();
    kinds.insert(order.pageClass, order);
    return kinds;
}

} // namespace

// The table is a function-local static, initialized once even when several threads call first. An
// unknown class throws std::logic_error rather than yielding a default.
const DocumentPageKind& documentPageKind(const QString& pageClass) {
    static const QHash<QString, DocumentPageKind> kinds = buildKinds();
    const auto it = kinds.constFind(pageClass);
    if (it == kinds.constEnd())
        throw std::logic_error("unknown document page");
    return *it;
}

} // namespace vadu::stock
