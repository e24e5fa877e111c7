#pragma once

#include "frontdesk/venues/VenueGrid.h"

#include <QTableWidget>

namespace vadu::frontdesk {

// The balloon title of a cell: cut to its first 97 characters and "..." when longer than 100.
QString balloonTitle(const QString& title);
// The balloon of a cell as rich text (title, hint lines); bookings (",RE") white on blue.
QString balloonHtml(const GridCell& cell);

// "场地预订状况图" (and the trainers' board) on a table: two fixed header rows, the grid's fixed
// columns, merged blocks in their colours with their labels, and a balloon over every cell
// that has a title. The fixed rows and columns stay in place while the slots scroll beneath
// them (views of the same model laid over the table's edges).
class VenueGridView : public QTableWidget {
    Q_OBJECT

public:
    explicit VenueGridView(QWidget* parent = nullptr);

    void showGrid(const VenueGrid& grid);
    const VenueGrid& grid() const { return grid_; }

    // The views that keep the fixed columns, the fixed rows and their corner in place.
    QTableView* fixedColumns() const { return fixedColumns_; }
    QTableView* fixedRows() const { return fixedRows_; }

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    QTableView* makePane();
    void layoutPanes();

    VenueGrid grid_;
    QTableView* fixedColumns_ = nullptr;
    QTableView* fixedRows_ = nullptr;
    QTableView* corner_ = nullptr;
};

} // namespace vadu::frontdesk
