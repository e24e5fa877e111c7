#include "framework/pages/SetupGridPage.h"

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::framework {

SetupGridPage::SetupGridPage(const QString& caption, QWidget* parent)
    : TBase_WorkFrm(caption, parent) {}

DataGrid* SetupGridPage::makeGrid(DataSet* dataSet, QWidget* parent,
                                  std::function<bool(int row)> highlighted, DataGrid::Mode mode) {
    DataGrid* grid = nullptr;
    if (mode == DataGrid::Mode::Editable) {
        grid = makeEditableGrid(dataSet, parent);
        // A row is stored by 保存 and also by leaving it (another row, a reload).
        guardPostsBySaveRight(dataSet);
    } else {
        // A list beside the edited grids, laid out as they are.
        grid = new DataGrid(dataSet, parent);
        grid->horizontalHeader()->setStretchLastSection(true);
        keepColumnWidths(grid);
    }
    grid->setObjectName(dataSet == MainData ? QStringLiteral("DataGrid")
                                            : dataSet->objectName() + QStringLiteral("Grid"));
    auto* delegate = new RowHighlightDelegate(std::move(highlighted), grid);
    grid->setItemDelegate(delegate);
    dataSet->setReadOnly(true);
    grids_.push_back({dataSet, grid, delegate});
    return grid;
}

void SetupGridPage::createGrid(std::function<bool(int row)> highlighted) {
    DataGrid* grid = makeGrid(MainData, pnlMain, std::move(highlighted));
    mainLayout()->addWidget(grid, 1);
    addRowCountFooter(grid, mainLayout());
}

DataGrid* SetupGridPage::addGridTab(DataSet* dataSet, const QString& title, bool rowCountFooter) {
    if (!tabs_) {
        tabs_ = new QTabWidget(pnlMain);
        tabs_->setObjectName(QStringLiteral("PageControl"));
        mainLayout()->addWidget(tabs_, 1);
        // The generic actions follow the focus: the shown tab's grid takes it.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
            if (QWidget* sheet = tabs_->widget(index)) {
                if (auto* grid = sheet->findChild<DataGrid*>()) {
                    grid->setFocus();
                    GetCurrentDataSet();
                }
            }
        });
    }
    auto* sheet = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    DataGrid* grid = makeGrid(dataSet, sheet);
    layout->addWidget(grid, 1);
    if (rowCountFooter)
        addRowCountFooter(grid, layout);
    tabs_->addTab(sheet, title);
    return grid;
}

const SetupGridPage::GridEntry* SetupGridPage::entryOf(const DataSet* dataSet) const {
    for (const GridEntry& e : grids_) {
        if (e.dataSet == dataSet)
            return &e;
    }
    return nullptr;
}

DataGrid* SetupGridPage::grid() const {
    if (const GridEntry* e = entryOf(MainData))
        return e->grid;
    return grids_.empty() ? nullptr : grids_.front().grid;
}

DataGrid* SetupGridPage::gridFor(const DataSet* dataSet) const {
    const GridEntry* e = entryOf(dataSet);
    return e ? e->grid : nullptr;
}

RowHighlightDelegate* SetupGridPage::delegate(const DataSet* dataSet) const {
    const GridEntry* e = entryOf(dataSet ? dataSet : MainData);
    return e ? e->delegate : nullptr;
}

void SetupGridPage::setDuplicateCheck(DataSet* dataSet, DuplicateCheck check) {
    duplicateChecks_.emplace_back(dataSet, std::move(check));
}

void SetupGridPage::FormShow() {
    for (PageAction a : {Query, ShenHe, FanShen})
        setActionVisible(a, false);
    try {
        for (const GridEntry& e : grids_) {
            if (!e.dataSet->master() && !e.dataSet->sql().isEmpty())
                e.dataSet->open();
        }
    } catch (const db::DbError& e) {
        showDatabaseError(e);
        return;
    }
    for (const GridEntry& e : grids_)
        fitGridColumns(e.grid);
}

void SetupGridPage::editCell(const QString& field) {
    // Refusals come from inside the dataset's post: move the focus once the post is over.
    QMetaObject::invokeMethod(
        this, [this, field] { focusCell(field); }, Qt::QueuedConnection);
}

void SetupGridPage::setFieldEditor(DataSet* dataSet, const QString& field, QWidget* editor) {
    fieldEditors_.push_back({dataSet, field, editor});
}

void SetupGridPage::focusCell(const QString& field) {
    DataSet* ds = CurrentDataSet();
    for (const FieldEditor& e : fieldEditors_) {
        if (e.dataSet == ds && e.field.compare(field, Qt::CaseInsensitive) == 0) {
            e.editor->setFocus();
            return;
        }
    }
    DataGrid* grid = gridFor(ds);
    if (!grid || !ds->hasCurrent())
        return;
    const int column = grid->dataModel()->columnOfField(field);
    if (column < 0)
        return;
    // The cell is made current; typing opens its editor.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(ds->currentRow(), column));
}

void SetupGridPage::refuse(const Refusal& refusal) {
    showRefusal(refusal);
    if (!refusal.field.isEmpty())
        editCell(refusal.field);
    throw DataSetAbort();
}

bool SetupGridPage::turnToEditedGrid() {
    DataSet* current = GetCurrentDataSet();
    if (!current || current->tag() <= 0)
        return true;
    // A list the page does not change (the groups beside the edited rows) has the focus: the
    // action goes to the page's one grid whose rows it changes, which takes the focus, so the
    // keys typed next reach the new row.
    const GridEntry* edited = nullptr;
    for (const GridEntry& e : grids_) {
        if (e.dataSet->tag() > 0)
            continue;
        if (edited) {
            ShowInfoMsg(chooseGridText());
            return false;
        }
        edited = &e;
    }
    if (!edited) {
        ShowInfoMsg(chooseGridText());
        return false;
    }
    edited->grid->setFocus();
    setCurrent(edited->dataSet);
    return true;
}

QString SetupGridPage::chooseGridText() {
    return QStringLiteral("请先选中要新增记录的表格!");
}

void SetupGridPage::actInsetExecute() {
    if (!turnToEditedGrid())
        return;
    TBase_WorkFrm::actInsetExecute();
    DataSet* ds = CurrentDataSet();
    DataGrid* grid = gridFor(ds);
    if (grid && ds->state() == DataSetState::Insert) {
        // The grid put the new row's first editable cell current.
        const int first = grid->dataModel()->fieldIndexOfColumn(grid->currentIndex().column());
        if (first >= 0)
            focusCell(ds->field(first).name());
    }
}

void SetupGridPage::actEditExecute() {
    TBase_WorkFrm::actEditExecute();
    DataSet* ds = CurrentDataSet();
    if (DataGrid* grid = gridFor(ds); grid && ds->state() == DataSetState::Edit)
        grid->setFocus();
}

void SetupGridPage::actSaveExecute() {
    // The value still in an open cell editor belongs to the row: a refused one stops the save.
    if (!commitOpenEditors(this))
        return;
    DataSet* ds = CurrentDataSet();
    if (!ds || ds->tag() > 0 || !isChanging(ds))
        return;
    if (!ds->post()) {
        // The row stays in insert or edit for correction.
        if (ds->lastFailure() == DataSet::Failure::Database) {
            for (const auto& [owner, check] : duplicateChecks_) {
                if (owner != ds)
                    continue;
                try {
                    if (const Check refused = check(*ds)) {
                        showRefusal(*refused);
                        return;
                    }
                } catch (const db::DbError&) {
                    // The database's own message below says what went wrong.
                }
            }
        }
        showDataSetError(*ds);
        return;
    }
    ds->endEditSession();
    ShowInfoMsg(savedText());
}

} // namespace vadu::framework
