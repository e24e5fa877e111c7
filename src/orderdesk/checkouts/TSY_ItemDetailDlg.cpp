/*
 * Read-only drill-down dialog. The constructor places a grid, a footer and a tint delegate in
 * RzPanel1. FormShow takes the caption and tint from the mode, runs itemDetailSql with its binds,
 * and shows the columns and the three money sums.
 */
#include "orderdesk/checkouts/TSY_ItemDetailDlg.h"
#include "orderdesk/privateteach/TrainingQueryPanel.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/GridFooter.h"
#include "orderdesk/checkouts/ItemDetailModes.h"
#include "orderdesk/checkouts/TintDelegate.h"

#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace vadu::orderdesk {

TSY_ItemDetailDlg::TSY_ItemDetailDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_ItemDetailDlg"));
    setWindowTitle(QStringLiteral("项目明细"));
    // Only the close button remains.
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    auto* layout = new QVBoxLayout(RzPanel1);
    qryItemDetail = new framework::DataSet(this, QStringLiteral("qryItemDetail"));
    qryItemDetail->setReadOnly(true);
    gridDetail = new framework::DataGrid(qryItemDetail, RzPanel1);
    gridDetail->setObjectName(QStringLiteral("gridDetail"));
    layout->addWidget(gridDetail, 1);
    footer = new framework::GridFooter(gridDetail);
    // The column of the mode's amount is drawn on the tip colour.
    gridDetail->setItemDelegate(new TintDelegate(
        [this](int, int column) {
            // The delegate reads tintItemMoney_ at paint time, so the value FormShow sets applies.
            // It tints only the column bound to the chosen field, and the invalid QColor leaves
            // other cells untinted.
            const QString tinted =
                tintItemMoney_ ? QStringLiteral("ItemMoneyTotal") : QStringLiteral("zkTotal");
            return gridDetail->dataModel()->columnOfField(tinted) == column
                       ? QToolTip::palette().color(QPalette::ToolTipBase)
                       : QColor();
        },
        gridDetail));
    resize(980, 420);
}

void TSY_ItemDetailDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // An unknown mode still gives a caption and lists every line.
    const ItemDetailMode mode = itemDetailMode(DetailMode);
    setWindowTitle(mode.caption);
    tintItemMoney_ = mode.tintItemMoney;
    QVariantMap binds;
    const QString sql = itemDetailSql(DetailMode, BillVouCode, GroupMergevouCode, binds);
    // If the query does not reopen, the grid, columns and sums are left unset.
    if (!TrainingQueryPanel::reopen(qryItemDetail, sql, binds))
        return;
    // The sums this query computes are amounts; the other columns have their kinds.
    for (const char* money : {"ItemMoneyTotal", "zkTotal"})
        qryItemDetail->field(QString::fromLatin1(money)).setKind(db::ColumnKind::Money);
    gridDetail->dataModel()->showFields({"ItemName", "UnitName", "Itemprice", "price", "number",
                                         "Discount", "ItemMoneyTotal", "MoneyTotal", "zkTotal",
                                         "DiscountMemo"},
                                        {"项目名称", "单位", "原单价", "现单价", "数量", "折扣率",
                                         "项目金额", "优惠后金额", "优惠金额", "优惠原因"});
    footer->clearSummaries();
    // Old existing summaries are cleared before the three sums are added.
    for (const char* sum : {"ItemMoneyTotal", "MoneyTotal", "zkTotal"})
        footer->addMoneySum(QString::fromLatin1(sum));
    footer->refresh();
    // Column widths are fitted between 60 and 240.
    framework::fitGridColumns(gridDetail, 60, 240);
}

} // namespace vadu::orderdesk
