/*
 * Forwards the field list to the grid's dataset; the grid must be non-null.
 */
#include "staff/GridColumns.h"

#include "framework/dataset/DataGrid.h"

namespace vadu::staff {

void showGridColumns(framework::DataGrid* grid, const QStringList& fields) {
    grid->dataSet()->showOnlyFields(fields);
}

} // namespace vadu::staff
