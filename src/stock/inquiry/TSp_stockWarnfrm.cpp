/*
 * A read-only page listing stock goods under their warning level. The constructor takes only the
 * SQL text from stockWarningQuery, whose binds are empty, then sets up labels, the grid, and the
 * row-count and quantity-sum footers. FormShow hides the editing, query and audit actions and
 * opens the data.
 */
#include "stock/inquiry/TSp_stockWarnfrm.h"

#include "db/DbError.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "stock/inquiry/StockQuery.h"

#include <QVBoxLayout>

namespace vadu::stock {

TSp_stockWarnfrm::TSp_stockWarnfrm(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("库存预警"), parent) {
    MainData->setSql(stockWarningQuery().sql);
    MainData->setTag(1);
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("库存预警"));
    MainData->setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                {QStringLiteral("UnitName"), QStringLiteral("单位")},
                                {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型名称")},
                                {QStringLiteral("kcNumber"), QStringLiteral("库存数量")}});
    grid = new framework::DataGrid(MainData, pnlMain);
    mainLayout()->addWidget(grid, 1);
    framework::addRowCountFooter(grid, mainLayout());
    framework::addSumFooter(grid, mainLayout(), {QStringLiteral("kcNumber")});
}

void TSp_stockWarnfrm::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    // Query is hidden as well: the page has no filters, and its data is opened right here.
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, Query, ShenHe, FanShen})
        setActionVisible(a, false);
    try {
        // A database failure is shown to the user and is not rethrown out of FormShow.
        MainData->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

} // namespace vadu::stock
