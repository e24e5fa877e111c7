/*
 * Builds the in-memory datasets a receipt template reads, and reaches the report module's print
 * and template screens under one menu name. queryData runs a statement at once and copies each row
 * into a MemoryDataSet by field name, keeping one value per field in field order. The header and
 * payment sets are read by checkout number. The bill, line and deposit sets cover the checkout's
 * bills through scopeCondition and scopeBinds, or through the line-view statements.
 */
#include "orderdesk/checkout/CheckoutReceipt.h"

#include "db/Sql.h"
#include "framework/report/TPub_RptDesignfrm.h"
#include "frontdesk/lines/LineView.h"

#include <QSqlRecord>

namespace vadu::orderdesk {

namespace {

// The one menu name under which the default template is printed and the template list is opened.
const QString kReceiptMenu = QStringLiteral("结账单打印");

using FieldList = QList<report::ReportField>;

// The fields of the receipt's columns, each with its column's kind (built on each print, so
// the kinds are those declared then).
FieldList fieldList(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    FieldList fields;
    // The first of each pair is the database column that rows are read by (Latin-1); the second is
    // the label shown in the template (UTF-8).
    for (const auto& [name, label] : pairs)
        fields.push_back(report::columnField(QString::fromLatin1(name), QString::fromUtf8(label)));
    return fields;
}

// Runs `sql` and keeps its rows under the given fields (read by name).
report::ReportDataSetPtr queryData(const QString& component, const QString& userName,
                                   const FieldList& fields, const QString& sql,
                                   const QVariantMap& binds) {
    // The component name and the second name passed here, such as frxDataSet1 and 结账明细, are the
    // ones the template refers to.
    auto data = std::make_shared<report::MemoryDataSet>(component, userName, fields);
    db::Sql query(sql);
    // The keys of binds have to match the :names written in sql.
    query.bind(binds).exec();
    while (query.next()) {
        const QSqlRecord record = query.query().record();
        QVariantList row;
        row.reserve(fields.size());
        for (const report::ReportField& f : fields) {
            // A field the result lacks gets a null value instead of shifting the row, so a field
            // list can name columns a statement does not return.
            const int index = record.indexOf(f.name);
            row.push_back(index < 0 ? QVariant() : record.value(index));
        }
        data->addRow(std::move(row));
    }
    return data;
}

// Read from SELECT * of SY_CheckOrder, so each listed column present in that table is filled.
FieldList headFields() {
    return fieldList({
        {"vouCode", "结账单号"},
        {"vouDate", "日期"},
        {"opvouCode", "开单单号"},
        {"CardCode", "会员卡号"},
        {"MemberType", "会员类型"},
        {"CardTypeCode", "卡类型编码"},
        {"ItemMoney", "项目金额"},
        {"ItemChengBen", "成本金额"},
        {"ItemMoneyisDiscount", "参与折扣项目金额"},
        {"ItemDiscountMoney", "项目折扣金额"},
        {"ItemMoneyisHWF", "收服务费项目金额"},
        {"HWFRate", "服务费率"},
        {"HWFMoney", "服务费基数"},
        {"HWFTotal", "收服务费"},
        {"ItemMoneyisGive", "赠送金额"},
        {"TotalMoney", "总金额"},
        {"TotalMoneyDiscountRate", "总金额折扣率"},
        {"TotalMoneyDiscountMoney", "总金额折扣金额基数"},
        {"TotalMoneyTotalDiscountMoney", "总金额折扣金额"},
        {"LtGiveMoney", "零头赠送"},
        {"DiscountTotal", "总优惠金额"},
        {"YaJiMoney", "押金金额"},
        {"RealMoney", "应收金额"},
        {"SSMoney", "实收金额"},
        {"ZLMoney", "找零金额"},
        {"CheckTimes", "结账次数"},
        {"BanCiCode", "班次编码"},
        {"Memo", "备注"},
        {"CheckOutUser", "结账用户"},
        {"CheckOutDateTime", "结账时间"},
        {"MC_NM", "机器名称"},
        {"CreateUser", "登记用户"},
        {"CreateDateTime", "登记时间"},
        {"isCheckOut", "是否结账"},
    });
}

// Matched against a.* of SY_CheckDetail plus the joined type name.
FieldList paymentFields() {
    return fieldList({
        {"vouCode", "结账单号"},
        {"CheckoutTypeCode", "结账方式编码"},
        {"CheckoutMoney", "结账金额"},
        {"CardCode", "会员卡号"},
        {"MemberType", "会员类型"},
        {"CardTypeCode", "卡类型编码"},
        {"CheckoutTypeName", "结账方式"},
    });
}

FieldList billFields() {
    return fieldList({
        {"vouCode", "单号"},
        {"MergevouCode", "并单单号"},
        {"vouDate", "日期"},
        {"CardCode", "会员卡号"},
        {"CreateDateTime", "登记时间"},
        {"CreateUser", "登记用户"},
        {"Memo", "备注"},
        {"ShouPaiCode", "手牌号"},
        {"ChuWuGuiCode", "储物柜编码"},
        {"isLC", "是否离场"},
        {"LCDateTime", "离场时间"},
        {"BanCiCode", "班次编码"},
        {"isCheckOut", "是否结账"},
        {"isTheCheckOut", "是否反结账"},
        {"CheckOutUser", "结账用户"},
        {"CheckOutDateTime", "结账时间"},
        {"CheckBanCiCode", "结账班次编码"},
        {"ckvouCode", "结账单号"},
        {"SubShouPaiCode", "子手牌号"},
        {"NumOfPeople", "人数"},
        {"MC_NM", "机器名称"},
    });
}

// Matched by name against the columns of the line-view statement.
FieldList lineFields() {
    return fieldList({
        {"vouCode", "开单单号"},
        {"ItemCode", "项目编码"},
        {"ItemName", "项目名称"},
        {"UnitCode", "单位编码"},
        {"UnitName", "单位"},
        {"price", "现单价"},
        {"number", "数量"},
        {"isGive", "赠送"},
        {"GiveNum", "赠送数量"},
        {"MC_NM", "机器名"},
        {"SalePnl", "销售员编码"},
        {"Memo", "备注"},
        {"CreateUser", "下单用户"},
        {"CreateDateTime", "下单时间"},
        {"PriceRuleName", "计价规则"},
        {"kvouCode", "唯一号"},
        {"isSpecialPrice", "是否特价"},
        {"TcMoney", "提成金额"},
        {"ChangDiCode", "场地编码"},
        {"isCancel", "是否取消"},
        {"BanCiCode", "班次编码"},
        {"isCheckOut", "是否结账"},
        {"CheckOutUser", "结账用户"},
        {"CheckOutDateTime", "结账时间"},
        {"ckvouCode", "结账单号"},
        {"isDiscount", "是否折扣"},
        {"Discount", "折扣率"},
        {"PeiLPnl", "陪练工号"},
        {"isJiFen", "是否积分"},
        {"isEditPrice", "是否修改单价"},
        {"isHWF", "是否服务费"},
        {"isSaleTc", "是否销售提成"},
        {"SaleTcRate", "项目提成比率"},
        {"SaleTcMoney", "项目提成金额"},
        {"isJRKC", "是否库存商品"},
        {"isChangDi", "是否需要场地"},
        {"isBinding", "是否绑定"},
        {"isPriceRule", "是否计时规则"},
        {"PriceRuleCode", "计时规则编码"},
        {"SaleName", "销售员"},
        {"PeiLName", "陪练员"},
        {"isCanGive", "是否能赠送"},
        {"isPeiL", "是否陪练"},
        {"GiveUser", "赠送用户"},
        {"GiveDateTime", "赠送时间"},
        {"GiveReasonCode", "赠送原因"},
        {"CancelUser", "取消用户"},
        {"CancelDateTime", "取消时间"},
        {"CancelReasonCode", "取消原因"},
        {"BegDateTime", "计时时间始"},
        {"EndDateTime", "计时时间止"},
        {"Status", "状态"},
        {"MoneyTotal", "金额"},
        {"DiscountMemo", "优惠原因"},
        {"MinsTotal", "时长"},
        {"editPriceUser", "修改单价用户"},
        {"editPriceDateTime", "修改单价时间"},
        {"editPriceMemo", "修改单价备注"},
        {"CheckBanCiCode", "结账班次"},
        {"ChangDiName", "场地"},
        {"Itemprice", "原单价"},
    });
}

// The only two columns receiptDepositData selects.
FieldList depositFields() {
    return fieldList({
        {"CheckoutTypeName", "结账押金"},
        {"CheckoutMoney", "金额"},
    });
}

} // namespace

// Component frxDataSet1, matched by checkout number, so it holds that checkout's SY_CheckOrder row
// or no row.
report::ReportDataSetPtr receiptHeadData(const QString& checkoutNo) {
    return queryData(QStringLiteral("frxDataSet1"), QStringLiteral("结账明细"), headFields(),
                     QStringLiteral("SELECT * FROM SY_CheckOrder WHERE vouCode = :no"),
                     {{QStringLiteral("no"), checkoutNo}});
}

report::ReportDataSetPtr receiptPaymentData(const QString& checkoutNo) {
    // The LEFT JOIN keeps a payment whose type row is missing, with a null name. Such rows have no
    // OrderID and sort first; the rest sort by OrderID, with ties broken by type code.
    return queryData(
        QStringLiteral("frxDataSet2"), QStringLiteral("结账方式"), paymentFields(),
        QStringLiteral("SELECT a.*, b.CheckoutTypeName FROM SY_CheckDetail a "
                       "LEFT JOIN Sys_CheckoutType b ON b.CheckoutTypeCode = "
                       "a.CheckoutTypeCode WHERE a.vouCode = :no ORDER BY b.OrderID NULLS FIRST, "
                       "a.CheckoutTypeCode"),
        {{QStringLiteral("no"), checkoutNo}});
}

// scopeCondition starts with " AND", so it joins straight onto the isCancel filter; the same
// scope's binds fill its :scopeBill or :scopeMerge.
report::ReportDataSetPtr receiptBillData(const CheckoutScope& scope) {
    return queryData(QStringLiteral("frxDataSet3"), QStringLiteral("开单信息"), billFields(),
                     QStringLiteral("SELECT * FROM SY_OpenOrder a WHERE a.isCancel = 'n'") +
                         scopeCondition(scope, QStringLiteral("a.vouCode")) +
                         QStringLiteral(" ORDER BY a.vouCode"),
                     scopeBinds(scope));
}

// A merge group reads the group's line view bound by MergevouCode, and a lone bill reads the
// bill's view bound by vouCode; both fill frxDataSet4 with the same fields.
report::ReportDataSetPtr receiptLineData(const CheckoutScope& scope) {
    if (scope.isGroup())
        return queryData(QStringLiteral("frxDataSet4"), QStringLiteral("下单明细"), lineFields(),
                         frontdesk::MergeGroupLineViewSql(),
                         {{QStringLiteral("MergevouCode"), scope.CheckMergevouCode}});
    return queryData(QStringLiteral("frxDataSet4"), QStringLiteral("下单明细"), lineFields(),
                     frontdesk::BillLineViewSql(),
                     {{QStringLiteral("vouCode"), scope.CheckVouCode}});
}

// WHERE 1 = 1 gives scopeCondition's leading " AND" something to follow. Deposits are tied to
// bills through the deposit header's opvouCode, and rows keep deposit order, then row order.
report::ReportDataSetPtr receiptDepositData(const CheckoutScope& scope) {
    return queryData(QStringLiteral("frxDataSet5"), QStringLiteral("押金明细"), depositFields(),
                     QStringLiteral("SELECT b.CheckoutTypeName, a.CheckoutMoney FROM "
                                    "SY_OrderDepositaDetail a JOIN SY_OrderDeposita c ON "
                                    "c.vouCode = a.vouCode LEFT JOIN Sys_CheckoutType b ON "
                                    "b.CheckoutTypeCode = a.CheckoutTypeCode WHERE 1 = 1") +
                         scopeCondition(scope, QStringLiteral("c.opvouCode")) +
                         QStringLiteral(" ORDER BY a.vouCode, a.RowNo"),
                     scopeBinds(scope));
}

bool PrintCheckReceipt(QWidget* dialog) {
    return report::printDefaultReport(kReceiptMenu, dialog);
}

void ShowCheckReceiptTemplates(QWidget* dialog) {
    report::showReportTemplates(kReceiptMenu, dialog);
}

} // namespace vadu::orderdesk
