/*
 * Reruns the grouping query, fills the pie chart from it, and reloads the detail dataset for the
 * grouping's current row on each scroll. The attached_ flag keeps the scroll handler quiet while
 * run() reopens and positions the grouping, so the detail loads once per run.
 */
#include "reports/pages/GroupingPage.h"

#include "framework/dataset/DataSet.h"
#include "reports/chart/PieChart.h"
#include "reports/pages/AnalysisBody.h"

namespace vadu::reports {

using framework::DataSet;

GroupingDriver::GroupingDriver(DataSet* grouping, DataSet* detail, AnalysisBody* body,
                               QString labelField, DrillDown drillDown, BoundSql emptyDetail)
    : QObject(grouping), grouping_(grouping), detail_(detail), body_(body),
      labelField_(std::move(labelField)), drillDown_(std::move(drillDown)),
      emptyDetail_(std::move(emptyDetail)) {
    grouping_->on(DataSet::Event::AfterScroll, [this](DataSet&) {
        if (attached_)
            qryTJFXAfterScroll();
    });
}

void GroupingDriver::run(const BoundSql& grouping) {
    // Detached so that the scrolls caused by reopen, fetchAll and first do not each reload the
    // detail.
    attached_ = false;
    try {
        reopen(*grouping_, grouping);
        grouping_->fetchAll();
        grouping_->first();
    } catch (...) {
        attached_ = true;
        body_->chart->clear();
        reopen(*detail_, emptyDetail_);
        throw;
    }
    attached_ = true;
    body_->chart->setSlices(*grouping_, labelField_, QStringLiteral("RenShu"));
    qryTJFXAfterScroll();
}

void GroupingDriver::qryTJFXAfterScroll() {
    if (!grouping_->isActive() || !grouping_->hasCurrent())
        reopen(*detail_, emptyDetail_);
    else
        reopen(*detail_, drillDown_(*grouping_));
}

} // namespace vadu::reports
