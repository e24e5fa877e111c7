/*
 * Maps header fields and list criteria to their columns, and builds the SQL pick lists their
 * pickers show. Fixed lists carry constant SQL with no parameters. The staff and supplier lists
 * append a clause with a named, trimmed parameter only when that value is not blank. The item
 * lists bind the store, space or quote as given. Each list pairs its query with its column
 * captions, and itemPickList's three forms share itemCaptions.
 */
#include "stock/documents/DocumentPickLists.h"

namespace vadu::stock {

namespace {

const QStringList kSupplierCaptions = {QStringLiteral("供应商编码"), QStringLiteral("供应商名称")};
const QStringList kStaffCaptions = {QStringLiteral("工号"), QStringLiteral("姓名")};
const QStringList kDepartmentCaptions = {QStringLiteral("部门编码"), QStringLiteral("部门名称")};

// Staff marked as buyers in their staff record.
const char* const kBuyers = "SELECT pnl, Pname FROM HR_Personnel WHERE isBuyer='y' ORDER BY pnl";
// Only departments with a parent appear. COALESCE turns a null parentSecCode into '', which is
// excluded just like an empty one.
const char* const kDepartments =
    "SELECT secCode, secName FROM HR_sec WHERE COALESCE(parentSecCode,'')<>'' ORDER BY secCode";
// %1 is the alias the price comes from: "a" reads the item's own price and "t" the quote line's.
const char* const kItemColumns = "a.ItemName, c.UnitName, %1.Price, b.ItemTypeName";

// The staff of a department (all staff when none is given).
framework::PickerQuery peopleOf(const QString& department) {
    // WHERE 1=1 lets the department clause be appended with AND. A blank or whitespace-only
    // department lists all staff.
    framework::PickerQuery q{QStringLiteral("SELECT pnl, Pname FROM HR_Personnel WHERE 1=1"), {}};
    if (!department.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND secCode=:sec");
        q.params.insert(QStringLiteral("sec"), department.trimmed());
    }
    q.sql += QStringLiteral(" ORDER BY pnl");
    return q;
}

PickList fixed(const char* sql, const QStringList& captions) {
    return {{QString::fromLatin1(sql), {}}, captions};
}

} // namespace

// Fields with a nullptr name column get a plain edit, or a picker without a name edit, in the
// header grid. Buyer and Person share Pnl and Pname. OrderBuyer writes POPnl but shows the same
// Pname.
FieldColumns columnsOf(HeadField f) {
    switch (f) {
    case HeadField::Supplier:
        return {"supCode", "supName"};
    case HeadField::Buyer:
    case HeadField::Person:
        return {"Pnl", "Pname"};
    case HeadField::PurchaseOrderNo:
        return {"POvouCode", nullptr};
    case HeadField::Department:
        return {"SecCode", "secName"};
    case HeadField::SourceStore:
        return {"storeCode1", "storeName1"};
    case HeadField::SourceSpace:
        return {"StoreSpaceCode1", "StoreSpaceName1"};
    case HeadField::CheckoutType:
        return {"CheckoutTypeCode", "CheckoutTypeName"};
    case HeadField::OrderBuyer:
        return {"POPnl", "Pname"};
    case HeadField::DeliveryDate:
        return {"DeliveryDate", nullptr};
    case HeadField::DeliveryPoints:
        return {"DeliveryPoints", nullptr};
    case HeadField::Amount:
        return {"PayMoney", nullptr};
    }
    // This is reached only for a value outside the enum.
    return {nullptr, nullptr};
}

// The aliases match the list queries: a is the header table and b is the joined Sp_Supplier, which
// the stock, quote and order lists all have.
const char* criterionColumn(Criterion c) {
    switch (c) {
    case Criterion::Number:
        return "a.vouCode";
    case Criterion::PurchaseOrderNo:
        return "a.POvouCode";
    case Criterion::CreateUser:
        return "a.CreateUser";
    case Criterion::AuditUser:
        return "a.shUser";
    case Criterion::Buyer:
    case Criterion::Person:
        return "a.Pnl";
    case Criterion::SupplierType:
        return "b.supTypeCode";
    case Criterion::Supplier:
        return "a.supCode";
    case Criterion::Department:
        return "a.SecCode";
    case Criterion::Store:
        return "a.storeCode";
    case Criterion::Space:
        return "a.StoreSpaceCode";
    case Criterion::SourceStore:
        return "a.storeCode1";
    case Criterion::SourceSpace:
        return "a.StoreSpaceCode1";
    case Criterion::CheckoutType:
        return "a.CheckoutTypeCode";
    case Criterion::OrderBuyer:
        return "a.POPnl";
    }
    return "";
}

// The header lists of suppliers and checkout types skip stopped rows, and a null isStop counts as
// not stopped. NULLS FIRST puts rows with no OrderID ahead of the rest. Fields without a list
// here, such as the typed ones and the source store and space, get std::nullopt.
std::optional<PickList> headerPickList(HeadField field, const QString& department) {
    switch (field) {
    case HeadField::Supplier:
        return fixed("SELECT supCode, supName FROM Sp_Supplier WHERE COALESCE(isStop,'n')='n' "
                     "ORDER BY OrderID NULLS FIRST",
                     kSupplierCaptions);
    case HeadField::Buyer:
    case HeadField::OrderBuyer:
        return fixed(kBuyers, kStaffCaptions);
    case HeadField::Department:
        return fixed(kDepartments, kDepartmentCaptions);
    case HeadField::Person:
        return PickList{peopleOf(department), kStaffCaptions};
    case HeadField::CheckoutType:
        return fixed("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType "
                     "WHERE COALESCE(isStop,'n')='n' ORDER BY OrderID NULLS FIRST",
                     {QStringLiteral("付结账方式编码"), QStringLiteral("结账方式名称")});
    default:
        return std::nullopt;
    }
}

// Unlike the header lists, these keep stopped suppliers and checkout types. supplierType is used
// only for Supplier and department only for Person. Store, Space and the source store and space
// return std::nullopt here.
std::optional<PickList> criterionPickList(Criterion criterion, const QString& supplierType,
                                          const QString& department) {
    switch (criterion) {
    case Criterion::CreateUser:
    case Criterion::AuditUser:
        return fixed("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY SU_ID",
                     {QStringLiteral("用户ID"), QStringLiteral("用户名称")});
    case Criterion::SupplierType:
        return fixed("SELECT supTypeCode, supTypeName FROM Sp_supType ORDER BY OrderID NULLS FIRST",
                     {QStringLiteral("供应商类别编码"), QStringLiteral("供应商类别名称")});
    case Criterion::Supplier: {
        PickList list{{QStringLiteral("SELECT supCode, supName FROM Sp_Supplier WHERE 1=1"), {}},
                      kSupplierCaptions};
        if (!supplierType.trimmed().isEmpty()) {
            list.query.sql += QStringLiteral(" AND supTypeCode=:t");
            list.query.params.insert(QStringLiteral("t"), supplierType.trimmed());
        }
        list.query.sql += QStringLiteral(" ORDER BY OrderID NULLS FIRST");
        return list;
    }
    case Criterion::Buyer:
    case Criterion::OrderBuyer:
        return fixed(kBuyers, kStaffCaptions);
    case Criterion::Department:
        return fixed(kDepartments, kDepartmentCaptions);
    case Criterion::Person:
        return PickList{peopleOf(department), kStaffCaptions};
    case Criterion::CheckoutType:
        return fixed("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType "
                     "ORDER BY OrderID NULLS FIRST",
                     {QStringLiteral("结账方式编码"), QStringLiteral("结账方式名称")});
    default:
        return std::nullopt;
    }
}

// There are six captions, but only the InStock query has a sixth column, d.kcNumber; the other
// forms fill five.
const QStringList& itemCaptions() {
    static const QStringList captions = {QStringLiteral("项目编码"), QStringLiteral("项目名称"),
                                         QStringLiteral("单位"),     QStringLiteral("单价"),
                                         QStringLiteral("项目类型"), QStringLiteral("可用库存")};
    return captions;
}

// LatestQuote left-joins the items, but its WHERE on a.isJRKC still drops quote lines whose item
// is missing or not marked as a stock item. InStock binds store and space untrimmed, so rows match
// only that exact pair.
framework::PickerQuery itemPickList(ItemPicker picker, const QString& store, const QString& space,
                                    const QString& quote) {
    const QString columns = QString::fromLatin1(kItemColumns);
    const QString joins = QStringLiteral(" LEFT JOIN Sp_ItemType b ON b.ItemTypeCode=a.ItemTypeCode"
                                         " LEFT JOIN Sp_Unit c ON c.UnitCode=a.UnitCode");
    const QString allItems =
        QStringLiteral("SELECT a.ItemCode, ") + columns.arg("a") +
        QStringLiteral(" FROM Sp_ItemDetail a") + joins +
        QStringLiteral(" WHERE COALESCE(a.isJRKC,'n')='y' ORDER BY a.OrderID NULLS FIRST");
    switch (picker) {
    case ItemPicker::AllStockItems:
        return {allItems, {}};
    case ItemPicker::InStock:
        // What the document's store holds at its space (without a space: what it holds
        // without one); nothing while the header names no store.
        return {QStringLiteral("SELECT a.ItemCode, ") + columns.arg("a") +
                    QStringLiteral(", d.kcNumber FROM Sp_ItemDetail a") + joins +
                    QStringLiteral(
                        " INNER JOIN Sp_stock d ON d.ItemCode=a.ItemCode WHERE "
                        "d.storeCode=:s AND d.StoreSpaceCode=:p ORDER BY a.OrderID NULLS FIRST"),
                {{QStringLiteral("s"), store}, {QStringLiteral("p"), space}}};
    case ItemPicker::LatestQuote:
        // An empty quote code falls back to all stock items.
        if (quote.isEmpty())
            return {allItems, {}};
        return {QStringLiteral("SELECT t.ItemCode, ") + columns.arg("t") +
                    QStringLiteral(" FROM Sp_SupPriceDetail t LEFT JOIN Sp_ItemDetail a ON "
                                   "a.ItemCode=t.ItemCode") +
                    joins +
                    QStringLiteral(" WHERE COALESCE(a.isJRKC,'n')='y' AND t.vouCode=:q ORDER BY "
                                   "a.OrderID NULLS FIRST"),
                {{QStringLiteral("q"), quote}}};
    }
    // This is reached only for a value outside the enum.
    return {allItems, {}};
}

} // namespace vadu::stock
