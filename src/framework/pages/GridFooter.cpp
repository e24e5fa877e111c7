/*
 * A ColumnStrip beside a grid that shows one cell per summary: a row count, a money sum or another
 * sum, each bound to one field. On every dataset change refresh() recomputes all sums in a single
 * columnSums() pass, rebuilds the cells and widens grid columns too narrow for their sums. Adding
 * or clearing summaries refreshes at once.
 */
#include "framework/pages/GridFooter.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/numbers/Money.h"
#include "framework/pages/FloatMask.h"
#include "framework/pages/GridDecorations.h"

#include <QPainter>

namespace vadu::framework {

// Each listed dataset signal triggers a full refresh, with no incremental update.
GridFooter::GridFooter(DataGrid* grid) : ColumnStrip(grid, grid->parentWidget()), dataGrid_(grid) {
    setObjectName(QStringLiteral("GridFooter"));
    placeBesideGrid(this, false);
    DataSet* ds = grid->dataSet();
    auto again = [this] { refresh(); };
    connect(ds, &DataSet::dataReset, this, again);
    connect(ds, &DataSet::rowsAppended, this, again);
    connect(ds, &DataSet::rowInserted, this, again);
    connect(ds, &DataSet::rowRemoved, this, again);
    connect(ds, &DataSet::valueChanged, this, again);
    connect(ds, &DataSet::fetchFinished, this, again);
}

void GridFooter::addSummary(const QString& field, Kind kind, const QString& mask) {
    summaries_.push_back({field, kind, mask});
    refresh();
}

void GridFooter::addSums(const QStringList& fields) {
    for (const QString& field : fields)
        summaries_.push_back({field, Kind::Sum, {}});
    refresh();
}

void GridFooter::clearSummaries() {
    summaries_.clear();
    refresh();
}

void GridFooter::refresh() {
    const DataSet* ds = dataGrid_->dataSet();
    const bool active = ds && ds->isActive();
    const bool any = active && !ds->isEmpty();
    // The sums of every summed column, in one pass over the rows: money sums in whole cents,
    // the others as their columns add up (columnSum).
    std::vector<ColumnToSum> summed;
    // `summed` has one entry per non-Count summary, in summaries_ order; the second loop takes the
    // sums back through `next` in that same order, so the two loops' kind tests must match.
    for (const Summary& s : summaries_) {
        if (s.kind == Kind::MoneySum)
            summed.push_back({active ? ds->fieldIndex(s.field) : -1, 2});
        else if (s.kind != Kind::Count)
            summed.push_back(active && ds->findField(s.field) ? columnToSum(*ds, s.field)
                                                              : ColumnToSum{});
    }
    const std::vector<double> sums =
        active ? columnSums(*ds, summed) : std::vector<double>(summed.size(), 0.0);
    size_t next = 0;
    std::vector<Cell> cells;
    for (const Summary& s : summaries_) {
        Cell cell;
        cell.fields = QStringList{s.field};
        if (s.kind == Kind::Count) {
            const int rows = active ? ds->rowCount() : 0;
            // The count shows even for an empty grid: "0", or under "行数：###" just "行数：", since
            // formatFloatMask shows no digit for 0.
            cell.text = s.mask.isEmpty() ? QString::number(rows) : formatFloatMask(rows, s.mask);
            cell.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (s.kind == Kind::MoneySum) {
            const double sum = sums[next++];
            // An empty grid shows a blank cell, not "0.00".
            cell.text = any ? moneyText(sum) : QString();
            cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
        } else {
            const double sum = sums[next++];
            const Field* field = ds ? ds->findField(s.field) : nullptr;
            // A column of fixed decimals (money in cents) shows its sum as it shows its cells
            // ("15.90", not the mask's "15.9"); others by the mask. Without a mask the sum is
            // shown with two decimals (none for an empty grid).
            cell.text = any && field && field->format() == Field::Format::Number
                            ? field->displayText(sum)
                        : !s.mask.isEmpty() ? formatFloatMask(sum, s.mask)
                        : any               ? moneyText(sum)
                                            : QString();
            cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        cells.push_back(std::move(cell));
    }
    setCells(std::move(cells));
    // Run after setCells(), since widenToSums() reads the new cells.
    widenToSums();
}

void GridFooter::widenToSums() {
    const DataSetModel* model = dataGrid_->dataModel();
    if (!model)
        return;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const Cell& cell : cells()) {
        // Only cells bound to a single field and with some text can widen a column.
        if (cell.fields.size() != 1 || cell.text.isEmpty())
            continue;
        const int column = model->columnOfField(cell.fields.front());
        if (column < 0 || dataGrid_->isColumnHidden(column))
            continue;
        // The text and the margins paintCell() leaves on both sides, and a pixel to spare.
        const int needed = metrics.horizontalAdvance(cell.text) + 8 + 2;
        // Only widens, never narrows a column.
        if (dataGrid_->columnWidth(column) < needed)
            dataGrid_->setColumnWidth(column, needed);
    }
}

void GridFooter::widenToSumsOf(QTableView* grid) {
    if (!grid || !grid->parentWidget())
        return;
    // Searches every descendant of the grid's parent, so a footer placed deeper still counts if it
    // belongs to this grid.
    for (GridFooter* footer : grid->parentWidget()->findChildren<GridFooter*>())
        if (footer->grid() == grid)
            footer->widenToSums();
}

void GridFooter::paintCell(QPainter& painter, const QRect& rect, const Cell& cell) {
    painter.save();
    painter.setPen(palette().color(QPalette::Mid));
    // The border is drawn one pixel inside the rect so its right and bottom edges stay within it.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::WindowText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // Elided on the left, so a too-narrow cell keeps the end of the number, its lowest digits and
    // decimals.
    painter.drawText(rect.adjusted(4, 0, -4, 0), int(cell.alignment),
                     painter.fontMetrics().elidedText(cell.text, Qt::ElideLeft, rect.width() - 8));
    painter.restore();
}

} // namespace vadu::framework
