/*
 * Grid page over Sys_CheckoutType, keyed by CheckoutTypeCode and listed by OrderID. Built-in
 * types, marked isDefault 'y', have read-only code and name cells and are refused on delete. Users
 * cannot edit isDefault, and new rows start with it 'n'. Before a post, checkPaymentTypeSave
 * validates code and name, and a refusal aborts the post; the code is then stored trimmed.
 */
#include "admin/setup/TSys_CheckoutTypefrm.h"

#include "admin/setup/PaymentTypeRules.h"
#include "framework/pages/GridDecorations.h"

namespace vadu::admin {

using framework::DataSet;

TSys_CheckoutTypefrm::TSys_CheckoutTypefrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("结账方式"), parent) {
    MainData->setSql(QStringLiteral(
        "SELECT CheckoutTypeCode, CheckoutTypeName, isDefault, isStop, OrderID, Memo "
        "FROM Sys_CheckoutType ORDER BY OrderID NULLS FIRST"));
    MainData->setUpdateTable(QStringLiteral("Sys_CheckoutType"),
                             {QStringLiteral("CheckoutTypeCode")});
    MainData->setReportName(QStringLiteral("结账方式"));
    MainData->setDisplayLabels(
        {{QStringLiteral("CheckoutTypeCode"), QStringLiteral("结账方式编码")},
         {QStringLiteral("CheckoutTypeName"), QStringLiteral("结账方式名称")},
         {QStringLiteral("isDefault"), QStringLiteral("是否缺省值")},
         {QStringLiteral("isStop"), QStringLiteral("是否停用")},
         {QStringLiteral("OrderID"), QStringLiteral("序号")},
         {QStringLiteral("Memo"), QStringLiteral("备注")}});
    MainData->field(QStringLiteral("isDefault"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"))
        .setReadOnly(true);
    MainData->field(QStringLiteral("isStop"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    MainData->field(QStringLiteral("OrderID")).setNumberFormat(0);
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    // A built-in type keeps its code and name; it may still be stopped, reordered and noted.
    MainData->setReadOnlyCells([this](const DataSet& ds, int row, int field) {
        return (field == ds.fieldIndex(QStringLiteral("CheckoutTypeCode")) ||
                field == ds.fieldIndex(QStringLiteral("CheckoutTypeName"))) &&
               isBuiltIn(row);
    });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { MainDataBeforePost(ds); });
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& ds) { MainDataBeforeDelete(ds); });
    createGrid([this](int row) { return isBuiltIn(row); });
    // Column indexes follow the SELECT: 0 code (kPaymentTypeCodeLength, 2), 1 name 20, 5 Memo 300;
    // the flag and order columns get no length limit.
    delegate()->setMaxLength(0, kPaymentTypeCodeLength);
    delegate()->setMaxLength(1, 20);
    delegate()->setMaxLength(5, 300);
}

bool TSys_CheckoutTypefrm::isBuiltIn(int row) const {
    const int f = MainData->fieldIndex(QStringLiteral("isDefault"));
    // A missing isDefault field gives f -1, and the row then counts as not built-in.
    return f >= 0 && MainData->valueAt(row, f).toString() == QLatin1String("y");
}

void TSys_CheckoutTypefrm::MainDataAfterInsert(DataSet& ds) {
    // A new row starts as not built-in and not stopped, with sequence number 10.
    ds.setValue(QStringLiteral("isDefault"), QStringLiteral("n"));
    ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
    ds.setValue(QStringLiteral("OrderID"), 10);
}

void TSys_CheckoutTypefrm::MainDataBeforePost(DataSet& ds) {
    PaymentTypeSaveInput in;
    in.inserting = ds.state() == framework::DataSetState::Insert;
    in.previousCode = ds.originalValue(QStringLiteral("CheckoutTypeCode")).toString();
    in.code = ds.text(QStringLiteral("CheckoutTypeCode"));
    in.name = ds.text(QStringLiteral("CheckoutTypeName"));
    if (const framework::Check refused = checkPaymentTypeSave(in)) {
        framework::showRefusal(*refused);
        editCell(refused->field);
        throw framework::DataSetAbort();
    }
    const QString trimmed = in.code.trimmed();
    // The trimmed code is written back only when trimming changed it, so an unchanged code leaves
    // the row untouched.
    if (trimmed != in.code)
        ds.setValue(QStringLiteral("CheckoutTypeCode"), trimmed);
}

void TSys_CheckoutTypefrm::MainDataBeforeDelete(DataSet& ds) {
    // hasCurrent is tested before isBuiltIn, so no row is read when nothing is current.
    if (const framework::Check refused = checkPaymentTypeDelete(
            ds.hasCurrent(), ds.hasCurrent() && isBuiltIn(ds.currentRow()))) {
        framework::showRefusal(*refused);
        throw framework::DataSetAbort();
    }
}

} // namespace vadu::admin
