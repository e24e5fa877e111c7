#pragma once

#include "reports/procedures/ReportTable.h"

#include <QDate>
#include <QString>

namespace vadu::reports {

// The report procedures of the business income and shift hand-over pages. Each reads its rows
// in one read snapshot (ReadSnapshot) with every value bound, never writes, and throws
// db::DbError when the database fails. Dates are whole calendar days; a checkout counts on the
// day of its checkout time. Codes are trimmed; an empty code sets no condition. A begin date
// after the end date gives no rows.

// 营业收入报表: per item (OrderID, ItemCode, ItemName, ItemMoney), the amount of the counted
// lines not given free, narrowed to the checkout shift and user when given; ordered by the
// item's OrderID and code.
ReportTable pro_YYRiShouRu(const QDate& begin, const QDate& end, const QString& shiftCode,
                           const QString& userId);

// 营业汇总报表: per checkout day (CheckDate), the sums of the checkout heads (Field10 to
// Field100) and of their payment rows by type (Field110 cash, 120 bank card, 130 credit card,
// 140 member card, 150 on account, 160 every other type, 170 all).
ReportTable pro_YYShouRuHz(const QDate& begin, const QDate& end);

// What the day columns of 项目销售对比 hold.
enum class DayMeasure { Quantity = 0, Amount = 1, NetAmount = 2 };

// 营业对比分析: per item (OrderID, ItemCode, ItemName) the net amount of each day, in
// ItemMoney1 (the begin date) .. ItemMoneyN; 0 on days without sales.
ReportTable pro_YYDuiBiFx(const QDate& begin, const QDate& end);
// 项目销售对比: as above with the measure the page chooses ('0' quantity, '1' quantity ×
// price, '2' net amount). An unknown measure counts as the quantity.
ReportTable pro_XMXSDuiBiFx(const QDate& begin, const QDate& end, const QString& measure);

// 财务试算平衡: debit entries (ID, ItemCode, ItemName, ItemMoney): one per payment type, then
// deposits set off, gifts, item discounts, total discounts and rounding; credit entries
// (DF_ID, DF_ItemCode, DF_ItemName, DF_ItemMoney): one per item type (quantity × price), then
// the service charge. Side by side; the shorter side is padded with nulls.
ReportTable Pro_CWSSPH(const QDate& begin, const QDate& end);

// 营业决策分析: per item, the net amount of the day, the month to date and the year to date
// (ItemMoney, MonthItemMoney, YearItemMoney), the same periods a year earlier (LastItemMoney,
// LastMonthItemMoney, LastYearItemMoney; 29 February compares with 28 February) and the
// year's growth as "0.00%" (empty when last year's amount is not above 0).
ReportTable pro_YYJCFX(const QDate& date);

// 收银交班报表: one row (CheckDate, Field10 .. Field150) for the day, narrowed to the shift
// and user when given; see the implementation for each field.
ReportTable pro_SYJB(const QDate& date, const QString& shiftCode, const QString& userId);

// The day `date` a year earlier (29 February gives 28 February).
QDate sameDayYearBefore(const QDate& date);
// "12.50%" for a growth of 0.125; empty when `last` is not above 0.
QString growthRate(double current, double last);

} // namespace vadu::reports
