#pragma once

#include "reports/analysis/WhereText.h"

#include <QWidget>
#include <functional>

class QAbstractItemView;

class QLabel;
class QVBoxLayout;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::reports {

class PieChart;

// The body of an analysis page: a band across the top with the grouping grid (filling it)
// and the 442-pixel pie chart on its right, the detail grid below, each grid with its footer.
class AnalysisBody : public QWidget {
    Q_OBJECT

public:
    AnalysisBody(framework::DataSet* grouping, framework::DataSet* detail, QWidget* parent);

    framework::DataGrid* groupGrid;
    PieChart* chart;
    framework::DataGrid* detailGrid;
    QVBoxLayout* groupFooter;
    QVBoxLayout* detailFooter;

signals:
    // A double-click anywhere on the detail grid, an empty one included.
    void detailDoubleClicked();
};

// Calls `handler` on a double-click anywhere on the grid's rows area, also when it is empty
// (the grid's current row is the one clicked, if any).
void onGridDoubleClick(QAbstractItemView* grid, std::function<void()> handler);

// Closes a dataset, gives it the statement and its values and opens it again.
void reopen(framework::DataSet& dataSet, const BoundSql& query);

// Opens the member detail dialog for a card number, modally, with `owner` as owner. The
// dialog comes from the members library through the screen catalogue; while it is not
// registered nothing opens.
void openMemberDetail(QWidget* owner, const QString& cardCode);

} // namespace vadu::reports
