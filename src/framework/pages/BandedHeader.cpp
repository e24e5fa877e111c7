/*
 * Builds the upper header row as a ColumnStrip beside the grid, turning each band into a centred
 * cell over its fields.
 */
#include "framework/pages/BandedHeader.h"

#include <QTableView>

namespace vadu::framework {

BandedHeader::BandedHeader(QTableView* grid, const std::vector<Band>& bands)
    : ColumnStrip(grid, grid->parentWidget()) {
    setObjectName(QStringLiteral("BandedHeader"));
    placeBesideGrid(this, true);
    setBands(bands);
}

void BandedHeader::setBands(const std::vector<Band>& bands) {
    std::vector<Cell> cells;
    for (const Band& b : bands)
        cells.push_back({b.fields, b.caption, Qt::AlignCenter});
    setCells(std::move(cells));
}

} // namespace vadu::framework
