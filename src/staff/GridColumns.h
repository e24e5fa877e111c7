#pragma once

#include <QStringList>

namespace vadu::framework {
class DataGrid;
}

namespace vadu::staff {

// Shows only these fields of the grid's dataset, in this order.
void showGridColumns(framework::DataGrid* grid, const QStringList& fields);

} // namespace vadu::staff
