#pragma once

#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/Refusal.h"

#include <QString>

namespace vadu::orderdesk {

// The hand actions on a checkout line (修改单价, 项目打折).

// Whether 修改单价 is enabled on a line: price-editable item, line not given free.
bool canEditLinePrice(bool itemIsEditPrice, bool lineIsGive);
// Whether 项目打折 is enabled on a line: discountable item, price still the list price (to
// the cent), line not given free.
bool canEditLineDiscount(bool itemIsDiscount, double price, double itemPrice, bool lineIsGive);

// The number answered on the keypad, read by the one parse of typed numbers under `rule`:
// Empty for an empty answer or "n" (cancelled), refused with the parse's message.
framework::TypedNumber keypadNumber(const QString& answer, const framework::NumberRule& rule);

// "项目单价不能小于0!" for a negative price, the range refusal for a price that is not finite
// or too large, else nothing.
framework::Check handPriceRefusal(double price);
// "折扣率不能小于0或大于1!" for a rate outside 0 to 1 (or not a number), else nothing.
framework::Check handDiscountRefusal(double rate);

// The line's editPriceMemo after a hand price: "修改单价：[old]->[new]".
QString editPriceMemo(double oldPrice, double newPrice);
// The operation-log memos: "单号[v]项目编码[i]修改单价[old]->new" and
// "单号[v]项目编码[i]修改折扣率[old]->new" (numbers in their shortest form).
QString handPriceLogMemo(const QString& vouCode, const QString& itemCode, double oldPrice,
                         double newPrice);
QString handDiscountLogMemo(const QString& vouCode, const QString& itemCode, double oldRate,
                            double newRate);

} // namespace vadu::orderdesk
