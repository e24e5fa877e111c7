#pragma once

#include <QString>

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

// Makes `field` of `ds` editable only while a new row is being entered: a saved code stays,
// because other rows (details, stock, prices, bill lines) are kept under it.
void keepSavedKey(framework::DataSet& ds, const QString& field);

} // namespace vadu::stock
