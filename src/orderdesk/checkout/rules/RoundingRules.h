#pragma once

#include <QString>
#include <QStringList>

namespace vadu::orderdesk {

// The rounding rules of the checkout (抹零规则), by index 0 to 7:
//   0 "不抹零", 1 "抹去小于10元的零头", 2 "抹去小于5元的零头", 3 "抹去小于1元的零头",
//   4 "四舍五入到元", 5 "向后取整到元", 6 "四舍五入到角", 7 "向后取整到角".
QStringList roundingRuleNames();

// The rule index of a setting text (Sys_iniSet 100160) or of a list choice: a whole number
// from 0 to 7; anything else (empty, not a number, out of range) is 0.
int roundingRuleIndex(const QString& text);
int roundingRuleIndex(int index);

// The amount `a` (never negative) rounded by rule `rule` (an index outside 0 to 7 counts as
// 0). The amount is snapped to 1e-6 first, so 179.99999999999997 rounds as 180:
//   1: whole tens, cut; 2: the part below ten cut only when it is under 5 (123.50 → 120,
//   127.50 stays); 3: whole yuan, cut; 4: to the nearest yuan (125.50 → 126, 125.49 → 125);
//   5: up to the next yuan (12.30 → 13); 6: to the nearest tenth (12.35 → 12.40, 12.34 →
//   12.30); 7: up to the next tenth once the part below the tenth reaches a cent (12.31 →
//   12.40; 12.30 and 12.305 stay). The result is not rounded to cents here.
double applyRoundingRule(double a, int rule);

} // namespace vadu::orderdesk
