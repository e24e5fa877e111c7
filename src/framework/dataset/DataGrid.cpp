#include "framework/dataset/DataGrid.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/screens/TBase_frm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <algorithm>
#include <utility>

namespace vadu::framework {

DataGrid::DataGrid(DataSet* dataSet, QWidget* parent) : DataGrid(dataSet, Mode::List, parent) {}

DataGrid::DataGrid(DataSet* dataSet, Mode mode, QWidget* parent)
    : QTableView(parent), model_(new DataSetModel(dataSet, this)), mode_(mode) {
    model_->setEditable(mode == Mode::Editable);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No sort indicator yet: enabling sorting would otherwise sort by the first column.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setResizeContentsPrecision(kFitSampleRows);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setVisible(false);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    markBound(this, dataSet);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_ || !current.isValid())
                    return;
                if (current.row() != this->dataSet()->currentRowSoFar())
                    followSelection(current.row());
            });
    connect(dataSet, &DataSet::rowInserted, this, [this] { newRow_ = true; });
    connect(dataSet, &DataSet::currentChanged, this, [this] { selectCurrent(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        told_.reset();
        placeFieldDelegates();
        selectCurrent();
    });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { told_.reset(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowActivated(index.row());
    });
    connect(model_, &DataSetModel::numberRefused, this, &DataGrid::numberRefused);
    clickEdit_ = new QTimer(this);
    clickEdit_->setSingleShot(true);
    connect(clickEdit_, &QTimer::timeout, this, [this] {
        if (clickedCell_.isValid() && currentIndex() == clickedCell_ &&
            state() != QAbstractItemView::EditingState)
            QTableView::edit(clickedCell_);
    });
    selectCurrent();
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const EditTrigger last = std::exchange(lastTrigger_, trigger);
    if (event && index.isValid() && (model_->flags(index) & Qt::ItemIsUserCheckable))
        return tick(index, trigger, event);
    if (mode_ == Mode::Editable && trigger == SelectedClicked) {
        // The release of a double-click is no second click; an open editor takes the click.
        if (last == DoubleClicked || !(editTriggers() & SelectedClicked) || !index.isValid() ||
            !(model_->flags(index) & Qt::ItemIsEditable))
            return false;
        if (indexWidget(index))
            return QTableView::edit(index, trigger, event);
        // The view's own delay would send keys typed meanwhile to its row search.
        clickedCell_ = index;
        clickEdit_->start(QApplication::doubleClickInterval());
        return true;
    }
    clickEdit_->stop();
    const bool wasOpen = indexWidget(index) != nullptr;
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (!wasOpen && trigger != AnyKeyPressed && trigger != NoEditTriggers)
        selectEditorText(index);
    return true;
}

bool DataGrid::tick(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The press selects the cell as on any other cell: a press on another row moves there
    // through the same checks as a click anywhere else in that row.
    if (event->type() == QEvent::MouseButtonPress)
        return false;
    // The box of the current row only, and not while a typed value stands refused.
    if (index.row() != dataSet()->currentRowSoFar() || pageHasPendingRefusal())
        return false;
    return QTableView::edit(index, trigger, event);
}

bool DataGrid::pageHasPendingRefusal() const {
    // A refusal waiting on another page holds nothing here (the pages share the main window).
    const QWidget* screen = screenOf(this);
    const QList<DataGrid*> grids = (screen ? screen : window())->findChildren<DataGrid*>();
    return std::any_of(grids.cbegin(), grids.cend(),
                       [](const DataGrid* grid) { return grid->hasPendingRefusal(); });
}

void DataGrid::selectEditorText(const QModelIndex& index) {
    QWidget* editor = indexWidget(index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* box = qobject_cast<QAbstractSpinBox*>(editor))
        box->selectAll();
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveEnd && modifiers.testFlag(Qt::ControlModifier) && dataSet()->isFetching())
        dataSet()->fetchToEnd(this);
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    // Tab from the last cell of the last row (Shift+Tab from the first of the first) goes no
    // further: it never wraps round to the other end of the rows, nor, in a grid of one row,
    // to the other end of that row.
    const QModelIndex from = currentIndex();
    if (!from.isValid() || !to.isValid())
        return to;
    const auto place = [this](const QModelIndex& index) {
        return std::pair(index.row(), horizontalHeader()->visualIndex(index.column()));
    };
    if ((action == MoveNext && place(to) <= place(from)) ||
        (action == MovePrevious && place(to) >= place(from)))
        return {};
    return to;
}

bool DataGrid::focusNextPrevChild(bool next) {
    // At that end the key stays in the grid, on its cell, instead of leaving for another control.
    if (tabKeyNavigation() && currentIndex().isValid() &&
        !moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid())
        return true;
    return QTableView::focusNextPrevChild(next);
}

int DataGrid::columnOf(const QString& field) const {
    return model_->columnOfField(field);
}

void DataGrid::setFieldDelegate(const QString& field, QAbstractItemDelegate* delegate) {
    fieldDelegates_.insert(field, delegate);
    placeFieldDelegates();
}

void DataGrid::placeFieldDelegates() {
    for (int column : std::as_const(delegatedColumns_))
        QTableView::setItemDelegateForColumn(column, nullptr);
    delegatedColumns_.clear();
    for (auto it = fieldDelegates_.cbegin(); it != fieldDelegates_.cend(); ++it) {
        const int column = columnOf(it.key());
        if (column < 0 || !it.value())
            continue;
        QTableView::setItemDelegateForColumn(column, it.value());
        delegatedColumns_ << column;
    }
}

void DataGrid::setFieldWidth(const QString& field, int width) {
    if (const int column = columnOf(field); column >= 0)
        setColumnWidth(column, width);
}

void DataGrid::numberRefused(const QModelIndex& index, const QString& text,
                             const QString& refusal) {
    const bool told = told_ && told_->cell == index && told_->text == text;
    refused_ = Refused{QPersistentModelIndex(index), text, refusal, told};
    // A commit asked for tells the refusal itself; otherwise it is told once the editor has
    // closed and the view has finished what closed it.
    if (!committing_)
        tellRefusalLater();
}

void DataGrid::tellRefusalLater() {
    afterOpenBoxes(this, [this] { tellRefusal(); });
}

void DataGrid::dropRefusal() {
    refused_.reset();
    told_.reset();
}

void DataGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (!refused_)
        return;
    // The operator comes back to a typed value still refused: it is said again.
    refused_->told = false;
    tellRefusalLater();
}

void DataGrid::tellRefusal() {
    // Out of sight (the focus left the grid for another page, which hid this one), the
    // refusal waits: telling it now would open a hidden editor and take the keys typed on
    // the page in use.
    if (!refused_ || !isVisible())
        return;
    // A box still waits for the operator (the program's close asking about this page's work,
    // which showed the page): its answer comes first.
    if (messageBoxOpen()) {
        tellRefusalLater();
        return;
    }
    const Refused told = *std::exchange(refused_, std::nullopt);
    selectCurrent();
    if (!told.told)
        ShowInfoMsg(told.refusal);
    told_ = told;
    const QModelIndex cell(told.cell);
    if (!cell.isValid() || cell.row() != dataSet()->currentRowSoFar() ||
        !(model_->flags(cell) & Qt::ItemIsEditable))
        return;
    setFocus();
    setCurrentIndex(cell);
    if (state() != QAbstractItemView::EditingState &&
        !edit(cell, QAbstractItemView::AllEditTriggers, nullptr))
        return;
    QWidget* editor = indexWidget(cell);
    if (auto* date = qobject_cast<EntryDateEdit*>(editor)) {
        date->keepRefusedText(told.text);
        date->selectAll();
        date->setFocus();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(told.text);
        line->selectAll();
        line->setFocus();
    }
}

bool DataGrid::commitEditor() {
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            // A date the editor refused as it was typed stays in it and is said again.
            if (auto* date = qobject_cast<EntryDateEdit*>(editor); date && date->hasRefusedText()) {
                date->refuseKeptText();
                return false;
            }
            committing_ = true;
            commitData(editor);
            committing_ = false;
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    if (!refused_)
        return true;
    // A save asked for answers every time, also for a text refused and told before.
    refused_->told = false;
    if (!isVisible()) {
        // Asked while out of sight (another tab of the page in front): the refusal is said,
        // and its cell opens again once the grid is shown.
        ShowInfoMsg(refused_->refusal);
        refused_->told = true;
        return false;
    }
    tellRefusal();
    return false;
}

void DataGrid::followSelection(int row) {
    // A value just typed into this or another grid of the page was refused: the row stays
    // (leaving it would post it without the value) and the refusal puts the selection back.
    if (pageHasPendingRefusal()) {
        QMetaObject::invokeMethod(
            this, [this] { selectCurrent(); }, Qt::QueuedConnection);
        return;
    }
    QString error;
    Check refusal;
    try {
        if (dataSet()->moveTo(row))
            return;
        // A refusal whose handler has told the operator itself carries no message.
        if (dataSet()->lastFailure() == DataSet::Failure::Refused)
            refusal = dataSet()->lastRefusal();
        else if (dataSet()->lastFailure() == DataSet::Failure::Database)
            error = dataSet()->lastError();
    } catch (const db::DbError& e) {
        // The move happened, but what follows it (a detail's query) failed.
        error = errorText(e);
    }
    // Put back and tell once the view has finished its own move.
    QMetaObject::invokeMethod(
        this,
        [this, error, refusal] {
            selectCurrent();
            if (refusal && !refusal->text.isEmpty())
                showRefusal(*refusal, window());
            else if (!error.isEmpty())
                showDatabaseError(error);
        },
        Qt::QueuedConnection);
}

void DataGrid::selectCurrent() {
    const int row = dataSet()->currentRowSoFar();
    syncing_ = true;
    if (row < 0) {
        selectionModel()->clearSelection();
    } else {
        const int column = std::exchange(newRow_, false) ? firstEditableColumn(row)
                           : currentIndex().isValid()    ? currentIndex().column()
                                                         : 0;
        const QModelIndex index = model_->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        // Not while the view follows a mouse press (it turns its auto-scroll off for that
        // moment): the cell under the pointer stays there for the release.
        if (hasAutoScroll())
            scrollTo(index);
    }
    syncing_ = false;
}

int DataGrid::firstEditableColumn(int row) const {
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        if (model_->flags(model_->index(row, column)) &
            (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
            return column;
    }
    return 0;
}

void DataGrid::fitColumns() {
    resizeColumnsToContents();
}

} // namespace vadu::framework
