#pragma once

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

// Captions of the eight price columns: "星期天" (Price1) ... "星期六" (Price7), "节假日" (Price8),
// each a money column for what is typed into it. What an empty price means is the table's:
// a charging rule charges every day, so its prices are required (an emptied one is refused,
// never read as 0); a special price left empty is no special price.
enum class EmptyDayPrice { Refused, NoPrice };
void labelDayPrices(framework::DataSet* dataSet, EmptyDayPrice empty);

} // namespace vadu::stock
