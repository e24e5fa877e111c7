#include "frontdesk/venues/VenueGridView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>

namespace vadu::frontdesk {

QString balloonTitle(const QString& title) {
    return title.size() > 100 ? title.left(97) + QStringLiteral("...") : title;
}

QString balloonHtml(const GridCell& cell) {
    const bool booking = cell.code.contains(QLatin1String("RE"));
    QString lines = cell.hint.toHtmlEscaped();
    lines.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    const QString colours =
        booking ? QStringLiteral(" bgcolor=\"#0000ff\" style=\"color:#ffffff\"") : QString();
    const QString icon = booking ? QStringLiteral("⚠ ") : QStringLiteral("ℹ ");
    return QStringLiteral("<table width=\"300\"%1><tr><td><b>%2%3</b><br>%4</td></tr></table>")
        .arg(colours, icon, balloonTitle(cell.title).toHtmlEscaped(), lines);
}

VenueGridView::VenueGridView(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("StrGrid"));
    horizontalHeader()->setVisible(false);
    horizontalHeader()->setMinimumSectionSize(12);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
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
            auto* item = new QTableWidgetItem(cell.text.isEmpty() ? cell.label : cell.text);
            if (r < 2 || c < grid.fixedColumns())
                item->setBackground(fixed);
            const QColor colour =
                r >= 2 && c >= grid.fixedColumns() ? grid.colourAt(r, c) : QColor();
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
        for (int r = 1; r < grid.rowCount; ++r)
            width = std::max(width, metrics.horizontalAdvance(grid.at(r, c).text) + 8);
        setColumnWidth(c, width);
    }
    for (int c = grid.fixedColumns(); c < grid.columnCount; ++c)
        setColumnWidth(c, 12);
}

bool VenueGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && index.row() < grid_.rowCount && index.column() < grid_.columnCount) {
            const GridCell& cell = grid_.at(index.row(), index.column());
            if (!cell.title.isEmpty()) {
                QToolTip::showText(help->globalPos(), balloonHtml(cell), viewport(),
                                   visualRect(index), 32000);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

} // namespace vadu::frontdesk
