/*
 * Captions the eight day-price columns Price1…Price8 of a dataset and gives each a money number
 * rule named after its day. The rule is wrapped in requiredRule when `empty` is Refused. Index i
 * maps to Price(i+1): i = 0 is Price1 "星期天", and i = 7 is Price8 "节假日".
 */
#include "stock/widgets/DayPriceLabels.h"

#include "framework/dataset/DataSet.h"

#include <QStringList>

namespace vadu::stock {

void labelDayPrices(framework::DataSet* dataSet, EmptyDayPrice empty) {
    const QStringList days{QStringLiteral("星期天"), QStringLiteral("星期一"),
                           QStringLiteral("星期二"), QStringLiteral("星期三"),
                           QStringLiteral("星期四"), QStringLiteral("星期五"),
                           QStringLiteral("星期六"), QStringLiteral("节假日")};
    // Typed prices are money (the charging rules take a price of any sign, as before).
    for (int i = 0; i < days.size(); ++i)
        dataSet->field(QStringLiteral("Price%1").arg(i + 1))
            .setDisplayLabel(days.at(i))
            .setNumberRule(empty == EmptyDayPrice::Refused
                               ? framework::requiredRule(framework::moneyRule(days.at(i)))
                               : framework::moneyRule(days.at(i)));
}

} // namespace vadu::stock
