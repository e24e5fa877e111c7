/*
 * Edits one item's special prices: rows of Sp_SpecialPrice for the dialog's item code, each with a
 * start and end time, eight price columns and a stop flag, keyed by item code and start time. The
 * constructor prepares the query and hands it to setUp with a time window check, and addRow
 * appends a row tied to the item.
 */
#include "stock/items/TSp_SpecialPriceDlg.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/pages/GridDecorations.h"
#include "stock/pricing/PriceRuleChecks.h"
#include "stock/widgets/DayPriceLabels.h"

namespace vadu::stock {

using framework::DataSet;

TSp_SpecialPriceDlg::TSp_SpecialPriceDlg(const QString& itemCode, const QString& itemName,
                                         QWidget* parent)
    : ItemGridDialog(itemCode, itemName, parent),
      qrySpecialPrice(new DataSet(this, QStringLiteral("qrySpecialPrice"))) {
    setWindowTitle(QStringLiteral("项目【%1】-特价设置").arg(itemName));
    qrySpecialPrice->setSql(QStringLiteral(
        "SELECT StartTime, EndTime, Price1, Price2, Price3, Price4, Price5, Price6, Price7, "
        "Price8, isStop, ItemCode FROM Sp_SpecialPrice WHERE ItemCode = :ItemCode "
        "ORDER BY StartTime"));
    qrySpecialPrice->setUpdateTable(QStringLiteral("Sp_SpecialPrice"),
                                    {QStringLiteral("ItemCode"), QStringLiteral("StartTime")});
    qrySpecialPrice->setDisplayLabels({{QStringLiteral("StartTime"), QStringLiteral("计费时段始")},
                                       {QStringLiteral("EndTime"), QStringLiteral("计费时段止")},
                                       {QStringLiteral("isStop"), QStringLiteral("是否停用")}});
    labelDayPrices(qrySpecialPrice, EmptyDayPrice::NoPrice);
    qrySpecialPrice->field(QStringLiteral("isStop"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    qrySpecialPrice->field(QStringLiteral("ItemCode")).setVisible(false);
    // The check gets whether the row is being inserted, the item, the window's start and end, and
    // the start the row had when read, together with specialPriceKey().
    setUp(qrySpecialPrice, [](DataSet& ds) {
        return checkTimeWindow(
            {ds.state() == framework::DataSetState::Insert, ds.text(QStringLiteral("ItemCode")),
             ds.text(QStringLiteral("StartTime")), ds.text(QStringLiteral("EndTime")),
             ds.originalValue(QStringLiteral("StartTime")).toString()},
            specialPriceKey());
    });
    // Columns 0 and 1 are StartTime and EndTime, each limited to five characters.
    delegate()->setMaxLength(0, 5);
    delegate()->setMaxLength(1, 5);
}

void TSp_SpecialPriceDlg::addRow() {
    // On a failed append the error is shown and no row is filled; otherwise only the item code and
    // the active flag are set, leaving the window and prices to be typed and checked on post.
    if (!qrySpecialPrice->append()) {
        framework::showDataSetError(*qrySpecialPrice);
        return;
    }
    qrySpecialPrice->setValue(QStringLiteral("ItemCode"), itemCode_);
    qrySpecialPrice->setValue(QStringLiteral("isStop"), QStringLiteral("n"));
}

} // namespace vadu::stock
