/*
 * Builds the reminder log page: two read-only lists on two tabs, one for reminders to everyone
 * (MainData) and one for member reminders (qryMemberTx), with a query panel of date, time, member,
 * item, handled and repeat filters. readQuery turns the panel into one ReminderLogFilter and
 * reopens both datasets with reminderLogQuery, each with its own type text. Where the previous
 * current row still fits in the new rows, it is kept. The tab being shown decides which dataset
 * and type stepOf's 处理 and 删除 act on, and each of these steps reruns the query after its write.
 * FormShow resets the filters to today and runs the first query.
 */
#include "admin/reminders/TSys_TiXingItemfrm.h"

#include "admin/reminders/ScheduleRules.h"
#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "shell/reminders/ReminderStore.h"
#include "stock/widgets/PickerEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataSet;

namespace {

// The type text passed to reminderLogQuery, markHandled and deleteReminder for the everyone list.
// kMember is the same for the member list.
const QString kEveryone = QStringLiteral("1");
const QString kMember = QStringLiteral("2");

// Builds a single-selection, row-selecting grid that cannot be edited, with a delegate that
// highlights rows whose isChuLi is "y". The column is looked up on each paint, so it follows
// whatever field order a reopen brings. A dataset without isChuLi highlights no row.
framework::DataGrid* makeList(DataSet* data, QWidget* parent) {
    auto* grid = new framework::DataGrid(data, parent);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setItemDelegate(new framework::RowHighlightDelegate(
        [data](int row) {
            const int col = data->fieldIndex(QStringLiteral("isChuLi"));
            return col >= 0 && data->valueAt(row, col).toString() == QLatin1String("y");
        },
        grid));
    return grid;
}

// Labels both lists the same way; only the member list shows the card code and name, ahead of the
// item columns.
void labelColumns(DataSet* data, bool member) {
    data->setDisplayLabels({{QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                            {QStringLiteral("MemberName"), QStringLiteral("姓名")},
                            {QStringLiteral("Item_No"), QStringLiteral("提醒事项编号")},
                            {QStringLiteral("Item_Name"), QStringLiteral("提醒事项名称")},
                            {QStringLiteral("CreateDateTime"), QStringLiteral("提醒创建时间")},
                            {QStringLiteral("TxDateTime"), QStringLiteral("提醒时间")},
                            {QStringLiteral("RepeatType"), QStringLiteral("重复")},
                            {QStringLiteral("isChuLi"), QStringLiteral("是否处理")}});
    QStringList shown;
    if (member)
        shown << QStringLiteral("CardCode") << QStringLiteral("MemberName");
    shown << QStringLiteral("Item_No") << QStringLiteral("Item_Name")
          << QStringLiteral("CreateDateTime") << QStringLiteral("TxDateTime")
          << QStringLiteral("RepeatType") << QStringLiteral("isChuLi");
    // Fields a query brings beyond the declared ones are hidden each time it opens.
    data->on(DataSet::Event::AfterOpen, [shown](DataSet& d) { d.showOnlyFields(shown); });
    // Rows are never edited in the grid; handling and deleting go through stepOf, which writes
    // directly and then reruns the query.
    data->setReadOnly(true);
}

} // namespace

TSys_TiXingItemfrm::TSys_TiXingItemfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("提醒事项"), parent) {
    setObjectName(QStringLiteral("TSys_TiXingItemfrm"));
    // The member list's dataset, owned by the page. MainData, from the base page, serves the
    // everyone list.
    qryMemberTx = new DataSet(this, QStringLiteral("qryMemberTx"));
    labelColumns(MainData, false);
    labelColumns(qryMemberTx, true);
    // The base page's approve action is relabelled "处理" (handle); stepOf gives it its meaning
    // here.
    action(ShenHe)->setText(QStringLiteral("处理"));

    // Tab order matters: index 0 is the everyone list and index 1 the member list, and
    // memberTabShown and RzPageControl1Change test for index 1.
    RzPageControl1 = new QTabWidget(pnlMain);
    gridAll = makeList(MainData, RzPageControl1);
    gridMember = makeList(qryMemberTx, RzPageControl1);
    RzPageControl1->addTab(gridAll, QStringLiteral("全体提醒"));
    RzPageControl1->addTab(gridMember, QStringLiteral("个人提醒"));
    mainLayout()->addWidget(RzPageControl1, 1);

    auto* form = new QGridLayout(queryFields());
    dtDateFrom = new framework::DateFilter(QStringLiteral("提醒日期"), queryFields());
    dtDateTo = new framework::DateFilter(QStringLiteral("至"), queryFields());
    chkTimeFrom = new QCheckBox(QStringLiteral("提醒时间"), queryFields());
    dtTimeFrom = new QTimeEdit(queryFields());
    chkTimeTo = new QCheckBox(QStringLiteral("至"), queryFields());
    dtTimeTo = new QTimeEdit(queryFields());
    // Times are chosen to the minute.
    for (QTimeEdit* t : {dtTimeFrom, dtTimeTo})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    lblMember = new QLabel(QStringLiteral("会员姓名"), queryFields());
    edtMember = new stock::PickerEdit(queryFields());
    edtItem = new stock::PickerEdit(queryFields());
    cbbChuLi = new QComboBox(queryFields());
    // The handled filter is passed as this combo's index (0 all, 1 handled, 2 unhandled), so
    // reordering these items changes what the filter asks for.
    cbbChuLi->addItems(
        {QStringLiteral("全部"), QStringLiteral("已处理"), QStringLiteral("未处理")});
    cbbRepeat = new QComboBox(queryFields());
    // Index 0, "全部", means no repeat filter; every other entry is a repeat type passed on as its
    // text.
    cbbRepeat->addItem(QStringLiteral("全部"));
    cbbRepeat->addItems(repeatTypes());

    form->addWidget(dtDateFrom, 0, 0, 1, 2);
    form->addWidget(dtDateTo, 0, 2, 1, 2);
    form->addWidget(chkTimeFrom, 1, 0);
    form->addWidget(dtTimeFrom, 1, 1);
    form->addWidget(chkTimeTo, 1, 2);
    form->addWidget(dtTimeTo, 1, 3);
    form->addWidget(lblMember, 2, 0);
    form->addWidget(edtMember, 2, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("提醒事项"), queryFields()), 3, 0);
    form->addWidget(edtItem, 3, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("是否处理"), queryFields()), 4, 0);
    form->addWidget(cbbChuLi, 4, 1);
    form->addWidget(new QLabel(QStringLiteral("重复类型"), queryFields()), 4, 2);
    form->addWidget(cbbRepeat, 4, 3);
    pnlGongYChaX->resize(560, 300);

    // On a confirmed pick, the picked row's first value (card code) fills the edit and its second
    // (member name) fills the name box.
    connect(edtMember, &stock::PickerEdit::buttonClicked, this, [this] {
        if (PickFromSql(
                QStringLiteral("Select CardCode,MemberName from HY_Member order by CardCode"),
                {QStringLiteral("会员卡号"), QStringLiteral("会员姓名")}, {0, 1})) {
            edtMember->edit()->setText(PickValues.value(0).toString());
            edtMember->nameEdit()->setText(PickValues.value(1).toString());
        }
    });
    // Only reminder items with isStop 'n' are offered.
    connect(edtItem, &stock::PickerEdit::buttonClicked, this, [this] {
        if (PickFromSql(
                QStringLiteral("select Item_No,Item_Name from HY_RemindItem where isStop='n' "),
                {QStringLiteral("提醒事项编号"), QStringLiteral("提醒事项名称")}, {0, 1})) {
            edtItem->edit()->setText(PickValues.value(0).toString());
            edtItem->nameEdit()->setText(PickValues.value(1).toString());
        }
    });
    connect(RzPageControl1, &QTabWidget::currentChanged, this,
            &TSys_TiXingItemfrm::RzPageControl1Change);
    // Called once by hand because the first tab was added before the connection, so no
    // currentChanged arrives for it; this hides the member filter for tab 0.
    RzPageControl1Change(0);
}

// Leaves only Query and ShenHe visible among the listed actions. Both date filters are ticked to
// today, and both times are set to now but left unchecked, so the first query covers the whole of
// today.
void TSys_TiXingItemfrm::FormShow() {
    for (PageAction a : {Inset, Edit, Cancel, Save, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    setActionVisible(Query, true);
    setActionVisible(ShenHe, true);
    const QDateTime now = Clock::now();
    for (framework::DateFilter* d : {dtDateFrom, dtDateTo}) {
        d->setTicked(true);
        d->setDate(now.date());
    }
    for (QTimeEdit* t : {dtTimeFrom, dtTimeTo})
        t->setTime(now.time());
    chkTimeFrom->setChecked(false);
    chkTimeTo->setChecked(false);
    runQuery();
}

bool TSys_TiXingItemfrm::memberTabShown() const {
    return RzPageControl1->currentIndex() == 1;
}

QString TSys_TiXingItemfrm::activeType() const {
    return memberTabShown() ? kMember : kEveryone;
}

DataSet* TSys_TiXingItemfrm::activeData() const {
    return memberTabShown() ? qryMemberTx : MainData;
}

// The member name filter is only shown while the member tab is.
void TSys_TiXingItemfrm::RzPageControl1Change(int index) {
    const bool member = index == 1;
    lblMember->setVisible(member);
    edtMember->setVisible(member);
}

// An unchecked time box leaves its bound unset, and an unset repeatType means any repeat. The card
// code is set only while the member tab is shown. The item code is trimmed.
ReminderLogFilter TSys_TiXingItemfrm::currentFilter() const {
    ReminderLogFilter f;
    f.dateFrom = dtDateFrom->value();
    f.dateTo = dtDateTo->value();
    if (chkTimeFrom->isChecked())
        f.timeFrom = dtTimeFrom->time();
    if (chkTimeTo->isChecked())
        f.timeTo = dtTimeTo->time();
    if (memberTabShown())
        f.cardCode = edtMember->edit()->text();
    f.itemNo = edtItem->edit()->text().trimmed();
    f.handled = cbbChuLi->currentIndex();
    if (cbbRepeat->currentIndex() > 0)
        f.repeatType = cbbRepeat->currentText();
    return f;
}

// One filter serves both reopens. keepRow is restored only when it is above 0 and below the new
// row count; for example, row 5 of a list that now has 3 rows is not restored.
void TSys_TiXingItemfrm::readQuery(const TakenCriteria& criteria) {
    const ReminderLogFilter filter = currentFilter();
    const std::pair<DataSet*, QString> lists[] = {{MainData, kEveryone}, {qryMemberTx, kMember}};
    for (const auto& [data, type] : lists) {
        const int keepRow = data->currentRow();
        try {
            reopenWith(*data, reminderLogQuery(filter, type));
        } catch (const db::DbError& e) {
            framework::showDatabaseError(e);
            // After a database error, the later list is not reopened, columns are not refitted and
            // the base readQuery is not called.
            return;
        }
        if (keepRow > 0 && keepRow < data->rowCount())
            data->moveTo(keepRow);
    }
    gridAll->fitColumns();
    gridMember->fitColumns();
    TBase_WorkFrm::readQuery(criteria);
}

// Only ShenHe and Delete get a step, and only with a current row; every other action, and ShenHe
// on a row already marked "y", gets an empty step. The type and OrderID are captured by value, so
// the write acts on the row that was current when stepOf ran.
framework::PageStep TSys_TiXingItemfrm::stepOf(PageAction which) {
    DataSet* data = activeData();
    if ((which != ShenHe && which != Delete) || !data->hasCurrent())
        return {};
    const QString type = activeType();
    // OrderID identifies the reminder to both markHandled and deleteReminder.
    const int orderId = data->value(QStringLiteral("OrderID")).toInt();
    if (which == ShenHe) {
        if (data->text(QStringLiteral("isChuLi")) == QLatin1String("y"))
            return {};
        return {.write = [type, orderId] { shell::reminders::markHandled(type, {orderId}); },
                .after = [this] { runQuery(); }};
    }
    // Delete writes at once with no check of the handled state, then reloads the lists.
    return {.write = [type, orderId] { deleteReminder(type, orderId); },
            .after = [this] { runQuery(); }};
}

} // namespace vadu::admin
