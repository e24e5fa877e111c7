/*
 * Shows a VenueGrid in a table whose fixed columns, two header rows and corner stay put while the
 * slots scroll. Three borderless QTableViews share the table's model and lie over its viewport.
 * The table's scroll bars drive theirs, and layoutPanes places them after every resize or geometry
 * update. showGrid keeps a copy of the grid and rebuilds items, spans and widths in the table and
 * the panes. viewportEvent answers hovering with a balloon built from the copy's cell.
 */
#include "frontdesk/venues/VenueGridView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace vadu::frontdesk {

QString balloonTitle(const QString& title) {
    // Titles over 100 characters are cut to 97 plus "...", exactly 100.
    return title.size() > 100 ? title.left(97) + QStringLiteral("...") : title;
}

QString balloonHtml(const GridCell& cell) {
    // Cells drawn by drawBooking carry a code ending ",RE"; those get the blue balloon and the
    // warning sign.
    const bool booking = cell.code.contains(QLatin1String("RE"));
    QString lines = cell.hint.toHtmlEscaped();
    // Escaping comes before the line breaks become <br>, so only the hint's own text is escaped.
    lines.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    const QString colours =
        booking ? QStringLiteral(" bgcolor=\"#0000ff\" style=\"color:#ffffff\"") : QString();
    const QString icon = booking ? QStringLiteral("⚠ ") : QStringLiteral("ℹ ");
    return QStringLiteral("<table width=\"300\"%1><tr><td><b>%2%3</b><br>%4</td></tr></table>")
        .arg(colours, icon, balloonTitle(cell.title).toHtmlEscaped(), lines);
}

namespace {

constexpr int kFixedRows = 2, kRowHeight = 22;

} // namespace

VenueGridView::VenueGridView(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("StrGrid"));
    horizontalHeader()->setVisible(false);
    horizontalHeader()->setMinimumSectionSize(12);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // By pixel, so that the slots pass beneath the fixed panes.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fixedColumns_ = makePane();
    fixedRows_ = makePane();
    corner_ = makePane();
    // Only the table's own scroll bars move: the column pane follows it vertically and the row
    // pane horizontally, and the corner never scrolls.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, fixedColumns_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, fixedRows_->horizontalScrollBar(),
            &QScrollBar::setValue);
}

QTableView* VenueGridView::makePane() {
    auto* pane = new QTableView(this);
    // The pane shares the table's model and so its items, but spans and column widths belong to
    // each view and are copied in showGrid.
    pane->setModel(model());
    pane->horizontalHeader()->setVisible(false);
    pane->horizontalHeader()->setMinimumSectionSize(12);
    pane->verticalHeader()->setVisible(false);
    pane->verticalHeader()->setDefaultSectionSize(kRowHeight);
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setSelectionMode(QAbstractItemView::NoSelection);
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    pane->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    pane->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // Balloons and the wheel belong to the table beneath.
    pane->setAttribute(Qt::WA_TransparentForMouseEvents);
    pane->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pane;
}

void VenueGridView::layoutPanes() {
    if (!corner_)
        return; // the table sets itself up before the panes exist
    int width = 0;
    // The panes are sized to the fixed columns' widths and the first two rows' heights, never past
    // the viewport, and placed at its corner within the table.
    for (int c = 0; c < std::min(grid_.fixedColumns(), columnCount()); ++c)
        width += columnWidth(c);
    int height = 0;
    for (int r = 0; r < std::min(kFixedRows, rowCount()); ++r)
        height += rowHeight(r);
    const QRect area = viewport()->geometry();
    fixedColumns_->setGeometry(area.left(), area.top(), std::min(width, area.width()),
                               area.height());
    fixedRows_->setGeometry(area.left(), area.top(), area.width(), std::min(height, area.height()));
    corner_->setGeometry(area.left(), area.top(), std::min(width, area.width()),
                         std::min(height, area.height()));
    fixedColumns_->raise();
    fixedRows_->raise();
    corner_->raise();
}

void VenueGridView::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    layoutPanes();
}

void VenueGridView::updateGeometries() {
    QTableWidget::updateGeometries();
    layoutPanes();
}

void VenueGridView::showGrid(const VenueGrid& grid) {
    grid_ = grid;
    clearSpans();
    clear();
    setRowCount(grid.rowCount);
    setColumnCount(grid.columnCount);
    const QColor fixed = palette().color(QPalette::Button);
    for (int r = 0; r < grid.rowCount; ++r)
        for (int c = 0; c < grid.columnCount; ++c) {
            const GridCell& cell = grid.at(r, c);
            // A cell shows its text, or else the block label, which only a block's first cell has.
            auto* item = new QTableWidgetItem(cell.text.isEmpty() ? cell.label : cell.text);
            if (r < 2 || c < grid.fixedColumns())
                item->setBackground(fixed);
            const QColor colour =
                r >= 2 && c >= grid.fixedColumns() ? grid.colourAt(r, c) : QColor();
            // A block's colour replaces the background and sets black text; slot cells without a
            // block keep the default look.
            if (colour.isValid()) {
                item->setBackground(colour);
                item->setForeground(Qt::black);
            }
            setItem(r, c, item);
        }
    for (const GridSpan& s : grid.headerSpans)
        if (s.span > 1)
            setSpan(s.row, s.column, 1, s.span);
    for (const GridSpan& s : grid.blockSpans())
        if (s.span > 1)
            setSpan(s.row, s.column, 1, s.span);
    // The fixed columns keep their widths unless a code or name below the corner needs more.
    const QFontMetrics metrics(font());
    for (int c = 0; c < grid.fixedColumns() && c < grid.columnCount; ++c) {
        int width = grid.fixedWidths[size_t(c)];
        // Row 0 is left out because the corner text spans all the fixed columns; the 8 pixels
        // leave room around the widest text below it.
        for (int r = 1; r < grid.rowCount; ++r)
            width = std::max(width, metrics.horizontalAdvance(grid.at(r, c).text) + 8);
        setColumnWidth(c, width);
    }
    for (int c = grid.fixedColumns(); c < grid.columnCount; ++c)
        setColumnWidth(c, 12);

    // The panes show the same cells with the header spans and widths; each hides what
    // scrolls (the blocks lie in the slots, beneath the panes only when scrolled there).
    for (QTableView* pane : {fixedColumns_, fixedRows_, corner_}) {
        pane->clearSpans();
        for (int c = 0; c < grid.columnCount; ++c) {
            pane->setColumnWidth(c, columnWidth(c));
            // The row pane shows every column but only rows 0 and 1, the column pane every row but
            // only the fixed columns, and the corner only the cells in both.
            pane->setColumnHidden(c, pane != fixedRows_ && c >= grid.fixedColumns());
        }
        for (int r = 0; r < grid.rowCount; ++r)
            pane->setRowHidden(r, pane != fixedColumns_ && r >= kFixedRows);
        for (const GridSpan& sp : grid.headerSpans)
            if (sp.span > 1)
                pane->setSpan(sp.row, sp.column, 1, sp.span);
    }
    // Brought level with the table's scroll position at once, since the connections act only on
    // the next change.
    fixedColumns_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    fixedRows_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    layoutPanes();
}

bool VenueGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && index.row() < grid_.rowCount && index.column() < grid_.columnCount) {
            const GridCell& cell = grid_.at(index.row(), index.column());
            if (!cell.title.isEmpty()) {
                // Passing the cell's rect hides the balloon once the mouse leaves that cell, and
                // 32000 ms keeps it up meanwhile.
                QToolTip::showText(help->globalPos(), balloonHtml(cell), viewport(),
                                   visualRect(index), 32000);
                return true;
            }
        }
        // Cells without a title, such as the fixed ones and empty slots, hide any balloon shown.
        QToolTip::hideText();
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

} // namespace vadu::frontdesk
