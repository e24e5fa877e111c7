#pragma once

#include "reports/analysis/AnalysisDimensions.h"
#include "staff/documents/TBase_HRWorkFrm.h"

namespace vadu::staff {
class StaffQueryPanel;
}

namespace vadu::reports {

class AnalysisBody;
class DimensionChoice;
class GroupingDriver;

// 人事统计分析: staff counted by one of ten dimensions (optionally split by sex) within the
// department selected in the tree (the company: every department; a department: that one
// only, not those below it), shown as a grid and a pie chart with the staff of the selected
// group below. By default it counts staff still employed who are not blacklisted.
class TRpt_HRTongJiFenXifrm : public staff::TBase_HRWorkFrm {
    Q_OBJECT

public:
    explicit TRpt_HRTongJiFenXifrm(QWidget* parent = nullptr);

    framework::DataSet* qryTJFX;
    staff::StaffQueryPanel* queryPanel;
    DimensionChoice* RGQuery;
    AnalysisBody* analysis;
    const GroupingRun& lastRun() const { return run_; }

    void readQuery(const TakenCriteria& criteria) override;
    void qryTJFXAfterScroll();

protected:
    void FormShow() override;
    void tvChange() override;

private:
    GroupingDriver* driver_;
    GroupingRun run_;
};

// 员工离职分析: staff who have left, counted by dismissal type, with the same tree, filter
// panel (without the two status lists), chart and drill-down.
class TRpt_HRLZYYFXfrm : public staff::TBase_HRWorkFrm {
    Q_OBJECT

public:
    explicit TRpt_HRLZYYFXfrm(QWidget* parent = nullptr);

    framework::DataSet* qryTJFX;
    staff::StaffQueryPanel* queryPanel;
    AnalysisBody* analysis;
    const WhereText& lastConditions() const { return where_; }

    void readQuery(const TakenCriteria& criteria) override;
    void qryTJFXAfterScroll();

protected:
    void FormShow() override;
    void tvChange() override;

private:
    GroupingDriver* driver_;
    WhereText where_;
};

} // namespace vadu::reports
