#include "framework/pages/TBase_WorkFrm.h"

#include "db/DbError.h"
#include "db/ProgramFolder.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/export/ExportWizardDialog.h"
#include "framework/export/Exporters.h"
#include "framework/export/GridPrinter.h"
#include "framework/pages/EditSessionMark.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/PageServices.h"
#include "framework/pages/RowDelete.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/report/TPub_RptDesignfrm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>

namespace vadu::framework {

using exporting::ExportFormat;
using exporting::ExportTable;

TBase_WorkFrm::TBase_WorkFrm(const QString& caption, QWidget* parent)
    : TBasePage_frm(caption, parent), MainData(new DataSet(this, QStringLiteral("MainData"))) {
    MainData->setReadOnly(true);
    setCurrent(MainData);
    // The toolbar follows the control the operator moves to, so that 保存 and Ctrl+S are
    // there for a box typed into after working in another list. A dataset with changes not
    // yet saved stays current until the operator moves to another one being changed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !isAncestorOf(now))
            return;
        if (DataSet* bound = boundDataSet(now); followsFocusTo(bound))
            setCurrent(bound);
    });
}

void TBase_WorkFrm::setCurrent(DataSet* dataSet) {
    if (dataSet == current_)
        return;
    disconnect(stateConnection_);
    current_ = dataSet;
    if (current_)
        stateConnection_ =
            connect(current_, &DataSet::stateChanged, this, [this] { dsActiveStateChange(); });
    dsActiveStateChange();
}

bool TBase_WorkFrm::followsFocusTo(const DataSet* dataSet) const {
    // The dataset being changed holds the page's edit until 保存 or 取消: 保存, 取消 and 新增
    // act on it wherever the focus went meanwhile (another tab's grid, a list beside it).
    return dataSet && dataSet != current_ &&
           (!current_ || !isChanging(current_) || isChanging(dataSet));
}

DataSet* TBase_WorkFrm::GetCurrentDataSet() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) {
        if (DataSet* bound = boundDataSet(focus); followsFocusTo(bound))
            setCurrent(bound);
    }
    return current_;
}

bool TBase_WorkFrm::isChanging(const DataSet* dataSet) {
    return dataSet->isEditing() || dataSet->inEditSession();
}

void TBase_WorkFrm::dsActiveStateChange() {
    // 保存 and 取消 answer from 新增 or 编辑 to 保存 or 取消, also after a row move has posted the
    // row being changed. In a grid's edit 新增 answers too: it posts the pending row and adds
    // the next one.
    const bool editing = current_ && isChanging(current_);
    const QList<DataGrid*> grids = editableGrids();
    const auto ofCurrent = [this](const DataGrid* grid) { return grid->dataSet() == current_; };
    setActionEnabled(Cancel, editing);
    setActionEnabled(Save, editing);
    setActionEnabled(Inset, !editing || (current_->tag() <= 0 &&
                                         std::any_of(grids.cbegin(), grids.cend(), ofCurrent)));
    for (PageAction a : {Edit, Delete, Query, Design, Export, Print})
        setActionEnabled(a, !editing);
    // The grid of the dataset being changed carries the edit's mark, and only that one.
    for (DataGrid* grid : grids)
        EditSessionMark::mark(grid, this, editing && ofCurrent(grid));
}

QList<DataGrid*> TBase_WorkFrm::editableGrids() const {
    QList<DataGrid*> grids = findChildren<DataGrid*>();
    grids.removeIf([](const DataGrid* grid) { return grid->mode() != DataGrid::Mode::Editable; });
    return grids;
}

void TBase_WorkFrm::guardPostsBySaveRight(DataSet* dataSet) {
    if (postsGuarded_.contains(dataSet))
        return;
    postsGuarded_.insert(dataSet);
    dataSet->on(DataSet::Event::BeforePost, [this](DataSet&) {
        if (!rightGrantedNow(Save))
            throw DataSetAbort(); // the refusal has been shown
    });
}

void TBase_WorkFrm::logPageAction(const QString& actionCode) {
    // The action itself stands; a log row that cannot be written is only reported.
    try {
        writePageLog(caption(), actionCode);
    } catch (const db::DbError& e) {
        showDatabaseError(e);
    }
}

void TBase_WorkFrm::actInsetExecute() {
    DataSet* ds = GetCurrentDataSet();
    if (!ds || ds->tag() > 0)
        return;
    const bool wasChanging = ds->inEditSession();
    ds->beginEditSession();
    // In the page's edit the pending row is posted first (append posts it, as a row move
    // does); a refused one stays with its refusal shown and no row is added.
    if (!ds->append()) {
        if (!wasChanging && !ds->isEditing())
            ds->endEditSession();
        showDataSetError(*ds);
        return;
    }
    logPageAction(QStringLiteral("3"));
}

void TBase_WorkFrm::actEditExecute() {
    DataSet* ds = GetCurrentDataSet();
    if (!ds || ds->tag() > 0)
        return;
    if (!ds->hasCurrent()) {
        ShowInfoMsg(nothingToEditText());
        return;
    }
    const bool wasChanging = ds->inEditSession();
    ds->beginEditSession();
    if (!ds->edit()) {
        if (!wasChanging)
            ds->endEditSession();
        showDataSetError(*ds);
        return;
    }
    logPageAction(QStringLiteral("4"));
}

PageStep TBase_WorkFrm::stepOf(PageAction which) {
    return which == Delete ? rowDeleteStep(GetCurrentDataSet()) : PageStep{};
}

PageStep TBase_WorkFrm::rowDeleteStep(DataSet* ds) {
    if (!ds || ds->tag() > 0)
        return {};
    return {.check = [ds]() -> Check {
                if (!ds->hasCurrent())
                    return Refusal::warning(nothingToDeleteText());
                return std::nullopt;
            },
            .question = askDeleteText(),
            .write = [this] { writePageLog(caption(), QStringLiteral("5")); },
            .row = ds};
}

void TBase_WorkFrm::actSaveExecute() {
    // The value still in an open cell editor belongs to the row: a refused one stops the save.
    if (!commitOpenEditors(this))
        return;
    DataSet* ds = current_;
    if (!ds || ds->tag() > 0 || !isChanging(ds))
        return;
    if (!ds->post()) {
        showDataSetError(*ds); // the row stays in insert or edit for correction
        return;
    }
    ds->endEditSession();
    ShowInfoMsg(savedText());
}

void TBase_WorkFrm::actCancelExecute() {
    TBasePage_frm::actCancelExecute();
    DataSet* ds = current_;
    if (!ds || ds->tag() > 0)
        return;
    // The open cell editor goes with the change it belongs to.
    discardOpenEditors(this);
    ds->cancel();
    ds->endEditSession();
}

QTableView* TBase_WorkFrm::gridOf(const DataSet* dataSet) const {
    const QList<QTableView*> grids = findChildren<QTableView*>();
    for (QTableView* grid : grids) {
        if (boundDataSet(grid) == dataSet)
            return grid;
    }
    return nullptr;
}

void TBase_WorkFrm::actExportExecute() {
    DataSet* ds = GetCurrentDataSet();
    if (!ds) {
        ShowInfoMsg(QStringLiteral("导出失败!"));
        return;
    }
    try {
        // The grid's columns as the operator sees them; without a grid, the visible fields.
        DataSetModel fallback(ds);
        QTableView* grid = gridOf(ds);
        ExportTable table =
            grid ? ExportTable::fromView(grid, caption()) : ExportTable(&fallback, caption());
        exporting::ExportWizardDialog wizard(
            table, programPath(caption() + QStringLiteral(".xlsx")), this);
        wizard.exec();
    } catch (const std::exception&) {
        ShowInfoMsg(QStringLiteral("导出失败!"));
    }
}

void TBase_WorkFrm::actPrintExecute() {
    // The page's default template; "请先设置缺省报表!" when it has none.
    report::printDefaultReport(caption(), this);
}

void TBase_WorkFrm::actDesignExecute() {
    TBasePage_frm::actDesignExecute();
    report::showReportTemplates(caption(), this);
}

void TBase_WorkFrm::BindGridPopup(QTableView* grid) {
    if (!grid || grid->property("vaduGridMenu").toBool())
        return;
    grid->setProperty("vaduGridMenu", true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
        if (const std::unique_ptr<QMenu> menu = GridPopupMenu(grid))
            menu->exec(grid->viewport()->mapToGlobal(pos));
    });
}

std::unique_ptr<QMenu> TBase_WorkFrm::GridPopupMenu(QTableView* grid) {
    const bool exports = isPermitted(Export);
    const bool prints = isPermitted(Print);
    if (!grid || (!exports && !prints))
        return nullptr;
    auto menu = std::make_unique<QMenu>(grid);
    if (exports) {
        QMenu* exportMenu = menu->addMenu(QStringLiteral("导出到文件"));
        exportMenu->addAction(QStringLiteral("导出到 Html..."), this,
                              [this, grid] { ExporttoHtml1Click(grid); });
        exportMenu->addAction(QStringLiteral("导出到 Excle..."), this,
                              [this, grid] { ExporttoExcle1Click(grid); });
        exportMenu->addAction(QStringLiteral("导出到 Xml..."), this,
                              [this, grid] { ExporttoXML1Click(grid); });
        exportMenu->addAction(QStringLiteral("导出到 Txt..."), this,
                              [this, grid] { ExporttoTextFile1Click(grid); });
    }
    if (prints) {
        menu->addAction(QStringLiteral("打印表格.."), this,
                        [this, grid] { PrintGrid1Click(grid); });
        menu->addAction(QStringLiteral("预览表格..."), this, [this, grid] { Preview1Click(grid); });
    }
    return menu;
}

void TBase_WorkFrm::exportGrid(QTableView* grid, int format) {
    if (!rightGrantedNow(Export))
        return;
    const auto& info = exporting::formatInfo(ExportFormat(format));
    const QString path = chooseSaveFile(this, QStringLiteral("导出到文件"),
                                        programPath(caption() + QLatin1Char('.') + info.extension),
                                        info.filter.left(info.filter.indexOf(QLatin1Char('('))) +
                                            QStringLiteral("(*.%1)").arg(info.extension));
    if (path.isEmpty())
        return;
    QString error;
    if (!exporting::writeExport(ExportFormat(format), ExportTable::fromView(grid, caption()),
                                exporting::withExtension(path, ExportFormat(format)), {}, &error))
        ShowErrorMsg(QStringLiteral("导出失败!\n%1").arg(error));
}

void TBase_WorkFrm::ExporttoHtml1Click(QTableView* grid) {
    exportGrid(grid, int(ExportFormat::Html));
}

void TBase_WorkFrm::ExporttoExcle1Click(QTableView* grid) {
    exportGrid(grid, int(ExportFormat::Xlsx));
}

void TBase_WorkFrm::ExporttoXML1Click(QTableView* grid) {
    exportGrid(grid, int(ExportFormat::Xml));
}

void TBase_WorkFrm::ExporttoTextFile1Click(QTableView* grid) {
    exportGrid(grid, int(ExportFormat::Text));
}

void TBase_WorkFrm::PrintGrid1Click(QTableView* grid) {
    if (!rightGrantedNow(Print))
        return;
    exporting::printGridWithDialog(ExportTable::fromView(grid, caption()), this);
}

void TBase_WorkFrm::Preview1Click(QTableView* grid) {
    if (!rightGrantedNow(Print))
        return;
    exporting::previewGrid(ExportTable::fromView(grid, caption()), this);
}

void TBase_WorkFrm::showEvent(QShowEvent* event) {
    if (!gridsBound_) {
        gridsBound_ = true;
        for (QTableView* grid : findChildren<QTableView*>())
            BindGridPopup(grid);
        for (DataGrid* grid : editableGrids())
            guardPostsBySaveRight(grid->dataSet());
    }
    TBasePage_frm::showEvent(event);
}

void TBase_WorkFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        TBasePage_frm::keyPressEvent(event);
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QTextEdit*>(focus)) {
        TBasePage_frm::keyPressEvent(event);
        return;
    }
    // In a grid, Enter moves to the next cell (and on to the next row).
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            moveToNextCell(view);
            event->accept();
            return;
        }
    }
    focusNextChild();
    // A box's "…" button is no field: Enter passes over it (see isPickListButton).
    for (int i = 0; i < 16 && isPickListButton(QApplication::focusWidget()); ++i)
        focusNextChild();
    event->accept();
}

} // namespace vadu::framework
