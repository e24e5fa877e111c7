#pragma once

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

// Captions of the eight price columns: "星期天" (Price1) ... "星期六" (Price7), "节假日" (Price8).
void labelDayPrices(framework::DataSet* dataSet);

} // namespace vadu::stock
