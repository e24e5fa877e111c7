/*
 * Builds the charging-rule setup page: a list of the rules in Sp_PriceRule on the left and, on the
 * right, a scrolling panel bound to the current rule with three detail grids for time slots, hour
 * bands and remainder minutes. Each detail DataSet is tied to MainData through setMaster on
 * PriceRuleCode, and its query filters on :PriceRuleCode. Each new detail row copies the current
 * rule's code. Posting a rule or a detail row runs the checks from PriceRuleChecks, and those
 * checks also serve as the page's duplicate checks. updateDetailBoxes runs after every change
 * signalled by MainData and shows only the grids that the rule's charging mode and remainder mode
 * use.
 */
#include "stock/pricing/TSP_PriceRulefrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"
#include "stock/SavedKey.h"
#include "stock/pricing/PriceRuleChecks.h"
#include "stock/rules/PriceColumn.h"
#include "stock/widgets/DayPriceLabels.h"
#include "stock/widgets/GoodsBinders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;
using framework::DataSetState;

namespace {

// Tells a new row from an edit of a saved one; the checks use it to decide whether to compare the
// typed key with the row's original key.
bool inserting(const DataSet& ds) {
    return ds.state() == DataSetState::Insert;
}

// The rule code as text; every detail row carries it as the key to its rule, so each check
// receives it to search within that rule only.
QString ruleOf(const DataSet& ds) {
    return ds.text(QStringLiteral("PriceRuleCode"));
}

} // namespace

TSP_PriceRulefrm::TSP_PriceRulefrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("计费规则"), parent),
      qryPriceRuleOfShiDuan(new DataSet(this, QStringLiteral("qryPriceRuleOfShiDuan"))),
      qryPriceRuleOfHour(new DataSet(this, QStringLiteral("qryPriceRuleOfHour"))),
      qryMinuteRule(new DataSet(this, QStringLiteral("qryMinuteRule"))) {
    // NULLS FIRST puts rules with no OrderID at the top, and PriceRuleCode breaks ties between
    // equal orders so the list order is fixed.
    MainData->setSql(
        QStringLiteral("SELECT * FROM Sp_PriceRule ORDER BY OrderID NULLS FIRST, PriceRuleCode"));
    // Rows are written back to Sp_PriceRule and found by PriceRuleCode alone, so the code must be
    // unique; the duplicate check below enforces this.
    MainData->setUpdateTable(QStringLiteral("Sp_PriceRule"), {QStringLiteral("PriceRuleCode")});
    MainData->setReportName(QStringLiteral("计费规则"));
    MainData->setDisplayLabels(
        {{QStringLiteral("PriceRuleCode"), QStringLiteral("规则编码")},
         {QStringLiteral("PriceRuleName"), QStringLiteral("规则名称")},
         {QStringLiteral("PriceRuleMode"), QStringLiteral("计费方式")},
         {QStringLiteral("DelayMinute"), QStringLiteral("延迟分钟")},
         {QStringLiteral("CalMinuteMode"), QStringLiteral("剩余分钟处理方式")},
         {QStringLiteral("LowerMoney"), QStringLiteral("最低消费")},
         {QStringLiteral("HighMoney"), QStringLiteral("最高消费")},
         {QStringLiteral("isStop"), QStringLiteral("是否停用")},
         {QStringLiteral("OrderID"), QStringLiteral("排序")}});
    // The query reads every column: the others are hidden once it has run.
    MainData->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({QStringLiteral("PriceRuleCode"), QStringLiteral("PriceRuleName")});
    });

    // Pairs the master's PriceRuleCode with the detail's PriceRuleCode, which feeds the
    // :PriceRuleCode parameter of each detail query.
    const std::vector<std::pair<QString, QString>> link{
        {QStringLiteral("PriceRuleCode"), QStringLiteral("PriceRuleCode")}};
    // dayPriceColumns adds Price1 to Price8 to the select list, giving one hourly price per
    // weekday plus the holiday column, in the order priceColumn numbers them.
    qryPriceRuleOfShiDuan->setSql(
        QStringLiteral("SELECT StartTime, EndTime, %1, PriceRuleCode FROM Sp_PriceRuleOfShiDuan "
                       "WHERE PriceRuleCode = :PriceRuleCode ORDER BY StartTime")
            .arg(dayPriceColumns()));
    // A slot is identified by its rule and its start time, so two slots of one rule may not share
    // a StartTime; slotCheck compares against the original StartTime for the same reason.
    qryPriceRuleOfShiDuan->setUpdateTable(
        QStringLiteral("Sp_PriceRuleOfShiDuan"),
        {QStringLiteral("PriceRuleCode"), QStringLiteral("StartTime")});
    qryPriceRuleOfShiDuan->setDisplayLabels(
        {{QStringLiteral("StartTime"), QStringLiteral("计费时段始")},
         {QStringLiteral("EndTime"), QStringLiteral("计费时段止")}});
    // The hour bands read the same eight day prices; ordering by StartHour gives the order in
    // which chargeFor expects bands, where the first band holding an hour wins.
    qryPriceRuleOfHour->setSql(
        QStringLiteral("SELECT StartHour, EndHour, %1, PriceRuleCode FROM Sp_PriceRuleOfHour "
                       "WHERE PriceRuleCode = :PriceRuleCode ORDER BY StartHour")
            .arg(dayPriceColumns()));
    qryPriceRuleOfHour->setUpdateTable(
        QStringLiteral("Sp_PriceRuleOfHour"),
        {QStringLiteral("PriceRuleCode"), QStringLiteral("StartHour")});
    qryPriceRuleOfHour->setDisplayLabels(
        {{QStringLiteral("StartHour"), QStringLiteral("计费小时始")},
         {QStringLiteral("EndHour"), QStringLiteral("计费小时止")}});
    // Remainder rows have no prices, only how many minutes a leftover of up to RemainingMin is
    // charged as.
    qryMinuteRule->setSql(
        QStringLiteral("SELECT RemainingMin, CalMin, PriceRuleCode FROM Sp_MinuteRule "
                       "WHERE PriceRuleCode = :PriceRuleCode ORDER BY RemainingMin"));
    qryMinuteRule->setUpdateTable(
        QStringLiteral("Sp_MinuteRule"),
        {QStringLiteral("PriceRuleCode"), QStringLiteral("RemainingMin")});
    qryMinuteRule->setDisplayLabels({{QStringLiteral("RemainingMin"), QStringLiteral("剩余分钟")},
                                     {QStringLiteral("CalMin"), QStringLiteral("计算分钟")}});
    // Only the two priced grids get day labels; the remainder grid has no price columns.
    labelDayPrices(qryPriceRuleOfShiDuan, EmptyDayPrice::Refused);
    labelDayPrices(qryPriceRuleOfHour, EmptyDayPrice::Refused);
    for (DataSet* ds : {qryPriceRuleOfShiDuan, qryPriceRuleOfHour, qryMinuteRule}) {
        // The code is hidden because it always equals the code of the rule selected in the list.
        ds->field(QStringLiteral("PriceRuleCode")).setVisible(false);
        ds->setMaster(MainData, link);
        // A new detail row takes the code of the rule on the left. With no current rule, the code
        // is set to a null QVariant.
        ds->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
            d.setValue(QStringLiteral("PriceRuleCode"),
                       MainData->hasCurrent() ? MainData->value(QStringLiteral("PriceRuleCode"))
                                              : QVariant());
        });
    }

    keepSavedKey(*MainData, QStringLiteral("PriceRuleCode"));
    // A new rule starts with 0 as minimum and maximum, which chargeFor reads as none because it
    // applies each only when above 0. Focus then moves to the code cell, since the code is the key
    // the rule must have.
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        ds.setValue(QStringLiteral("LowerMoney"), 0);
        ds.setValue(QStringLiteral("HighMoney"), 0);
        ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        ds.setValue(QStringLiteral("OrderID"), 10);
        editCell(QStringLiteral("PriceRuleCode"));
    });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { beforePostRule(ds); });
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& ds) {
        // originalValue gives the code as stored, which is the one the detail rows carry, even if
        // the code field was edited before the delete.
        const QString code = ds.originalValue(QStringLiteral("PriceRuleCode")).toString();
        // A refusal from checkPriceRuleDelete goes through refuse before the detail rows are
        // removed.
        if (const framework::Check refused = checkPriceRuleDelete(code))
            refuse(*refused);
        // In the delete's transaction: the rule's rows go with it.
        deletePriceRuleDetails(code);
    });

    // Times are passed as text together with the original StartTime. An edited slot that keeps its
    // start is then not taken as a duplicate of itself.
    auto slotCheck = [](DataSet& ds) {
        return checkTimeWindow({inserting(ds), ruleOf(ds), ds.text(QStringLiteral("StartTime")),
                                ds.text(QStringLiteral("EndTime")),
                                ds.originalValue(QStringLiteral("StartTime")).toString()},
                               priceSlotKey());
    };
    // Hours are passed as raw values, so the check can tell an empty cell from a number.
    auto bandCheck = [](DataSet& ds) {
        return checkPriceBand({inserting(ds), ruleOf(ds), ds.value(QStringLiteral("StartHour")),
                               ds.value(QStringLiteral("EndHour")),
                               ds.originalValue(QStringLiteral("StartHour"))});
    };
    auto remainderCheck = [](DataSet& ds) {
        return checkRemainder({inserting(ds), ruleOf(ds), ds.value(QStringLiteral("RemainingMin")),
                               ds.value(QStringLiteral("CalMin")),
                               ds.originalValue(QStringLiteral("RemainingMin"))});
    };
    // Each check is used twice: in BeforePost, where a refusal stops the post, and through
    // setDuplicateCheck for the page's duplicate check.
    const std::vector<std::pair<DataSet*, DuplicateCheck>> detailChecks{
        {qryPriceRuleOfShiDuan, slotCheck},
        {qryPriceRuleOfHour, bandCheck},
        {qryMinuteRule, remainderCheck}};
    for (const auto& [ds, check] : detailChecks) {
        ds->on(DataSet::Event::BeforePost, [this, check](DataSet& d) {
            if (const framework::Check refused = check(d))
                refuse(*refused);
        });
        setDuplicateCheck(ds, check);
    }
    // Only the code and its previous value come from the row. The name and both modes are fixed to
    // "-" and "1", so the result does not depend on what the row holds in those fields.
    setDuplicateCheck(MainData, [this](DataSet& ds) {
        PriceRuleInput in;
        in.inserting = inserting(ds);
        in.code = ds.text(QStringLiteral("PriceRuleCode"));
        in.previousCode = ds.originalValue(QStringLiteral("PriceRuleCode")).toString();
        in.name = QStringLiteral("-");
        in.mode = in.calMinuteMode = QStringLiteral("1");
        return checkPriceRule(in);
    });

    // The list sits on the left with a row-count footer and the edit panel on the right. Stretch
    // factor 1 gives extra width to the panel, and the starting split is 260 to 900 pixels.
    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    framework::DataGrid* list = makeGrid(MainData, left, {}, framework::DataGrid::Mode::List);
    leftLayout->addWidget(list, 1);
    framework::addRowCountFooter(list, leftLayout);
    splitter->addWidget(left);
    splitter->addWidget(buildPanel());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 900});
    mainLayout()->addWidget(splitter, 1);

    // Any of these four changes can alter the current rule's modes: a new current row, a reload,
    // an edited value such as a radio button, or a change of edit state. Each one refreshes the
    // grid visibility, and the direct call sets it once for the first state.
    connect(MainData, &DataSet::currentChanged, this, [this] { updateDetailBoxes(); });
    connect(MainData, &DataSet::dataReset, this, [this] { updateDetailBoxes(); });
    connect(MainData, &DataSet::valueChanged, this, [this] { updateDetailBoxes(); });
    connect(MainData, &DataSet::stateChanged, this, [this] { updateDetailBoxes(); });
    updateDetailBoxes();
}

// Wraps a detail grid in a titled box that starts hidden, leaving updateDetailBoxes to decide
// whether it shows. The minimum height of 120 keeps an empty grid tall enough to type into.
QGroupBox* TSP_PriceRulefrm::detailBox(const QString& title, DataSet* ds) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    framework::DataGrid* grid = makeGrid(ds, box);
    grid->setMinimumHeight(120);
    layout->addWidget(grid);
    box->setVisible(false);
    return box;
}

// The panel sits in a resizable scroll area, so the form plus up to three grids scrolls instead of
// squeezing the grids.
QWidget* TSP_PriceRulefrm::buildPanel() {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlEdit"));
    auto* v = new QVBoxLayout(panel);
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    v->addLayout(form);

    // A length of 0 or less leaves the edit's default maximum; the callers below pass 2 for the
    // code, 30 for the name, 6 for delay and order, and 12 for amounts.
    auto lineEdit = [panel](int maxLength) {
        auto* e = new QLineEdit(panel);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    edtCode = lineEdit(2);
    edtName = lineEdit(30);
    edtDelay = lineEdit(6);
    edtLower = lineEdit(12);
    edtHigh = lineEdit(12);
    edtOrder = lineEdit(6);
    chkStop = new QCheckBox(QStringLiteral("是否停用"), panel);
    framework::bindLineEdit(edtCode, MainData, QStringLiteral("PriceRuleCode"));
    framework::bindLineEdit(edtName, MainData, QStringLiteral("PriceRuleName"));
    // A negative minimum or maximum is the rule checks' own refusal.
    using framework::bindTypedNumber;
    // The delay is a whole number of minutes from 0 to 999999, while the order may go down to
    // -99999, so a rule can be placed ahead of those at 0.
    bindTypedNumber(edtDelay, MainData, QStringLiteral("DelayMinute"),
                    framework::wholeNumberRule(QStringLiteral("延迟分钟"), 0, 999999));
    bindTypedNumber(edtLower, MainData, QStringLiteral("LowerMoney"),
                    framework::moneyRule(QStringLiteral("最低消费")));
    bindTypedNumber(edtHigh, MainData, QStringLiteral("HighMoney"),
                    framework::moneyRule(QStringLiteral("最高消费")));
    bindTypedNumber(edtOrder, MainData, QStringLiteral("OrderID"),
                    framework::wholeNumberRule(QStringLiteral("排序"), -99999, 999999));
    framework::bindCheckBox(chkStop, MainData, QStringLiteral("isStop"));

    // Button ids 0 and 1 map to the stored values "1" and "2". The first button is registered as
    // the field's editor, so the whole group answers for the field through that one widget.
    auto radioGroup = [this, panel](const QString& title, const QString& field,
                                    QRadioButton*& first, QRadioButton*& second,
                                    const QString& firstText, const QString& secondText) {
        auto* box = new QGroupBox(title, panel);
        auto* layout = new QHBoxLayout(box);
        first = new QRadioButton(firstText, box);
        second = new QRadioButton(secondText, box);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addStretch();
        auto* group = new QButtonGroup(box);
        group->addButton(first, 0);
        group->addButton(second, 1);
        bindRadioGroup(box, group, MainData, field, {QStringLiteral("1"), QStringLiteral("2")});
        setFieldEditor(MainData, field, first);
        return box;
    };
    // Mode "1" charges by time-of-day slots and "2" by hour bands; updateDetailBoxes shows the
    // slot grid or the hour grid to match.
    QGroupBox* modeBox =
        radioGroup(QStringLiteral("计费方式"), QStringLiteral("PriceRuleMode"), rbBySlot, rbByHour,
                   QStringLiteral("按时段计费"), QStringLiteral("按小时计费"));
    // Remainder mode "2" charges leftover minutes by the remainder table and also makes that
    // table's grid visible.
    QGroupBox* minuteBox =
        radioGroup(QStringLiteral("剩余分钟处理"), QStringLiteral("CalMinuteMode"), rbActualMinutes,
                   rbRemainderTable, QStringLiteral("按实际分钟数 每小时单价/60*实际分钟"),
                   QStringLiteral("按余时规则"));

    auto label = [panel](const QString& text) { return new QLabel(text, panel); };
    // The edit takes all spare width, with its unit label after it.
    auto withUnit = [panel](QLineEdit* edit, const QString& unit) {
        auto* holder = new QWidget(panel);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit, 1);
        h->addWidget(new QLabel(unit, holder));
        return holder;
    };
    // Four columns hold a label, an edit, a label and an edit. The two radio boxes span all four
    // columns, and only the edit columns 1 and 3 stretch.
    form->addWidget(label(QStringLiteral("计费规则编码")), 0, 0);
    form->addWidget(edtCode, 0, 1);
    form->addWidget(label(QStringLiteral("计费规则名称")), 0, 2);
    form->addWidget(edtName, 0, 3);
    form->addWidget(modeBox, 1, 0, 1, 4);
    form->addWidget(label(QStringLiteral("延迟")), 2, 0);
    form->addWidget(withUnit(edtDelay, QStringLiteral("分钟开始计费")), 2, 1);
    form->addWidget(label(QStringLiteral("排序")), 2, 2);
    form->addWidget(edtOrder, 2, 3);
    form->addWidget(label(QStringLiteral("最低消费")), 3, 0);
    form->addWidget(withUnit(edtLower, QStringLiteral("元")), 3, 1);
    form->addWidget(label(QStringLiteral("最高消费")), 3, 2);
    form->addWidget(withUnit(edtHigh, QStringLiteral("元")), 3, 3);
    form->addWidget(chkStop, 4, 1);
    form->addWidget(minuteBox, 5, 0, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    // Registers the editor of each of these fields on MainData, as radioGroup does for the two
    // modes.
    const std::vector<std::pair<QString, QWidget*>> editors{
        {QStringLiteral("PriceRuleCode"), edtCode},
        {QStringLiteral("PriceRuleName"), edtName},
        {QStringLiteral("LowerMoney"), edtLower},
        {QStringLiteral("HighMoney"), edtHigh}};
    for (const auto& [field, editor] : editors)
        setFieldEditor(MainData, field, editor);

    // Added in this order under the form, then a stretch, so that hidden boxes leave no gap at the
    // bottom.
    gbSlots = detailBox(QStringLiteral("时段计费"), qryPriceRuleOfShiDuan);
    gbHours = detailBox(QStringLiteral("小时计费"), qryPriceRuleOfHour);
    gbMinutes = detailBox(QStringLiteral("余时规则"), qryMinuteRule);
    for (QGroupBox* box : {gbSlots, gbHours, gbMinutes})
        v->addWidget(box);
    v->addStretch();
    // Columns 0 and 1 of the slot grid are StartTime and EndTime, by their place in the select
    // list; 5 characters fit "HH:mm".
    delegate(qryPriceRuleOfShiDuan)->setMaxLength(0, 5);
    delegate(qryPriceRuleOfShiDuan)->setMaxLength(1, 5);
    scroll->setWidget(panel);
    return scroll;
}

// With no open data or no current row, both modes are empty and all three boxes hide. Values are
// trimmed so that padded stored text still matches. For example, mode "2" with remainder mode "2"
// shows the hour grid and the remainder grid and hides the slot grid.
void TSP_PriceRulefrm::updateDetailBoxes() {
    const bool any = MainData->isActive() && MainData->hasCurrent();
    const QString mode =
        any ? MainData->text(QStringLiteral("PriceRuleMode")).trimmed() : QString();
    const QString minutes =
        any ? MainData->text(QStringLiteral("CalMinuteMode")).trimmed() : QString();
    gbSlots->setVisible(mode == QLatin1String("1"));
    gbHours->setVisible(mode == QLatin1String("2"));
    gbMinutes->setVisible(minutes == QLatin1String("2"));
}

// Unlike the duplicate check, this one passes the full row, including name, both modes and both
// amounts. The code is stored trimmed only after checkPriceRule has looked at it.
void TSP_PriceRulefrm::beforePostRule(DataSet& ds) {
    PriceRuleInput in;
    in.inserting = inserting(ds);
    in.code = ds.text(QStringLiteral("PriceRuleCode"));
    in.previousCode = ds.originalValue(QStringLiteral("PriceRuleCode")).toString();
    in.name = ds.text(QStringLiteral("PriceRuleName"));
    in.mode = ds.text(QStringLiteral("PriceRuleMode"));
    in.calMinuteMode = ds.text(QStringLiteral("CalMinuteMode"));
    in.lowerMoney = ds.number(QStringLiteral("LowerMoney"));
    in.highMoney = ds.number(QStringLiteral("HighMoney"));
    if (const framework::Check refused = checkPriceRule(in))
        refuse(*refused);
    storeTrimmed(ds, {QStringLiteral("PriceRuleCode")});
}

} // namespace vadu::stock
