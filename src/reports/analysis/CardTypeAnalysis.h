#pragma once

#include "reports/analysis/WhereText.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace vadu::reports {

// 卡类型分类分析: the card types compared by cards registered, recharges or spending.
// The measure choice has six items; item div 2 is the measure, an odd item charts the count
// and an even item the amount.
enum class CardMeasure { Cards, Recharges, Spending };
CardMeasure measureOf(int item);
bool chartsNumber(int item);
// Captions of the Number and Money columns for the item's measure.
QString numberCaption(int item);
QString moneyCaption(int item);

struct CardTypeRun {
    int item = 0;
    QDate from, to;
    int memberKind = 0; // 0 every kind, 1 stored value, 2 count-based, 3 period
    QString cardType;   // trimmed; empty: every card type
};

// The conditions of a run (member kind and card type of the counted table `a`).
WhereText cardTypeConditions(const CardTypeRun& run);
// Rows CardTypeCode, CardTypeName, Number, Money, ordered by card type.
BoundSql cardTypeGroupingQuery(const CardTypeRun& run, const WhereText& where);
// The cards or ledger rows of one card type: CardCode, MemberName, Money. `dates` are the
// pickers' dates at the time of the drill-down.
BoundSql cardTypeDrillDownQuery(const CardTypeRun& run, const WhereText& where,
                                const QString& cardTypeCode);
BoundSql cardTypeEmptyDetailQuery();

// One row of a run with its calculated fields.
struct CardTypeRow {
    QString cardTypeCode;
    QString cardTypeName;
    double number = 0;
    double money = 0;
    std::optional<double> avg;
    std::optional<double> rate;
};
struct CardTypeResult {
    std::vector<CardTypeRow> rows;
    // The sum of the charted column over every row, the divisor of the rates.
    double chartTotal = 0;
};
// Runs the grouping and calculates avg and rate of every row.
CardTypeResult runCardTypeAnalysis(const CardTypeRun& run, const WhereText& where);

// Money / Number rounded; none when Number is not above 0.
std::optional<double> averageOf(double money, double number);
// The charted value's whole per cent of the total; none when the total is not above 0.
std::optional<double> rateOf(double value, double chartTotal);

} // namespace vadu::reports
