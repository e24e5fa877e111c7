#pragma once

#include "reports/analysis/AnalysisDimensions.h"

#include <QObject>
#include <functional>

namespace vadu::framework {
class DataSet;
}

namespace vadu::reports {

class AnalysisBody;

// The run and drill-down mechanics shared by the three analysis pages: the grouping query
// `qryTJFX` is reopened for a run with its after-scroll drill-down detached, the chart follows
// it, and the detail list `MainData` is reloaded for the group of each move, always with the
// conditions of the last run.
class GroupingDriver : public QObject {
    Q_OBJECT

public:
    using Query = std::function<BoundSql()>;
    using DrillDown = std::function<BoundSql(const framework::DataSet& grouping)>;

    GroupingDriver(framework::DataSet* grouping, framework::DataSet* detail, AnalysisBody* body,
                   QString labelField, DrillDown drillDown, BoundSql emptyDetail);

    // Runs a new grouping and drills down once into its first group.
    void run(const BoundSql& grouping);
    // Loads the detail list of the grouping's current row (the empty list without rows).
    void qryTJFXAfterScroll();

private:
    framework::DataSet* grouping_;
    framework::DataSet* detail_;
    AnalysisBody* body_;
    QString labelField_;
    DrillDown drillDown_;
    BoundSql emptyDetail_;
    bool attached_ = true;
};

} // namespace vadu::reports
