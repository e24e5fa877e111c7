/*
 * Builds the card type analysis page: a grouping dataset, qryTJFX, filled in memory from
 * runCardTypeAnalysis, a pie chart over it, and a detail dataset, MainData, reopened with the
 * drill-down of whichever grouping row is current. The constructor lays out the query fields (a
 * date range, a card type code with a picker, a member kind row and a measure row) and wires the
 * picker, the scroll event and the detail double-click. readQuery captures the controls into run_
 * and where_, refills qryTJFX row by row, charts it, then loads the detail itself. attached_ keeps
 * the AfterScroll handler quiet while rows are appended.
 */
#include "reports/pages/TRpt_CardTypeFLFXfrm.h"

#include "framework/Clock.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/GridFooter.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "reports/chart/PieChart.h"
#include "reports/pages/AnalysisBody.h"
#include "reports/pages/AnalysisPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace vadu::reports {

using framework::DataSet;

namespace {

// One row of radio buttons in a group box spanning four grid columns. Each button's id is its item
// index, and the first is checked, so checkedId() starts at 0 rather than -1; items needs at least
// one entry, since button(0) is used.
QButtonGroup* radioRow(QWidget* parent, QGridLayout* grid, int row, const QString& name,
                       const QStringList& items) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    group->button(0)->setChecked(true);
    grid->addWidget(box, row, 0, 1, 4);
    return group;
}

// The column set of qryTJFX, shared by the constructor and by readQuery, which defines it again
// before each refill and after a failed run.
const QStringList& groupingFields() {
    static const QStringList fields = {
        QStringLiteral("CardTypeCode"), QStringLiteral("CardTypeName"), QStringLiteral("Number"),
        QStringLiteral("Money"),        QStringLiteral("avg"),          QStringLiteral("rate")};
    return fields;
}

// An absent average or share becomes a null QVariant that still carries the Double type, not a
// zero and not an untyped invalid QVariant.
QVariant optionalValue(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

TRpt_CardTypeFLFXfrm::TRpt_CardTypeFLFXfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("卡类型分类分析"), parent),
      qryTJFX(new DataSet(this, QStringLiteral("qryTJFX"))) {
    qryTJFX->setReportName(QStringLiteral("卡类型分类分析"));
    MainData->setReportName(QStringLiteral("会员资料"));
    MainData->setTag(1);

    // The body takes both datasets; its chart, groupGrid, detailGrid and detailFooter are
    // configured below.
    analysis = new AnalysisBody(qryTJFX, MainData, pnlMain);
    mainLayout()->addWidget(analysis, 1);
    analysis->chart->setTitle(QStringLiteral("卡类型分类比率图"));
    qryTJFX->defineFields(groupingFields());
    qryTJFX->setTag(1);
    qryTJFX->setDisplayLabels({{"CardTypeCode", "卡类型编码"},
                               {"CardTypeName", "卡类型名称"},
                               {"Number", "数量"},
                               {"Money", "金额"},
                               {"avg", "平均值"},
                               {"rate", "所占比率"}});
    qryTJFX->field(QStringLiteral("Money")).setKind(db::ColumnKind::Money);
    // The average and the share are whole numbers: the amount per card and the whole per
    // cent, rounded so when calculated ("33" for each of three equal groups).
    qryTJFX->field(QStringLiteral("avg")).setKind(db::ColumnKind::Whole);
    qryTJFX->field(QStringLiteral("rate")).setKind(db::ColumnKind::Whole);
    // Under their columns: a count of cards reads "5", the money two decimals.
    groupSums = new framework::GridFooter(analysis->groupGrid);
    groupSums->addSum(QStringLiteral("Number"), QStringLiteral("###.##"));
    groupSums->addMoneySum(QStringLiteral("Money"));

    // The detail rows are only viewed, never edited.
    MainData->setReadOnly(true);
    MainData->setDisplayLabels(
        {{"CardCode", "会员卡号"}, {"MemberName", "会员姓名"}, {"Money", "金额"}});
    MainData->field(QStringLiteral("Money")).setKind(db::ColumnKind::Money);
    // The detail footer shows the row count and the Money sum to two decimals; the trailing
    // stretch keeps both on the left.
    auto* detailFooter = new QHBoxLayout;
    framework::addRowCountFooter(analysis->detailGrid, detailFooter, QStringLiteral("行数：%1"));
    framework::addSumFooter(analysis->detailGrid, detailFooter, {QStringLiteral("Money")}, 2);
    detailFooter->addStretch(1);
    analysis->detailFooter->addLayout(detailFooter);

    // Rows of the query grid: 0 the dates, 1 the card type, 2 the member kind, 3 the measure; row
    // 4 takes the spare height.
    auto* grid = new QGridLayout(queryFields());
    grid->addWidget(new QLabel(QStringLiteral("日期"), queryFields()), 0, 0);
    edtRptBegDate = new framework::EntryDateEdit(queryFields());
    edtRptEndDate = new framework::EntryDateEdit(queryFields());
    for (framework::EntryDateEdit* e : {edtRptBegDate, edtRptEndDate}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(edtRptBegDate);
    dates->addWidget(new QLabel(QStringLiteral("至"), queryFields()));
    dates->addWidget(edtRptEndDate);
    dates->addStretch(1);
    grid->addLayout(dates, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("卡类型"), queryFields()), 1, 0);
    // The code can be typed or picked. edtCardTypeM only displays the picked name and is never
    // read into the run.
    edtCardType = new QLineEdit(queryFields());
    edtCardType->setObjectName(QStringLiteral("edtCardType"));
    auto* pick = new QToolButton(queryFields());
    pick->setText(QStringLiteral("…"));
    edtCardTypeM = new QLineEdit(queryFields());
    edtCardTypeM->setReadOnly(true);
    auto* type = new QHBoxLayout;
    type->addWidget(edtCardType);
    type->addWidget(pick);
    framework::openPickerByKeys(edtCardType, pick);
    type->addWidget(edtCardTypeM, 1);
    grid->addLayout(type, 1, 1, 1, 3);
    grpMemType = radioRow(queryFields(), grid, 2, QStringLiteral("grpMemType"),
                          {QStringLiteral("全部"), QStringLiteral("储值卡"),
                           QStringLiteral("计次卡"), QStringLiteral("时段卡")});
    // The checked id (0 to 5) becomes run.item, which picks the captions of Number and Money and
    // the charted column.
    RGQuery = radioRow(queryFields(), grid, 3, QStringLiteral("RGQuery"),
                       {QStringLiteral("现卡余额"), QStringLiteral("现卡张数"),
                        QStringLiteral("充值金额"), QStringLiteral("充值次数"),
                        QStringLiteral("消费金额"), QStringLiteral("消费次数")});
    grid->setRowStretch(4, 1);
    pnlGongYChaX->resize(620, 300);
    connect(pick, &QToolButton::clicked, this, [this] { edtCardTypeButtonClick(); });
    // textEdited fires only on user typing, not on setText, so a typed code drops a name that may
    // belong to another code, while a pick keeps the name it has just set.
    connect(edtCardType, &QLineEdit::textEdited, edtCardTypeM, &QLineEdit::clear);

    // While attached_ is false (during a refill), scrolling qryTJFX does not reopen the detail.
    qryTJFX->on(DataSet::Event::AfterScroll, [this](DataSet&) {
        if (attached_)
            qryTJFXAfterScroll();
    });
    connect(analysis, &AnalysisBody::detailDoubleClicked, this,
            [this] { DataGridDBTableView2DblClick(); });
}

// Both dates start at today, and one run is made as soon as the page shows.
void TRpt_CardTypeFLFXfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    hideEditingActions(*this);
    edtRptBegDate->setDate(Clock::today());
    edtRptEndDate->setDate(Clock::today());
    runQuery();
}

CardTypeRun TRpt_CardTypeFLFXfrm::currentRun() const {
    CardTypeRun run;
    // std::max maps -1 (no button checked) to 0, the first option; the card type is trimmed, so "
    // " counts as no card type.
    run.item = std::max(0, RGQuery->checkedId());
    run.from = edtRptBegDate->date();
    run.to = edtRptEndDate->date();
    run.memberKind = std::max(0, grpMemType->checkedId());
    run.cardType = edtCardType->text().trimmed();
    return run;
}

// run_ and where_ are kept so that the drill-down of later scrolls uses this run's conditions;
// ChartTotal is zeroed first so a failed run leaves 0.
void TRpt_CardTypeFLFXfrm::readQuery(const TakenCriteria& criteria) {
    TBase_WorkFrm::readQuery(criteria);
    ChartTotal = 0;
    run_ = currentRun();
    where_ = cardTypeConditions(run_);
    qryTJFX->field(QStringLiteral("Number")).setDisplayLabel(numberCaption(run_.item));
    qryTJFX->field(QStringLiteral("Money")).setDisplayLabel(moneyCaption(run_.item));

    // Detached before any row moves, so that append, post and first do not each reopen the detail.
    attached_ = false;
    CardTypeResult result;
    try {
        result = runCardTypeAnalysis(run_, where_);
    } catch (...) {
        attached_ = true;
        qryTJFX->defineFields(groupingFields());
        analysis->chart->clear();
        reopen(*MainData, cardTypeEmptyDetailQuery());
        throw;
    }
    ChartTotal = result.chartTotal;
    // The dataset is writable only while the result rows are appended and posted one by one.
    qryTJFX->setReadOnly(false);
    qryTJFX->defineFields(groupingFields());
    for (const CardTypeRow& row : result.rows) {
        qryTJFX->append();
        qryTJFX->setValue(QStringLiteral("CardTypeCode"), row.cardTypeCode);
        qryTJFX->setValue(QStringLiteral("CardTypeName"), row.cardTypeName);
        qryTJFX->setValue(QStringLiteral("Number"), row.number);
        qryTJFX->setValue(QStringLiteral("Money"), row.money);
        qryTJFX->setValue(QStringLiteral("avg"), optionalValue(row.avg));
        qryTJFX->setValue(QStringLiteral("rate"), optionalValue(row.rate));
        qryTJFX->post();
    }
    qryTJFX->setReadOnly(true);
    qryTJFX->first();
    // The slices are named by CardTypeName and sized by Number or Money, as chartsNumber decides
    // for the chosen measure.
    analysis->chart->setSlices(*qryTJFX, QStringLiteral("CardTypeName"),
                               chartsNumber(run_.item) ? QStringLiteral("Number")
                                                       : QStringLiteral("Money"));
    // The scroll events during the refill were ignored, so the detail of the first row is loaded
    // here explicitly, after reattaching.
    attached_ = true;
    qryTJFXAfterScroll();
}

void TRpt_CardTypeFLFXfrm::qryTJFXAfterScroll() {
    // With no current grouping row (an empty result), the detail is reopened with the empty query
    // rather than left showing old rows.
    if (!qryTJFX->hasCurrent()) {
        reopen(*MainData, cardTypeEmptyDetailQuery());
        return;
    }
    // The dates as the pickers show them now; the other conditions of the last run.
    CardTypeRun run = run_;
    run.from = edtRptBegDate->date();
    run.to = edtRptEndDate->date();
    // The drill-down is keyed by the CardTypeCode of the current grouping row.
    reopen(*MainData,
           cardTypeDrillDownQuery(run, where_, qryTJFX->text(QStringLiteral("CardTypeCode"))));
}

void TRpt_CardTypeFLFXfrm::edtCardTypeButtonClick() {
    // Offers only card types that are not stopped (a null isStop counts as 'n'), with a null
    // OrderID sorting first. A cancelled pick leaves both fields unchanged.
    if (!PickFromSql(
            QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType "
                           "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST"),
            {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")}, {0, 1}))
        return;
    // PickValues holds the chosen row's columns in the order given: 0 the code, 1 the name.
    edtCardType->setText(PickValues.value(0).toString());
    edtCardTypeM->setText(PickValues.value(1).toString());
}

void TRpt_CardTypeFLFXfrm::DataGridDBTableView2DblClick() {
    // With no current detail row, the member detail is opened with an empty card code.
    openMemberDetail(this, MainData->hasCurrent() ? MainData->text(QStringLiteral("CardCode"))
                                                  : QString());
}

} // namespace vadu::reports
