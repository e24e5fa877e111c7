#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "reports/analysis/AnalysisDimensions.h"

namespace vadu::members {
class MemberQueryPanel;
}

namespace vadu::reports {

class AnalysisBody;
class DimensionChoice;
class GroupingDriver;

// 会员统计分析: members counted by one of ten dimensions (optionally split by sex), shown as
// a grid and a pie chart, with the members of the selected group listed below. A
// double-click on the list opens the member detail of the row's card.
class TRpt_HYTongJiFenXifrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TRpt_HYTongJiFenXifrm(QWidget* parent = nullptr);

    framework::DataSet* qryTJFX;
    members::MemberQueryPanel* queryPanel;
    DimensionChoice* RGQuery;
    AnalysisBody* analysis;
    // The conditions and choices of the last run.
    const GroupingRun& lastRun() const { return run_; }

    void readQuery(const TakenCriteria& criteria) override;
    void qryTJFXAfterScroll();
    void DataGridDBTableView2DblClick();

protected:
    void FormShow() override;

private:
    GroupingDriver* driver_;
    GroupingRun run_;
};

} // namespace vadu::reports
