#include "framework/pages/GridFooter.h"

#include "framework/dataset/DataGrid.h"
#include "framework/numbers/Money.h"
#include "framework/pages/FloatMask.h"
#include "framework/pages/GridDecorations.h"

#include <QPainter>

namespace vadu::framework {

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

void GridFooter::clearSummaries() {
    summaries_.clear();
    refresh();
}

void GridFooter::refresh() {
    const DataSet* ds = dataGrid_->dataSet();
    std::vector<Cell> cells;
    for (const Summary& s : summaries_) {
        Cell cell;
        cell.fields = QStringList{s.field};
        if (s.kind == Kind::Count) {
            const int rows = ds && ds->isActive() ? ds->rowCount() : 0;
            cell.text = s.mask.isEmpty() ? QString::number(rows) : formatFloatMask(rows, s.mask);
            cell.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (s.kind == Kind::MoneySum) {
            long long cents = 0;
            const int column = ds && ds->isActive() ? ds->fieldIndex(s.field) : -1;
            for (int r = 0; column >= 0 && r < ds->rowCount(); ++r)
                cents += wholeCents(ds->valueAt(r, column).toDouble());
            const bool any = ds && ds->isActive() && !ds->isEmpty();
            cell.text = any ? moneyText(double(cents) / 100.0) : QString();
            cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
        } else {
            const double sum =
                ds && ds->isActive() && ds->findField(s.field) ? columnSum(*ds, s.field) : 0.0;
            const bool any = ds && ds->isActive() && !ds->isEmpty();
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
}

void GridFooter::paintCell(QPainter& painter, const QRect& rect, const Cell& cell) {
    painter.save();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::WindowText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(rect.adjusted(4, 0, -4, 0), int(cell.alignment),
                     painter.fontMetrics().elidedText(cell.text, Qt::ElideLeft, rect.width() - 8));
    painter.restore();
}

} // namespace vadu::framework
