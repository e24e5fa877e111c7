#pragma once

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

// Captions of the eight price columns: "星期天" (Price1) ... "星期六" (Price7), "节假日" (Price8),
// each a money column for what is typed into it.
void labelDayPrices(framework::DataSet* dataSet);

} // namespace vadu::stock
