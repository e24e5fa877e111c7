#include "framework/pages/SetupGridPage.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace vadu::framework {

SetupGridPage::SetupGridPage(const QString& caption, QWidget* parent)
    : TBase_WorkFrm(caption, parent) {}

void SetupGridPage::createGrid(std::function<bool(int row)> highlighted) {
    grid_ = new DataGrid(MainData, pnlMain);
    grid_->setObjectName(QStringLiteral("DataGrid"));
    grid_->dataModel()->setEditable(true);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->horizontalHeader()->setStretchLastSection(true);
    delegate_ = new RowHighlightDelegate(std::move(highlighted), grid_);
    grid_->setItemDelegate(delegate_);
    mainLayout()->addWidget(grid_, 1);
    addRowCountFooter(grid_, mainLayout());
}

void SetupGridPage::FormShow() {
    for (PageAction a : {Query, ShenHe, FanShen})
        setActionVisible(a, false);
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    grid_->fitColumns();
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        grid_->setColumnWidth(c, std::clamp(grid_->columnWidth(c) + 24, 90, 320));
}

void SetupGridPage::editCell(const QString& field) {
    // Refusals come from inside the dataset's post: move the focus once the post is over.
    QMetaObject::invokeMethod(
        this, [this, field] { focusCell(field); }, Qt::QueuedConnection);
}

void SetupGridPage::focusCell(const QString& field) {
    const int column = grid_->dataModel()->columnOfField(field);
    if (column < 0 || !MainData->hasCurrent())
        return;
    const QModelIndex index = grid_->model()->index(MainData->currentRow(), column);
    // The cell is made current; typing opens its editor.
    grid_->setFocus();
    grid_->setCurrentIndex(index);
}

void SetupGridPage::actInsetExecute() {
    TBase_WorkFrm::actInsetExecute();
    if (CurrentDataSet() == MainData && MainData->state() == DataSetState::Insert)
        focusCell(MainData->fieldNames().value(0));
}

void SetupGridPage::actEditExecute() {
    TBase_WorkFrm::actEditExecute();
    if (CurrentDataSet() == MainData && MainData->state() == DataSetState::Edit)
        grid_->setFocus();
}

} // namespace vadu::framework
