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
// that has a title.
class VenueGridView : public QTableWidget {
    Q_OBJECT

public:
    explicit VenueGridView(QWidget* parent = nullptr);

    void showGrid(const VenueGrid& grid);
    const VenueGrid& grid() const { return grid_; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    VenueGrid grid_;
};

} // namespace vadu::frontdesk
