/*
 * Two staff analysis pages built the same way: an AnalysisBody over a grouping dataset, qryTJFX,
 * and a detail dataset, MainData, with a StaffQueryPanel in the query fields. A GroupingDriver
 * runs the grouping query and reopens MainData with the drill-down of the current group, or with
 * the empty staff detail query. Each readQuery checks the panel's number bounds, builds a
 * StaffListFilter whose department comes from the tree, derives the conditions and hands the query
 * to the driver. tvChange reruns the query and reports database errors itself. One page groups by
 * a chosen dimension, optionally split by sex; the other groups leavers by dismissal category.
 */
#include "reports/pages/TRpt_HRTongJiFenXifrm.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/CodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "reports/analysis/AnalysisConditions.h"
#include "reports/chart/PieChart.h"
#include "reports/pages/AnalysisBody.h"
#include "reports/pages/AnalysisPages.h"
#include "reports/pages/DimensionChoice.h"
#include "reports/pages/GroupingPage.h"
#include "staff/personnel/StaffQueryPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vadu::reports {

using framework::DataSet;

namespace {

// The panel gets the page's picker, so its pick buttons open through this page.
staff::StaffQueryPanel* makeStaffPanel(TBase_frm* page, QWidget* parent) {
    return new staff::StaffQueryPanel(parent, framework::pagePicker(page));
}

// The query panel's fields: optional dimension choice above the staff criteria.
QWidget* staffFieldsBox(QWidget* queryFields, QWidget* above) {
    auto* fields = new QVBoxLayout(queryFields);
    fields->setContentsMargins(0, 0, 0, 0);
    if (above)
        fields->addWidget(above);
    // The returned box is empty and sits below the dimension choice; it becomes the parent of the
    // staff panel.
    auto* box = new QWidget(queryFields);
    fields->addWidget(box);
    return box;
}

// A run started by the department tree shows its error itself: nothing else would.
template <typename Run> void runFromTree(Run run) {
    try {
        run();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

} // namespace

TRpt_HRTongJiFenXifrm::TRpt_HRTongJiFenXifrm(QWidget* parent)
    : TBase_HRWorkFrm(QStringLiteral("人事统计分析"), parent),
      qryTJFX(new DataSet(this, QStringLiteral("qryTJFX"))) {
    qryTJFX->setReportName(QStringLiteral("人事统计分析"));
    MainData->setReportName(QStringLiteral("员工资料"));
    MainData->setTag(1);

    analysis = new AnalysisBody(qryTJFX, MainData, body());
    bodyLayout()->addWidget(analysis, 1);
    setupDimensionGrouping(*qryTJFX, *analysis, QStringLiteral("人事统计分析"));
    setupStaffDetail(*MainData, *analysis);

    // The dimension choice comes above the staff criteria; its index and its isSex box feed run_.
    RGQuery = new DimensionChoice(dimensionCaptions(AnalysisView::Staff), queryFields());
    queryPanel = makeStaffPanel(this, staffFieldsBox(queryFields(), RGQuery));
    pnlGongYChaX->resize(1000, 620);

    // Groups are labelled by TJTypeName. The drill-down combines the conditions of the last run
    // with the group's TJTypeCode and Sex.
    driver_ = new GroupingDriver(
        qryTJFX, MainData, analysis, QStringLiteral("TJTypeName"),
        [this](const DataSet& g) {
            return drillDownQuery(run_, g.value(QStringLiteral("TJTypeCode")),
                                  g.value(QStringLiteral("Sex")));
        },
        emptyDetailQuery(AnalysisView::Staff));
}

void TRpt_HRTongJiFenXifrm::FormShow() {
    TBase_HRWorkFrm::FormShow();
    hideEditingActions(*this);
    queryPanel->resetDates(Clock::today());
    runQuery();
}

void TRpt_HRTongJiFenXifrm::tvChange() {
    runFromTree([this] { runQuery(); });
}

void TRpt_HRTongJiFenXifrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!queryPanel->checkNumbers())
        return;
    TBase_HRWorkFrm::readQuery(criteria);
    staff::StaffListFilter filter = queryPanel->filter();
    // The department is the one selected in the tree, whatever the panel's filter held.
    filter.department = selectedDepartment();
    run_.view = AnalysisView::Staff;
    run_.dimension = RGQuery->itemIndex();
    run_.sexSplit = RGQuery->isSex->isChecked();
    run_.where = staffConditions(filter);
    run_.today = Clock::today();
    // The Sex column's visibility follows run_.sexSplit both before and after the driver runs, so
    // it matches this run whatever the run does to the field.
    qryTJFX->field(QStringLiteral("Sex")).setVisible(run_.sexSplit);
    driver_->run(groupingQuery(run_));
    qryTJFX->field(QStringLiteral("Sex")).setVisible(run_.sexSplit);
}

void TRpt_HRTongJiFenXifrm::qryTJFXAfterScroll() {
    driver_->qryTJFXAfterScroll();
}

TRpt_HRLZYYFXfrm::TRpt_HRLZYYFXfrm(QWidget* parent)
    : TBase_HRWorkFrm(QStringLiteral("员工离职分析"), parent),
      qryTJFX(new DataSet(this, QStringLiteral("qryTJFX"))) {
    qryTJFX->setReportName(QStringLiteral("离职原因分析"));
    MainData->setReportName(QStringLiteral("员工资料"));
    MainData->setTag(1);

    analysis = new AnalysisBody(qryTJFX, MainData, body());
    bodyLayout()->addWidget(analysis, 1);
    analysis->chart->setTitle(QStringLiteral("离职原因分析"));
    setupGroupingGrid(
        *qryTJFX, *analysis,
        {QStringLiteral("diCode"), QStringLiteral("diName"), QStringLiteral("RenShu")},
        {QStringLiteral("离职类别编码"), QStringLiteral("离职类别名称"), QStringLiteral("人数")});
    setupStaffDetail(*MainData, *analysis);

    queryPanel = makeStaffPanel(this, staffFieldsBox(queryFields(), nullptr));
    // Only staff who have left are counted: the two status lists have no meaning here.
    for (const QString& list : {QStringLiteral("是否在职"), QStringLiteral("是否黑名单")}) {
        QComboBox* box = queryPanel->list(list);
        box->hide();
        for (QLabel* label : box->parentWidget()->findChildren<QLabel*>()) {
            if (label->text() == list)
                label->hide();
        }
    }
    pnlGongYChaX->resize(1000, 580);

    driver_ = new GroupingDriver(
        qryTJFX, MainData, analysis, QStringLiteral("diName"),
        [this](const DataSet& g) {
            // A resignation group's staff are found by the conditions of the last run and the
            // group's diCode.
            return resignationDrillDownQuery(where_, g.value(QStringLiteral("diCode")));
        },
        emptyDetailQuery(AnalysisView::Staff));
}

void TRpt_HRLZYYFXfrm::FormShow() {
    TBase_HRWorkFrm::FormShow();
    hideEditingActions(*this);
    queryPanel->resetDates(Clock::today());
    runQuery();
}

void TRpt_HRLZYYFXfrm::tvChange() {
    runFromTree([this] { runQuery(); });
}

void TRpt_HRLZYYFXfrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!queryPanel->checkNumbers())
        return;
    TBase_HRWorkFrm::readQuery(criteria);
    staff::StaffListFilter filter = queryPanel->filter();
    filter.department = selectedDepartment();
    // where_ is kept for the drill-down of later scrolls and for lastConditions().
    where_ = resignationConditions(filter);
    driver_->run(resignationGroupingQuery(where_));
}

void TRpt_HRLZYYFXfrm::qryTJFXAfterScroll() {
    driver_->qryTJFXAfterScroll();
}

} // namespace vadu::reports
