/*
 * Configures the list and line data sets that the document pages share, driven by a
 * DocumentPageKind. It sets the SQL, update table and key, report names, display labels, date
 * formats and read-only columns. The number, date, store and space labels come from the kind, so
 * one description serves every document kind.
 */
#include "stock/documents/DocumentDataSets.h"

#include "framework/dataset/DataSet.h"

namespace vadu::stock {

void describeDocumentList(framework::DataSet& list, const DocumentPageKind& kind) {
    // The appended condition makes the list open with no rows. kind.listSql must therefore already
    // end inside a WHERE clause: "... WHERE x" becomes "... WHERE x AND 1=2".
    list.setSql(kind.listSql + QStringLiteral(" AND 1=2"));
    // Posts go to the head table, keyed by vouCode alone.
    list.setUpdateTable(kind.headTable, {QStringLiteral("vouCode")});
    list.setReportName(kind.formCaption);
    // Labels are set for every column a kind may show, including the transfer source, supplier and
    // department columns.
    list.setDisplayLabels({{QStringLiteral("vouCode"), kind.numberLabel},
                           {kind.dateField, kind.dateLabel},
                           {QStringLiteral("storeName"), kind.storeLabel + "名称"},
                           {QStringLiteral("StoreSpaceName"), kind.spaceLabel + "名称"},
                           {QStringLiteral("storeName1"), QStringLiteral("调出仓库名称")},
                           {QStringLiteral("StoreSpaceName1"), QStringLiteral("调出仓位名称")},
                           {QStringLiteral("supCode"), QStringLiteral("供应商编码")},
                           {QStringLiteral("supName"), QStringLiteral("供应商名称")},
                           {QStringLiteral("supTypeName"), QStringLiteral("供应商类别")},
                           {QStringLiteral("CheckoutTypeName"), QStringLiteral("结账方式")},
                           {QStringLiteral("secName"), QStringLiteral("部门名称")},
                           {QStringLiteral("Pname"), QStringLiteral("姓名")},
                           {QStringLiteral("PayMoney"), QStringLiteral("金额")},
                           {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
                           {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                           {QStringLiteral("shUser"), QStringLiteral("审核用户")},
                           {QStringLiteral("shdate"), QStringLiteral("审核时间")},
                           {QStringLiteral("Memo"), QStringLiteral("备注")}});
    list.field(kind.dateField).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    // Creation and audit stamps show the time to the second, unlike the document date.
    for (const char* stamp : {"CreateDateTime", "shdate"})
        list.field(QString::fromLatin1(stamp)).setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    list.field(QStringLiteral("PayMoney")).setGrouping(true);
    // Names from joins, the amount, and the creation and audit stamps cannot be edited in the
    // list.
    for (const char* shown : {"supName", "supTypeName", "storeName", "StoreSpaceName", "Pname",
                              "secName", "storeName1", "StoreSpaceName1", "CheckoutTypeName",
                              "PayMoney", "shUser", "shdate", "CreateUser", "CreateDateTime"})
        list.field(QString::fromLatin1(shown)).setReadOnly(true);
}

void describeDocumentLines(framework::DataSet& lines, const DocumentPageKind& kind) {
    // Items are joined only when marked as stock goods, so a line whose item lacks that mark keeps
    // its code but shows no name, type or unit. Lines sort by the item's OrderID, unordered first,
    // then by code.
    lines.setSql(
        QStringLiteral("SELECT a.*, b.ItemName, b.OrderID, c.ItemTypeName, d.UnitName FROM %1 a "
                       "LEFT JOIN Sp_ItemDetail b ON b.ItemCode=a.ItemCode AND "
                       "COALESCE(b.isJRKC,'n')='y' "
                       "LEFT JOIN Sp_ItemType c ON c.ItemTypeCode=b.ItemTypeCode "
                       "LEFT JOIN Sp_Unit d ON d.UnitCode=b.UnitCode WHERE a.vouCode=:vouCode "
                       "ORDER BY b.OrderID NULLS FIRST, a.ItemCode")
            .arg(kind.lineTable));
    // Keyed by document and item, matching the rule in checkDocumentLine that an item appears once
    // per document.
    lines.setUpdateTable(kind.lineTable, {QStringLiteral("vouCode"), QStringLiteral("ItemCode")});
    lines.setReportName(kind.formCaption + QStringLiteral("明细"));
    lines.setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                            {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                            {QStringLiteral("UnitName"), QStringLiteral("单位")},
                            {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型")},
                            {QStringLiteral("price"), kind.linePriceLabel},
                            {QStringLiteral("number"), kind.lineNumberLabel},
                            {QStringLiteral("payMoney"), QStringLiteral("金额")},
                            {QStringLiteral("Minimum"), QStringLiteral("最小采购量")},
                            {QStringLiteral("Memo"), QStringLiteral("备注")}});
    for (const char* joined : {"ItemName", "UnitName", "ItemTypeName", "payMoney"})
        lines.field(QString::fromLatin1(joined)).setReadOnly(true);
    lines.field(QStringLiteral("payMoney")).setGrouping(true);
}

} // namespace vadu::stock
