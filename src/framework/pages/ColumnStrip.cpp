/*
 * Draws a strip of header-looking cells that track the columns of a QTableView showing a
 * DataSetModel, and places such strips above or below that grid. The constructor repaints on every
 * header, model-reset and scroll change. cellRect maps each cell's fields to the union of their
 * shown sections, clipped to the viewport, and paintEvent draws every cell whose rectangle is not
 * empty. placeBesideGrid wraps the grid in a zero-spacing stack on first use, so later strips join
 * that stack.
 */
#include "framework/pages/ColumnStrip.h"

#include "framework/dataset/DataSetModel.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <climits>

namespace vadu::framework {

ColumnStrip::ColumnStrip(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto repaint = [this] { update(); };
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    if (grid->model())
        connect(grid->model(), &QAbstractItemModel::modelReset, this, repaint);
}

void ColumnStrip::setCells(std::vector<Cell> cells) {
    cells_ = std::move(cells);
    update();
}

QString ColumnStrip::textOf(const QString& field) const {
    for (const Cell& c : cells_)
        for (const QString& f : c.fields)
            if (f.compare(field, Qt::CaseInsensitive) == 0)
                return c.text;
    return {};
}

QSize ColumnStrip::sizeHint() const {
    return {100, fontMetrics().height() + 10};
}

QRect ColumnStrip::cellRect(const Cell& cell) const {
    // Without a DataSetModel no field maps to a column, so every cell is empty and goes unpainted.
    const auto* model = qobject_cast<const DataSetModel*>(grid_->model());
    if (!model)
        return {};
    const QHeaderView* header = grid_->horizontalHeader();
    // Where the grid's cells begin, in this widget's coordinates.
    const int origin =
        grid_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // Starting at INT_MAX and INT_MIN leaves left above right when no field gives a shown column,
    // which yields the empty rectangle below.
    int left = INT_MAX;
    int right = INT_MIN;
    for (const QString& field : cell.fields) {
        const int column = model->columnOfField(field);
        if (column < 0 || header->isSectionHidden(column))
            continue;
        // The viewport position already follows moved sections and scrolling; fields at x=0 width
        // 80 and x=80 width 60 give left 0, right 140.
        const int x = header->sectionViewportPosition(column);
        left = std::min(left, x);
        right = std::max(right, x + header->sectionSize(column));
    }
    if (left > right)
        return {};
    const int viewportRight = origin + grid_->viewport()->width();
    QRect rect(origin + left, 0, right - left, height());
    // Clipping keeps a cell partly scrolled out of view from drawing left of the viewport or past
    // its right edge.
    return rect.intersected(QRect(origin, 0, viewportRight - origin, height()));
}

void ColumnStrip::paintCell(QPainter& painter, const QRect& rect, const Cell& cell) {
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = rect;
    option.text = cell.text;
    option.textAlignment = cell.alignment;
    // Middle draws each cell as an inner section, without end-section styling.
    option.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

void ColumnStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window colour fills gaps between cells and the space past the last column.
    painter.fillRect(rect(), palette().window());
    for (const Cell& cell : cells_) {
        const QRect r = cellRect(cell);
        if (!r.isEmpty())
            paintCell(painter, r, cell);
    }
}

void placeBesideGrid(ColumnStrip* strip, bool above) {
    QTableView* grid = strip->grid();
    QWidget* holder = grid->parentWidget();
    if (!holder)
        return;
    // The grid and its strips sit without spacing in a stack of their own, which takes the
    // grid's place (and stretch) in its layout.
    auto* stack = qobject_cast<QVBoxLayout*>(holder->layout());
    // The property marks the container built below, so a second strip reuses that stack instead of
    // nesting another.
    if (!holder->property("columnStripStack").toBool()) {
        auto* box = qobject_cast<QBoxLayout*>(holder->layout());
        // The grid must sit directly in a box layout of its parent; otherwise the strip is left
        // unplaced.
        const int at = box ? box->indexOf(grid) : -1;
        if (at < 0)
            return;
        const int stretch = box->stretch(at);
        auto* container = new QWidget(holder);
        container->setProperty("columnStripStack", true);
        stack = new QVBoxLayout(container);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        // The container takes the grid's index and stretch in the box; the grid then moves into
        // the container's stack.
        box->insertWidget(at, container, stretch);
        stack->addWidget(grid);
    }
    const int at = stack->indexOf(grid);
    // Above inserts at the grid's index and below right after it, so each later strip lands
    // nearest the grid on its side.
    stack->insertWidget(above ? at : at + 1, strip);
}

} // namespace vadu::framework
