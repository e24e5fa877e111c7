/*
 * Builds the query panel of report pages and runs their queries into read-only grids. Each filter
 * builder adds a label and a field as the next row of form_, and it remembers the date edits so
 * that applyDefaultDates can reset them; FormShow then hides the editing actions and runs the
 * query once. A run goes through runProcedure, openQuery or runDayColumns, and each of these ends
 * in layoutGrid, which applies the widths given to setColumnWidths but skips grids listed in
 * dayGrids_. setFollowers and reopenLead share followers_ and followersHeld_, so that scrolling
 * the lead dataset refreshes the dependent queries, except while it is being reopened.
 */
#include "reports/ReportPage.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/TPub_ItemChoiceDlg.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/screens/TPub_ShowProgressfrm.h"
#include "reports/ProcedureAside.h"
#include "stock/widgets/PickerEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace vadu::reports {

using framework::DataGrid;
using framework::DataSet;

// A default-built CodePair has no code edit and answers an empty string.
QString CodePair::text() const {
    return code ? code->text() : QString();
}

namespace {

// Every mandatory date edit starts at Clock's today; applyDefaultDates sets it again on the first
// show.
framework::EntryDateEdit* makeDateEdit(const QString& name, QWidget* parent) {
    auto* edit = new framework::EntryDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setDate(Clock::today());
    return edit;
}

// Both fields get stretch 1, so they share the spare width equally. Zero margins keep the pair
// aligned with the single-field rows.
QWidget* pairRow(QWidget* first, QWidget* second, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first, 1);
    layout->addWidget(new QLabel(QStringLiteral("至"), row));
    layout->addWidget(second, 1);
    return row;
}

} // namespace

// Column 0 of form_ holds the labels and the stretched column 1 holds the fields. MainData is made
// read-only because report pages never write.
ReportPage::ReportPage(const QString& caption, QWidget* parent)
    : TBase_WorkFrm(caption, parent), form_(new QGridLayout(queryFields())) {
    form_->setColumnStretch(1, 1);
    MainData->setReadOnly(true);
}

void ReportPage::addRow(const QString& label, QWidget* field) {
    // Each new row goes below the rows already added, so filters appear in the order they are
    // called.
    const int row = form_->rowCount();
    form_->addWidget(new QLabel(label, queryFields()), row, 0);
    form_->addWidget(field, row, 1);
}

void ReportPage::actQueryExecute() {
    // activate() comes first, so that sizeHint counts filters added since the last layout pass.
    // The height is kept and the width is raised to at least 480: a hint of 360×200 becomes
    // 480×200, while 600×200 stays as it is.
    if (pnlGongYChaX->isHidden()) {
        // The panel takes the size its filters need (at least a comfortable width).
        pnlGongYChaX->layout()->activate();
        pnlGongYChaX->resize(pnlGongYChaX->sizeHint().expandedTo(QSize(480, 0)));
    }
    TBase_WorkFrm::actQueryExecute();
}

framework::EntryDateEdit* ReportPage::addDate(const QString& label, const QString& name) {
    framework::EntryDateEdit* edit = makeDateEdit(name, queryFields());
    // Only these two names are stored in the public members that applyDefaultDates resets. An edit
    // with any other name keeps the date it got when it was created.
    if (name == QLatin1String("edtRptBegDate"))
        edtRptBegDate = edit;
    else if (name == QLatin1String("edtRptEndDate"))
        edtRptEndDate = edit;
    addRow(label, edit);
    return edit;
}

void ReportPage::addDatePair(const QString& label) {
    edtRptBegDate = makeDateEdit(QStringLiteral("edtRptBegDate"), queryFields());
    edtRptEndDate = makeDateEdit(QStringLiteral("edtRptEndDate"), queryFields());
    addRow(label, pairRow(edtRptBegDate, edtRptEndDate, queryFields()));
}

std::pair<framework::TickDateEdit*, framework::TickDateEdit*>
ReportPage::addOptionalDatePair(const QString& label, const QString& beginName,
                                const QString& endName, bool tickedByDefault) {
    auto* begin = new framework::TickDateEdit(queryFields());
    auto* end = new framework::TickDateEdit(queryFields());
    begin->setObjectName(beginName);
    end->setObjectName(endName);
    // Both edits go into optionalDates_, which applyDefaultDates dates to today and unticks. Those
    // that are also in tickedByDefault_ are ticked again afterwards.
    optionalDates_.insert(optionalDates_.end(), {begin, end});
    if (tickedByDefault)
        tickedByDefault_.insert(tickedByDefault_.end(), {begin, end});
    addRow(label, pairRow(begin, end, queryFields()));
    return {begin, end};
}

CodePair ReportPage::addCodePair(const QString& label, const QString& codeName, PickList list,
                                 QLineEdit* narrowBy) {
    CodePair pair;
    pair.picker = new stock::PickerEdit(queryFields(), true);
    pair.code = pair.picker->edit();
    pair.name = pair.picker->nameEdit();
    pair.code->setObjectName(codeName);
    pair.name->setObjectName(codeName + QLatin1Char('M'));
    // The name edit is disabled, so it only shows what a pick or a lookup put there.
    pair.name->setEnabled(false);
    // A code typed by hand no longer has the picked name; leaving the box looks it up.
    connect(pair.code, &QLineEdit::textEdited, pair.name, &QLineEdit::clear);
    connect(pair.picker, &stock::PickerEdit::buttonClicked, this, [this, pair, list, narrowBy] {
        // narrowBy's text is read when the button is clicked, so the list follows the type code
        // shown at that moment. Columns 0 and 1 of the pick come back in PickValues as the code
        // and the name.
        const PickListQuery q = pickListQuery(list, narrowBy ? narrowBy->text() : QString());
        if (PickFromSql(q.sql, q.captions, {0, 1}, q.binds)) {
            pair.code->setText(PickValues.value(0).toString());
            pair.name->setText(PickValues.value(1).toString());
        }
    });
    addRow(label, pair.picker);
    return pair;
}

CodePair ReportPage::addItemPair(const QString& label) {
    CodePair pair;
    pair.picker = new stock::PickerEdit(queryFields(), true);
    pair.code = pair.picker->edit();
    pair.name = pair.picker->nameEdit();
    pair.code->setObjectName(QStringLiteral("edtItemCode"));
    pair.name->setObjectName(QStringLiteral("edtItemName"));
    pair.name->setEnabled(false);
    // A typed item code is looked up by the item picker as a pick (its exec answers it); a
    // code typed by hand no longer has the picked name.
    connect(pair.code, &QLineEdit::textEdited, pair.name, &QLineEdit::clear);
    connect(pair.picker, &stock::PickerEdit::buttonClicked, this, [this, pair] {
        // The dialog lives on the stack and is destroyed when the handler returns.
        framework::TPub_ItemChoiceDlg dialog(this);
        if (dialog.exec() == QDialog::Accepted) {
            pair.code->setText(dialog.ChosenItemCode);
            pair.name->setText(dialog.ChosenItemName);
        }
    });
    addRow(label, pair.picker);
    return pair;
}

QLineEdit* ReportPage::addEdit(const QString& label, const QString& name) {
    auto* edit = new QLineEdit(queryFields());
    edit->setObjectName(name);
    addRow(label, edit);
    return edit;
}

RadioGroup* ReportPage::addRadioGroup(const QString& label, const QString& name,
                                      const QStringList& items) {
    auto* group = new RadioGroup(items, queryFields());
    group->setObjectName(name);
    addRow(label, group);
    return group;
}

RadioGroup* ReportPage::addMemTypeGroup() {
    return addRadioGroup(QStringLiteral("会员类型"), QStringLiteral("grpMemType"),
                         {QStringLiteral("全部"), QStringLiteral("储值卡"),
                          QStringLiteral("计次卡"), QStringLiteral("时段卡")});
}

void ReportPage::applyDefaultDates() {
    const QDate today = Clock::today();
    // MonthToDate starts on the 1st of the current month, so the 17th gives the 1st to the 17th.
    // Today gives today for both bounds.
    const QDate begin =
        defaultDates_ == DefaultDates::MonthToDate ? QDate(today.year(), today.month(), 1) : today;
    if (edtRptBegDate)
        edtRptBegDate->setDate(begin);
    if (edtRptEndDate)
        edtRptEndDate->setDate(today);
    // Every optional pair is unticked first; the default-ticked ones are ticked only afterwards,
    // so they end up ticked.
    for (framework::TickDateEdit* d : optionalDates_) {
        d->setDate(today);
        d->setTicked(false);
    }
    for (framework::TickDateEdit* d : tickedByDefault_)
        d->setTicked(true);
}

void ReportPage::FormShow() {
    TBase_WorkFrm::FormShow();
    // The dates are set before runQuery, so the first run uses the defaults.
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, ShenHe, FanShen})
        setActionVisible(a, false);
    applyDefaultDates();
    runQuery();
}

void ReportPage::declareColumns(DataSet* dataSet, const std::vector<ReportColumn>& columns) {
    for (const ReportColumn& c : columns) {
        framework::Field& f = dataSet->field(c.field);
        f.setDisplayLabel(c.label);
        // Number gets two decimals only when ColumnKinds knows no kind for the field name;
        // otherwise the schema's kind stands. DateTime shows the date only, and Text is left
        // unchanged.
        if (c.kind == ReportColumn::Number && !db::ColumnKinds::instance().kindOf(c.field))
            f.setNumberFormat(2);
        else if (c.kind == ReportColumn::Money)
            f.setKind(db::ColumnKind::Money);
        else if (c.kind == ReportColumn::Rate)
            f.setKind(db::ColumnKind::Rate).setNumberFormat(2);
        else if (c.kind == ReportColumn::Integer)
            f.setKind(db::ColumnKind::Whole);
        else if (c.kind == ReportColumn::DateTime)
            f.setDateFormat(QStringLiteral("yyyy-MM-dd"));
    }
}

DataGrid* ReportPage::makeGrid(DataSet* dataSet, const QStringList& fields, QWidget* parent) {
    auto* grid = new DataGrid(dataSet, parent);
    // A dataset named "qryMain" gives the grid "grdqryMain". An empty field list leaves the
    // model's own columns.
    grid->setObjectName(QStringLiteral("grd") + dataSet->objectName());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    if (!fields.isEmpty())
        grid->dataModel()->showFields(fields);
    return grid;
}

DataGrid* ReportPage::addGrid(DataSet* dataSet, const QStringList& fields, int height) {
    DataGrid* grid = makeGrid(dataSet, fields, pnlMain);
    // A positive height gives a fixed grid with no stretch. Otherwise the grid takes the spare
    // height with stretch 1.
    if (height > 0) {
        grid->setFixedHeight(height);
        mainLayout()->addWidget(grid);
    } else {
        mainLayout()->addWidget(grid, 1);
    }
    return grid;
}

void ReportPage::showTable(DataSet* dataSet, const ReportTable& table) {
    // The fields are defined from the table's columns before the rows are loaded, and the cursor
    // ends on the first row.
    dataSet->defineFields(table.columns);
    dataSet->loadRows(table.rows);
    dataSet->first();
}

namespace {

// Keeps the dataset's fields but drops its rows (a failed run shows an empty grid).
void emptyRows(DataSet* dataSet) {
    // An inactive dataset has no fields to keep, so it is left alone. Read-only is lifted only
    // around the redefinition and then restored.
    if (!dataSet->isActive())
        return;
    const bool readOnly = dataSet->isReadOnly();
    dataSet->setReadOnly(false);
    dataSet->defineFields(dataSet->fieldNames());
    dataSet->setReadOnly(readOnly);
}

} // namespace

void ReportPage::setColumnWidths(DataGrid* grid,
                                 const std::vector<std::pair<QString, int>>& widths) {
    // A second call for the same grid replaces its earlier list instead of adding another one.
    for (auto& entry : widths_)
        if (entry.first == grid) {
            entry.second = widths;
            return;
        }
    widths_.emplace_back(grid, widths);
}

void ReportPage::layoutGrid(DataSet* dataSet) {
    auto* grid = static_cast<DataGrid*>(gridOf(dataSet));
    // Grids with no grid of their own and day-column grids are skipped, so showGridColumns' widths
    // survive.
    if (!grid || std::find(dayGrids_.begin(), dayGrids_.end(), grid) != dayGrids_.end())
        return;
    // The columns are fitted first and the fixed widths override that fit. A field that is not
    // shown (column −1) is ignored, and the footer is widened last.
    grid->fitColumns();
    for (const auto& entry : widths_) {
        if (entry.first != grid)
            continue;
        for (const auto& [field, width] : entry.second) {
            const int column = grid->dataModel()->columnOfField(field);
            if (column >= 0)
                grid->setColumnWidth(column, width);
        }
    }
    framework::GridFooter::widenToSumsOf(grid);
}

bool ReportPage::runProcedure(DataSet* dataSet, const std::function<ReportTable()>& call,
                              ProcedureRun run) {
    try {
        // Only db::DbError is caught; any other exception propagates. On an error the fields are
        // kept, the rows dropped and the layout is skipped.
        showTable(dataSet, run == ProcedureRun::Aside ? runProcedureAside(this, call) : call());
        layoutGrid(dataSet);
        return true;
    } catch (const db::DbError& e) {
        emptyRows(dataSet);
        framework::showDatabaseError(e);
        return false;
    }
}

bool ReportPage::openQuery(DataSet* dataSet, const QString& sql, const QVariantMap& binds) {
    try {
        // The dataset is closed before the statement changes, and clearParams drops binds from the
        // previous run. On failure the error is shown and false is returned.
        dataSet->close();
        dataSet->setSql(sql);
        dataSet->clearParams();
        for (auto it = binds.begin(); it != binds.end(); ++it)
            dataSet->setParam(it.key(), it.value());
        dataSet->open();
        layoutGrid(dataSet);
        return true;
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
}

bool ReportPage::runDayColumns(DataGrid* grid, const QDate& begin, const QDate& end,
                               const std::vector<framework::GridColumn>& leading,
                               const QString& dayPrefix,
                               const std::vector<framework::GridColumn>& trailing,
                               const std::function<ReportTable()>& call,
                               framework::GridFooter* footer, ProcedureRun run) {
    // A refused range returns before anything else is touched, so the grid is not registered and
    // keeps its rows and columns.
    if (framework::dayRangeTooLong(begin, end)) {
        ShowInfoMsg(framework::dayRangeRefusal());
        return false;
    }
    // The columns go in the order leading, day columns, trailing.
    const std::vector<framework::GridColumn> days = framework::dayColumns(begin, end, dayPrefix);
    std::vector<framework::GridColumn> columns = leading;
    columns.insert(columns.end(), days.begin(), days.end());
    columns.insert(columns.end(), trailing.begin(), trailing.end());

    // The grid is registered once, so that layoutGrid leaves its column widths alone.
    if (std::find(dayGrids_.begin(), dayGrids_.end(), grid) == dayGrids_.end())
        dayGrids_.push_back(grid);
    bool ran = false;
    if (run == ProcedureRun::Aside) {
        // Shown at once and gone with the run, also when it fails.
        ran = runProcedure(grid->dataSet(), [&] { return runProcedureAside(this, call, 0); });
    } else {
        // The progress window goes with this function, also when the run fails.
        auto progress = std::make_unique<TPub_ShowProgressfrm>(this);
        progress->setText(QStringLiteral("正在检索,请稍候......"));
        progress->showNow();
        ran = runProcedure(grid->dataSet(), call);
    }
    // The day columns are sums of amounts (or of quantities shown as such, to the cent).
    for (const auto& c : days)
        if (grid->dataSet()->findField(c.field))
            grid->dataSet()->field(c.field).setKind(db::ColumnKind::Money);
    framework::showGridColumns(grid, columns);
    // The sums are rebuilt on every run. A failed run adds an empty list, so the footer shows no
    // sums.
    if (footer) {
        footer->clearSummaries();
        QStringList summed;
        if (ran)
            for (const auto& c : days)
                summed << c.field;
        footer->addSums(summed);
    }
    return ran;
}

void ReportPage::setFollowers(DataSet* lead, std::function<void()> refresh) {
    // A page holds one refresh callback, and a later call replaces it. Each call also registers
    // another AfterScroll handler on the given lead.
    followers_ = std::move(refresh);
    lead->on(DataSet::Event::AfterScroll, [this](DataSet&) {
        if (!followersHeld_ && followers_)
            followers_();
    });
}

void ReportPage::reopenLead(const std::function<void()>& open) {
    // The flag holds back the refresh during open's scrolls. On an exception the flag is reset and
    // the exception rethrown with no refresh; on success the refresh runs once.
    followersHeld_ = true;
    try {
        open();
    } catch (...) {
        followersHeld_ = false;
        throw;
    }
    followersHeld_ = false;
    if (followers_)
        followers_();
}

RadioGroup::RadioGroup(const QStringList& items, QWidget* parent)
    : QWidget(parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // The button ids are item positions, so itemIndex() indexes `items`, and the first item
        // starts checked.
        buttons_->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    setItemIndex(0);
}

int RadioGroup::itemIndex() const {
    // Answers −1 when no button is checked.
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    // An index with no button gets a null back, and the group stays as it is.
    if (QAbstractButton* b = buttons_->button(index))
        b->setChecked(true);
}

} // namespace vadu::reports
