#pragma once

#include "reports/analysis/WhereText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::reports {

// The people an analysis page counts.
enum class AnalysisView { Members, Staff };

// One item of the dimension choice: the group code column and how the group's name is
// found from the code (a lookup table joined on its key, or a CASE over the code), and how
// the drill-down finds the people of a group.
struct Dimension {
    QString caption;
    QString codeColumn;
    QString lookupTable; // empty: `name` is an expression over the code, "%1" standing for it
    QString lookupKey;
    QString name;
    // Members of every group have this column (member and card type): compared directly.
    // Otherwise the drill-down compares COALESCE(column, '') so a NULL and an empty group
    // list alike.
    bool direct = false;
    bool age = false;
    // The code column is never NULL, leads an index of the base table and holds a handful of
    // codes (the member kind). Without conditions and sex split, each code's people are then
    // counted as one range of that index, the codes found by stepping through the index from
    // one to the next, instead of grouping every row of the table.
    bool fewIndexedCodes = false;
};

// The ten dimensions of a view, in the order of the page's choice.
const std::vector<Dimension>& dimensions(AnalysisView view);
QString viewName(AnalysisView view);
// The table under the view, which the grouping counts (every filter column is one of its
// own; the names are joined to the groups afterwards).
QString baseTable(AnalysisView view);
// The captions of the dimension choice.
QStringList dimensionCaptions(AnalysisView view);

// The age in whole calendar years on `today`, as text: the year of `today` minus the year of
// Birthday (NULL without a birthday).
QString ageExpression(const QDate& today);

// One run of the grouping: the view, the chosen dimension, the sex split and the conditions
// of the run. The page keeps it until the next 确定.
struct GroupingRun {
    AnalysisView view = AnalysisView::Members;
    int dimension = 0;
    bool sexSplit = false;
    WhereText where;
    QDate today;
};

// Rows TJTypeCode, TJTypeName, Sex, RenShu ("All" without the sex split), ordered by code
// and name (as text: the age group 10 before 9). The people are counted on the view's base
// table by code (and sex name) and the names are looked up for the groups only, which gives
// the same groups as grouping the view by code and name (each code has one name).
BoundSql groupingQuery(const GroupingRun& run);
// The people of one group: every column of the view under the run's conditions, with the
// group's code (NULL counts as '') and, with the sex split, its sex name. No group: the empty
// list.
BoundSql drillDownQuery(const GroupingRun& run, const QVariant& code, const QVariant& sex);
BoundSql emptyDetailQuery(AnalysisView view);

// The resignation page: staff who left, by dismissal type (diCode, diName, RenShu).
BoundSql resignationGroupingQuery(const WhereText& where);
BoundSql resignationDrillDownQuery(const WhereText& where, const QVariant& diCode);

} // namespace vadu::reports
