#pragma once

#include <QString>

#include <optional>

namespace vadu::orderdesk {

// The hand actions on a checkout line (修改单价, 项目打折).

// Whether 修改单价 is enabled on a line: price-editable item, line not given free.
bool canEditLinePrice(bool itemIsEditPrice, bool lineIsGive);
// Whether 项目打折 is enabled on a line: discountable item, price still the list price (to
// the cent), line not given free.
bool canEditLineDiscount(bool itemIsDiscount, double price, double itemPrice, bool lineIsGive);

// The number answered on the keypad: nothing for an empty answer, "n" (cancelled) or a text
// that is not a number.
std::optional<double> keypadNumber(const QString& answer);

// "项目单价不能小于0!" for a negative price, else empty.
QString handPriceRefusal(double price);
// "折扣率不能小于0或大于1!" for a rate outside 0 to 1, else empty.
QString handDiscountRefusal(double rate);

// The line's editPriceMemo after a hand price: "修改单价：[old]->[new]".
QString editPriceMemo(double oldPrice, double newPrice);
// The operation-log memos: "单号[v]项目编码[i]修改单价[old]->new" and
// "单号[v]项目编码[i]修改折扣率[old]->new" (numbers in their shortest form).
QString handPriceLogMemo(const QString& vouCode, const QString& itemCode, double oldPrice,
                         double newPrice);
QString handDiscountLogMemo(const QString& vouCode, const QString& itemCode, double oldRate,
                            double newRate);

} // namespace vadu::orderdesk
