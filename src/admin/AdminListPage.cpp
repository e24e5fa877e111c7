/*
 * Implements the shared list page: createGrid puts the grid and its footer into the page, FormShow
 * hides the unused actions and reads the rows, and readQuery reopens MainData and sizes the
 * columns. Descendants use hasRowToEdit and checkedRowDelete in their edit and delete actions.
 */
#include "admin/AdminListPage.h"

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/ActionTriggers.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataGrid;

AdminListPage::AdminListPage(const QString& caption, QWidget* parent)
    : framework::TBase_WorkFrm(caption, parent) {}

void AdminListPage::createGrid() {
    // MainData must already exist here, since the grid is built over it.
    grid_ = new DataGrid(MainData, pnlMain);
    grid_->setObjectName(QStringLiteral("cxgrd1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    mainLayout()->addWidget(grid_, 1);
    framework::addRowCountFooter(grid_, mainLayout());
    // Activating a row fires actEdit, the same action the toolbar uses.
    framework::triggerOnActivate(grid_, actEdit);
}

bool AdminListPage::hasRowToEdit() {
    if (MainData->hasCurrent())
        return true;
    ShowInfoMsg(nothingToEditText());
    return false;
}

framework::PageStep AdminListPage::checkedRowDelete(std::function<framework::Check()> check) {
    return {.check = check,
            .question = askDeleteText(),
            .write = [check] { framework::recheck(check()); },
            .row = MainData};
}

void AdminListPage::FormShow() {
    for (PageAction a : {Cancel, Save, Query, ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    // The rows are read on every show, after the actions are hidden.
    runQuery();
}

void AdminListPage::readQuery(const TakenCriteria& criteria) {
    framework::TBase_WorkFrm::readQuery(criteria);
    try {
        // The dataset is closed and opened again so that the rows are read anew. On a database
        // error the grid is neither fitted nor widened.
        MainData->close();
        MainData->open();
        MainData->setReadOnly(false);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    grid_->fitColumns();
    // Each column's fitted width is widened by 16 and then held between 80 and 260. For example,
    // 50 becomes 80, 120 becomes 136 and 300 becomes 260.
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        grid_->setColumnWidth(c, std::clamp(grid_->columnWidth(c) + 16, 80, 260));
}

} // namespace vadu::admin
