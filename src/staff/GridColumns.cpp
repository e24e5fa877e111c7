#include "staff/GridColumns.h"

#include "framework/dataset/DataGrid.h"

#include <QHeaderView>

namespace vadu::staff {

void showGridColumns(framework::DataGrid* grid, const QStringList& fields) {
    grid->dataSet()->showOnlyFields(fields);
    QHeaderView* header = grid->horizontalHeader();
    int position = 0;
    for (const QString& field : fields) {
        const int logical = grid->dataModel()->columnOfField(field);
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), position++);
    }
}

} // namespace vadu::staff
