/*
 * Edits the free gift items bound to one item: rows of Sp_ItemBinding for the dialog's item code,
 * each shown with the gift's name and unit joined in. The constructor sets up the query, the
 * labels and the column rules, then hands the data set and a row check to setUp; checkBinding is
 * that check. addRow opens the item picker and, on OK, passes the chosen item to addBoundItem,
 * which appends and pre-fills the row.
 */
#include "stock/items/TSp_ItemBindingDlg.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pickers/TPub_ItemChoiceDlg.h"
#include "stock/GoodsChecks.h"

namespace vadu::stock {

using framework::DataSet;
using framework::Refusal;

// Refusals come in order, so a row with neither a gift code nor a quantity reports only the
// missing code, and each refusal names the field it concerns.
framework::Check checkBinding(bool inserting, const QString& itemCode, const QString& bindItemCode,
                              const QVariant& number, const QString& previousBindItemCode) {
    if (bindItemCode.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入绑定项目编码!"), QStringLiteral("BindItemCode"));
    // Null, blank or zero is refused; text that does not read as a number also converts to 0 here
    // and is refused, while a negative quantity such as -1 passes this check.
    if (number.isNull() || number.toString().trimmed().isEmpty() || number.toDouble() == 0)
        return Refusal::info(QStringLiteral("请输入数量!"), QStringLiteral("Number"));
    // On insert no previous key is passed; on edit the row's original BindItemCode goes to the
    // uniqueness check, along with the item code.
    std::optional<QVariant> previous;
    if (!inserting)
        previous = previousBindItemCode;
    return checkUniqueKey({QStringLiteral("Sp_ItemBinding"), QStringLiteral("BindItemCode"),
                           QStringLiteral("ItemCode")},
                          bindItemCode, bindItemCode, previous, QStringLiteral("BindItemCode"),
                          itemCode);
}

TSp_ItemBindingDlg::TSp_ItemBindingDlg(const QString& itemCode, const QString& itemName,
                                       QWidget* parent)
    : ItemGridDialog(itemCode, itemName, parent),
      qryHead(new DataSet(this, QStringLiteral("qryHead"))) {
    setWindowTitle(QStringLiteral("项目【%1】-绑定赠送").arg(itemName));
    qryHead->setSql(QStringLiteral(
        "SELECT a.BindItemCode, b.ItemName, c.UnitName, a.Number, a.Memo, a.isStop, a.ItemCode, "
        "a.UnitCode FROM Sp_ItemBinding a "
        "LEFT JOIN Sp_ItemDetail b ON b.ItemCode = a.BindItemCode "
        "LEFT JOIN Sp_Unit c ON c.UnitCode = a.UnitCode "
        "WHERE a.ItemCode = :ItemCode ORDER BY a.BindItemCode"));
    qryHead->setUpdateTable(QStringLiteral("Sp_ItemBinding"),
                            {QStringLiteral("ItemCode"), QStringLiteral("BindItemCode")});
    qryHead->setDisplayLabels({{QStringLiteral("BindItemCode"), QStringLiteral("赠送项目编码")},
                               {QStringLiteral("ItemName"), QStringLiteral("赠送项目名称")},
                               {QStringLiteral("UnitName"), QStringLiteral("单位")},
                               {QStringLiteral("Number"), QStringLiteral("数量")},
                               {QStringLiteral("Memo"), QStringLiteral("备注")},
                               {QStringLiteral("isStop"), QStringLiteral("是否停用")}});
    // Name and unit come from the joins and are filled by addBoundItem rather than typed; the
    // hidden codes are the row's owner and unit.
    for (const char* f : {"BindItemCode", "ItemName", "UnitName"})
        qryHead->field(QString::fromLatin1(f)).setReadOnly(true);
    for (const char* f : {"ItemCode", "UnitCode"})
        qryHead->field(QString::fromLatin1(f)).setVisible(false);
    qryHead->field(QStringLiteral("isStop"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // The column keeps whole gifts: a fraction typed is refused, never cut to its whole part.
    qryHead->field(QStringLiteral("Number"))
        .setNumberRule(framework::wholeNumberRule(
            QStringLiteral("数量"), -framework::kQuantityLimit, framework::kQuantityLimit));
    // The check reads the current row: its state tells insert from edit, and originalValue gives
    // the gift code the row had before editing.
    setUp(qryHead, [](DataSet& ds) {
        return checkBinding(
            ds.state() == framework::DataSetState::Insert, ds.text(QStringLiteral("ItemCode")),
            ds.text(QStringLiteral("BindItemCode")), ds.value(QStringLiteral("Number")),
            ds.originalValue(QStringLiteral("BindItemCode")).toString());
    });
    // Column 4 is Memo in the SELECT order, capped at 2000 characters.
    delegate()->setMaxLength(4, 2000);
}

void TSp_ItemBindingDlg::addRow() {
    framework::TPub_ItemChoiceDlg picker(this);
    picker.ChoiceMode = QStringLiteral("BDZS");
    // Cancelling the picker adds no row.
    if (picker.exec() != QDialog::Accepted)
        return;
    addBoundItem(picker.ChosenItemCode, picker.ChosenItemName, picker.ChosenUnitCode,
                 picker.ChosenUnitName);
}

void TSp_ItemBindingDlg::addBoundItem(const QString& code, const QString& name,
                                      const QString& unitCode, const QString& unitName) {
    // If append fails, the error is shown and nothing is written.
    if (!qryHead->append()) {
        framework::showDataSetError(*qryHead);
        return;
    }
    qryHead->setValue(QStringLiteral("ItemCode"), itemCode_);
    qryHead->setValue(QStringLiteral("BindItemCode"), code);
    qryHead->setValue(QStringLiteral("ItemName"), name);
    qryHead->setValue(QStringLiteral("UnitCode"), unitCode);
    qryHead->setValue(QStringLiteral("UnitName"), unitName);
    // A new gift starts at quantity 1 and active, with "n" being the unset value given to isStop
    // above.
    qryHead->setValue(QStringLiteral("Number"), 1);
    qryHead->setValue(QStringLiteral("isStop"), QStringLiteral("n"));
}

} // namespace vadu::stock
