/*
 * Grid helpers for the maintenance pages: a delegate that highlights chosen rows, the factory for
 * editable grids with Enter moving to the next cell, column widths kept across model resets, and
 * label footers for a row count or column sums. columnToSum() and columnSums() add up columns in
 * one pass over the dataset's rows; the footers and GridFooter share them.
 */
#include "framework/pages/GridDecorations.h"

#include <algorithm>

#include "framework/dataset/DataGrid.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/Money.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QToolTip>
#include <cmath>
#include <memory>
#include <vector>

namespace vadu::framework {

RowHighlightDelegate::RowHighlightDelegate(Predicate highlighted, QObject* parent)
    : CellEditDelegate(parent), highlighted_(std::move(highlighted)) {}

void RowHighlightDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
    // The base fills the option first, so the highlight colours set below override its own.
    CellEditDelegate::initStyleOption(option, index);
    if (!highlighted_ || !highlighted_(index.row()))
        return;
    // A selected row keeps the selection background; only its text takes the highlight colour.
    const bool selected = option->state & QStyle::State_Selected;
    if (!selected)
        option->backgroundBrush = background_.isValid()
                                      ? QBrush(background_)
                                      : QToolTip::palette().brush(QPalette::ToolTipBase);
    // Both roles are set so the row's text keeps the chosen colour whether or not it is selected.
    option->palette.setColor(QPalette::Text, text_);
    option->palette.setColor(QPalette::HighlightedText, text_);
}

DataGrid* makeEditableGrid(DataSet* dataSet, QWidget* parent) {
    auto* grid = new DataGrid(dataSet, DataGrid::Mode::Editable, parent);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setItemDelegate(new CellEditDelegate(grid));
    grid->horizontalHeader()->setStretchLastSection(true);
    // Widths are kept for the model the grid has now; Enter handling is installed once per view.
    keepColumnWidths(grid);
    enterMovesToNextCell(grid);
    return grid;
}

void moveToNextCell(QAbstractItemView* view) {
    const QModelIndex at = view->currentIndex();
    if (!at.isValid() || !view->model())
        return;
    // Example with 3 columns: from (2, 2) the next cell is (3, 0). On the last row of 5 the row is
    // clamped to 4, so the move wraps to the first cell of that same row.
    int row = at.row();
    int column = at.column() + 1;
    if (column >= view->model()->columnCount()) {
        column = 0;
        row = std::min(row + 1, view->model()->rowCount() - 1);
    }
    view->setCurrentIndex(view->model()->index(row, column));
}

namespace {

// Enter reaches the grid from an open editor too (a line edit leaves it to its parent).
// From an open editor the move waits for the commit the delegate has queued for that key.
class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QAbstractItemView* view) : QObject(view), view_(view) {
        setObjectName(QStringLiteral("enterMovesOn"));
    }

protected:
    // Only key presses on the view itself are considered; everything else goes on unfiltered.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // With no editor open at the current cell, the move happens at once and the key is
        // consumed.
        if (!view_->indexWidget(view_->currentIndex())) {
            moveToNextCell(view_);
            return true;
        }
        // From an open editor: after its own Enter, which commits it a moment later.
        QMetaObject::invokeMethod(
            view_, [view = view_] { moveToNextCell(view); }, Qt::QueuedConnection);
        return true;
    }

private:
    QAbstractItemView* view_;
};

} // namespace

void enterMovesToNextCell(QAbstractItemView* view) {
    // Found by the object name EnterMovesOn's constructor sets.
    if (view->findChild<QObject*>(QStringLiteral("enterMovesOn"), Qt::FindDirectChildrenOnly))
        return; // once: a second filter would move two cells
    view->installEventFilter(new EnterMovesOn(view));
}

void keepColumnWidths(DataGrid* grid) {
    // By position: while the reset runs the model's columns may already be gone. A closed
    // dataset (no columns between closing and opening again) keeps the last widths.
    auto widths = std::make_shared<std::vector<int>>();
    QHeaderView* header = grid->horizontalHeader();
    QObject::connect(grid->model(), &QAbstractItemModel::modelAboutToBeReset, grid,
                     [header, widths] {
                         // With no columns (a closed dataset) the stored widths are left as they
                         // are, so a later reopen still gets the widths from before the close.
                         if (header->count() == 0)
                             return;
                         widths->clear();
                         for (int c = 0; c < header->count(); ++c)
                             widths->push_back(header->sectionSize(c));
                     });
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [header, widths] {
        // With a different column count the new columns keep the header's own widths, and the
        // stored ones wait for the next non-empty save.
        if (header->count() != int(widths->size()))
            return;
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, (*widths)[size_t(c)]);
    });
}

void fitGridColumns(DataGrid* grid, int minWidth, int maxWidth) {
    // Example with the defaults: content width 50 becomes 74, clamped up to 90; 400 becomes 424,
    // clamped down to 320.
    grid->fitColumns();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        grid->setColumnWidth(c, std::clamp(grid->columnWidth(c) + 24, minWidth, maxWidth));
}

namespace {

QLabel* addFooter(DataGrid* grid, QBoxLayout* layout, const QString& name) {
    // Parented to the grid's parent and placed in the given layout, not inside the grid.
    auto* footer = new QLabel(grid->parentWidget());
    footer->setTextFormat(Qt::PlainText);
    footer->setObjectName(name);
    footer->setFrameShape(QFrame::StyledPanel);
    footer->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(footer);
    return footer;
}

} // namespace

QLabel* addRowCountFooter(DataGrid* grid, QBoxLayout* layout, const QString& format) {
    QLabel* footer = addFooter(grid, layout, QStringLiteral("rowCountFooter"));
    // `format` needs a "%1" for the count.
    auto update = [footer, grid, format] {
        footer->setText(format.arg(grid->model()->rowCount()));
    };
    QAbstractItemModel* model = grid->model();
    // dataChanged is not connected, since values do not change the count.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, footer, update);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, footer, update);
    QObject::connect(model, &QAbstractItemModel::modelReset, footer, update);
    update();
    return footer;
}

ColumnToSum columnToSum(const DataSet& dataSet, const QString& field) {
    ColumnToSum column;
    column.index = dataSet.fieldIndex(field);
    const Field* declared = dataSet.findField(field);
    // A column shown with fixed decimals (money in cents) adds up the values it shows, in
    // whole units of its last decimal, so the sum is the sum of the cells.
    if (column.index >= 0 && declared && declared->format() == Field::Format::Number)
        column.decimals = declared->decimals();
    return column;
}

std::vector<double> columnSums(const DataSet& dataSet, const std::vector<ColumnToSum>& columns) {
    std::vector<long long> units(columns.size(), 0);
    std::vector<double> plain(columns.size(), 0.0);
    // When no column has a field the row loop is skipped and every sum is 0.
    const bool anyColumn = std::any_of(columns.begin(), columns.end(),
                                       [](const ColumnToSum& c) { return c.index >= 0; });
    std::vector<PackedRow::Cell> row;
    for (int r = 0; anyColumn && r < dataSet.rowCount(); ++r) {
        // The same cell buffer is refilled for each row.
        dataSet.rowCells(r, row);
        for (size_t c = 0; c < columns.size(); ++c) {
            const int i = columns[c].index;
            // A column index past the row's cells is skipped for that row.
            if (i < 0 || size_t(i) >= row.size())
                continue;
            // A number is read as stored; anything else (text, a flag) as its value reads.
            const PackedRow::Cell& cell = row[size_t(i)];
            const double v = cell.kind == PackedRow::Cell::Kind::Double    ? cell.real
                             : cell.kind == PackedRow::Cell::Kind::Integer ? double(cell.integer)
                             : cell.kind == PackedRow::Cell::Kind::Null
                                 ? 0.0
                                 : dataSet.valueAt(r, i).toDouble();
            // Fixed-decimal columns add up integer units in a long long and are turned back into a
            // value once at the end; the others add doubles.
            if (columns[c].decimals >= 0)
                units[c] += wholeUnits(v, columns[c].decimals);
            else
                plain[c] += v;
        }
    }
    std::vector<double> sums(columns.size());
    for (size_t c = 0; c < columns.size(); ++c)
        sums[c] =
            columns[c].decimals >= 0 ? wholeUnitsValue(units[c], columns[c].decimals) : plain[c];
    return sums;
}

double columnSum(const DataSet& dataSet, const QString& field) {
    // One column in, so front() always exists.
    return columnSums(dataSet, {columnToSum(dataSet, field)}).front();
}

QLabel* addSumFooter(DataGrid* grid, QBoxLayout* layout, const QStringList& fields, int decimals) {
    QLabel* footer = addFooter(grid, layout, QStringLiteral("sumFooter"));
    // Rows arriving at the end (a dataset still reading its query, or a new row) are added
    // to the totals; any other change counts every row again.
    struct Totals {
        std::vector<double> sums;
        // How many rows from the start are already in `sums`, which is also the row index where an
        // appended batch must begin.
        int counted = 0;
    };
    auto totals = std::make_shared<Totals>();
    // Adds rows first..last inclusive to the running sums. Resizing keeps sums already held, and a
    // missing field (index -1) adds nothing.
    auto add = [grid, fields, decimals, totals](int first, int last) {
        DataSet* ds = grid->dataSet();
        totals->sums.resize(size_t(fields.size()));
        for (int i = 0; i < fields.size(); ++i) {
            const int f = ds->fieldIndex(fields[i]);
            const Field* field = ds->findField(fields[i]);
            // Each value counts as shown, to its kind's or the footer's decimals: the sum of
            // the cells.
            const int places = field && field->kind() ? field->decimals() : decimals;
            long long units = 0;
            for (int r = first; f >= 0 && r <= last; ++r)
                units += wholeUnits(ds->valueAt(r, f).toDouble(), places);
            totals->sums[size_t(i)] += wholeUnitsValue(units, places);
        }
        // Assumes the added rows run without gaps from the start; the rowsInserted check below
        // keeps that true.
        totals->counted = last + 1;
    };
    auto show = [footer, grid, fields, decimals, totals] {
        DataSet* ds = grid->dataSet();
        QString text = QStringLiteral("合计");
        for (int i = 0; i < fields.size(); ++i) {
            const Field* field = ds->findField(fields[i]);
            const QString label = field ? field->displayLabel() : fields[i];
            const double sum = totals->sums[size_t(i)];
            text += QStringLiteral("  %1：%2")
                        .arg(label, field && field->kind() ? kindText(*field->kind(), sum, true)
                                                           : fixedText(sum, decimals, true));
        }
        footer->setText(text);
    };
    // Clears and adds every row. On an empty dataset add(0, -1) adds nothing and `counted` becomes
    // 0.
    auto recount = [grid, fields, totals, add, show] {
        totals->sums.assign(size_t(fields.size()), 0.0);
        add(0, grid->dataSet()->rowCount() - 1);
        show();
    };
    QAbstractItemModel* model = grid->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, footer,
                     [totals, add, show, recount](const QModelIndex&, int first, int last) {
                         // Example: with 100 rows counted, rows 100..149 are only added; an insert
                         // at row 20 recounts everything.
                         if (first != totals->counted)
                             return recount();
                         add(first, last);
                         show();
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, footer, recount);
    QObject::connect(model, &QAbstractItemModel::modelReset, footer, recount);
    // Any changed value recounts every row rather than adjusting one sum.
    QObject::connect(model, &QAbstractItemModel::dataChanged, footer, recount);
    // Fills the footer once for the rows already there.
    recount();
    return footer;
}

} // namespace vadu::framework
