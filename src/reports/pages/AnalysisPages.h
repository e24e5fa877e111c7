#pragma once

#include <QStringList>

namespace vadu::framework {
class DataGrid;
class DataSet;
class TBasePage_frm;
} // namespace vadu::framework

namespace vadu::reports {

class AnalysisBody;

// What the report pages share: the editing actions hidden, the grouping grid's columns and
// footers, and the detail grids of members and staff.
void hideEditingActions(framework::TBasePage_frm& page);
void setupGroupingGrid(framework::DataSet& grouping, AnalysisBody& body, const QStringList& columns,
                       const QStringList& labels);
// Shows only these fields of the dataset (also after each reopening), in this order in the
// grid, with these captions.
void showOnly(framework::DataSet& dataSet, framework::DataGrid* grid, const QStringList& names,
              const QStringList& labels);
// The grouping grid of the member and staff pages (code, name, sex, count) and the chart's
// title.
void setupDimensionGrouping(framework::DataSet& grouping, AnalysisBody& body, const QString& title);
void setupMemberDetail(framework::DataSet& detail, AnalysisBody& body);
void setupStaffDetail(framework::DataSet& detail, AnalysisBody& body);

} // namespace vadu::reports
