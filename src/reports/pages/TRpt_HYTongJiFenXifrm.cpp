/*
 * Builds the member statistics page: qryTJFX counts members by the dimension chosen in RGQuery,
 * and MainData lists the members of the group selected in it, both shown in one AnalysisBody. Each
 * readQuery first stores its conditions in run_, then hands the grouping query to a GroupingDriver
 * built over qryTJFX and MainData. The driver's drill-down callback reads run_ when it is called,
 * so the member list follows the last run rather than the query panel as edited since. Showing the
 * page resets the panel to today and runs at once.
 */
#include "reports/pages/TRpt_HYTongJiFenXifrm.h"

#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/CodePick.h"
#include "members/pages/MemberQueryPanel.h"
#include "reports/analysis/AnalysisConditions.h"
#include "reports/chart/PieChart.h"
#include "reports/pages/AnalysisBody.h"
#include "reports/pages/AnalysisPages.h"
#include "reports/pages/DimensionChoice.h"
#include "reports/pages/GroupingPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace vadu::reports {

using framework::DataSet;

TRpt_HYTongJiFenXifrm::TRpt_HYTongJiFenXifrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("会员统计分析"), parent),
      qryTJFX(new DataSet(this, QStringLiteral("qryTJFX"))) {
    qryTJFX->setReportName(QStringLiteral("会员统计分析"));
    MainData->setReportName(QStringLiteral("会员资料"));
    MainData->setTag(1);

    analysis = new AnalysisBody(qryTJFX, MainData, pnlMain);
    mainLayout()->addWidget(analysis, 1);
    setupDimensionGrouping(*qryTJFX, *analysis, QStringLiteral("会员统计分析"));
    setupMemberDetail(*MainData, *analysis);

    auto* fields = new QVBoxLayout(queryFields());
    fields->setContentsMargins(0, 0, 0, 0);
    RGQuery = new DimensionChoice(dimensionCaptions(AnalysisView::Members), queryFields());
    fields->addWidget(RGQuery);
    queryPanel = new members::MemberQueryPanel(framework::pagePicker(this), queryFields());
    fields->addWidget(queryPanel);
    pnlGongYChaX->resize(1000, 640);

    driver_ = new GroupingDriver(
        qryTJFX, MainData, analysis, QStringLiteral("TJTypeName"),
        [this](const DataSet& g) {
            // Reads run_ at call time and adds the selected group's TJTypeCode and Sex, so the
            // detail list uses the last run's conditions.
            return drillDownQuery(run_, g.value(QStringLiteral("TJTypeCode")),
                                  g.value(QStringLiteral("Sex")));
        },
        emptyDetailQuery(AnalysisView::Members));
    connect(analysis, &AnalysisBody::detailDoubleClicked, this,
            [this] { DataGridDBTableView2DblClick(); });
}

void TRpt_HYTongJiFenXifrm::FormShow() {
    TBase_WorkFrm::FormShow();
    hideEditingActions(*this);
    // The panel is reset to today's date before the first run, so the opening result uses those
    // defaults.
    queryPanel->clear(Clock::today());
    runQuery();
}

void TRpt_HYTongJiFenXifrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!queryPanel->checkNumbers())
        return;
    // The number bounds are checked before the base readQuery, so a refused bound leaves the page
    // as it was.
    TBase_WorkFrm::readQuery(criteria);
    // run_ is filled before driver_->run, because the drill-down callback reads it for each group
    // selected afterwards.
    run_.view = AnalysisView::Members;
    run_.dimension = RGQuery->itemIndex();
    run_.sexSplit = RGQuery->isSex->isChecked();
    run_.where = memberConditions(queryPanel->filter());
    run_.today = Clock::today();
    qryTJFX->field(QStringLiteral("Sex")).setVisible(run_.sexSplit);
    driver_->run(groupingQuery(run_));
    qryTJFX->field(QStringLiteral("Sex")).setVisible(run_.sexSplit);
}

void TRpt_HYTongJiFenXifrm::qryTJFXAfterScroll() {
    driver_->qryTJFXAfterScroll();
}

void TRpt_HYTongJiFenXifrm::DataGridDBTableView2DblClick() {
    // With no current member row, an empty card code is passed.
    openMemberDetail(this, MainData->hasCurrent() ? MainData->text(QStringLiteral("CardCode"))
                                                  : QString());
}

} // namespace vadu::reports
