/*
 * Builds the reminder schedule setup page: an everyone grid on HY_RemindInfo, and a member tab
 * where the member list (qryMember) is the master of that member's schedules
 * (qryMemberRemindInfo). Both schedule datasets get the same labels and editors from
 * setUpScheduleGrid and the same insert and post handlers. A new row is stamped with the current
 * time and isStop 'n'. Posting rewrites CreateDateTime into its stored form, and refuses bad time
 * text or a member schedule with no member chosen. FormShow opens the item and member lists and
 * refreshes the item choices the editors offer.
 */
#include "admin/reminders/TSys_TiXingSetfrm.h"

#include "admin/reminders/ChoiceDelegate.h"
#include "admin/reminders/ReminderTimeDelegate.h"
#include "admin/reminders/ScheduleRules.h"
#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "shell/reminders/ReminderRules.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataSet;
using framework::DataSetAbort;

TSys_TiXingSetfrm::TSys_TiXingSetfrm(QWidget* parent)
    : SetupGridPage(QStringLiteral("提醒设置"), parent) {
    setObjectName(QStringLiteral("TSys_TiXingSetfrm"));
    MainData->setSql(QStringLiteral("select * from HY_RemindInfo order by RemindID"));
    // Saves write to HY_RemindInfo keyed by RemindID, which the database assigns.
    MainData->setUpdateTable(QStringLiteral("HY_RemindInfo"), {QStringLiteral("RemindID")});
    MainData->setAutoIncField(QStringLiteral("RemindID"));

    qryMember = new DataSet(this, QStringLiteral("qryMember"));
    qryMember->setSql(
        QStringLiteral("select CardCode, MemberName From HY_Member order by CardCode"));
    qryMember->setTag(1);
    qryMember->setReadOnly(true);
    qryMember->setDisplayLabels({{QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                                 {QStringLiteral("MemberName"), QStringLiteral("姓名")}});

    qryMemberRemindInfo = new DataSet(this, QStringLiteral("qryMemberRemindInfo"));
    qryMemberRemindInfo->setSql(QStringLiteral(
        "select * from HY_MemberRemindInfo where CardCode = :CardCode order by RemindID"));
    qryMemberRemindInfo->setUpdateTable(QStringLiteral("HY_MemberRemindInfo"),
                                        {QStringLiteral("RemindID")});
    qryMemberRemindInfo->setAutoIncField(QStringLiteral("RemindID"));
    // The :CardCode parameter follows qryMember's current CardCode, so the right grid shows only
    // the chosen member's schedules.
    qryMemberRemindInfo->setMaster(qryMember,
                                   {{QStringLiteral("CardCode"), QStringLiteral("CardCode")}});

    qryItem = new DataSet(this, QStringLiteral("qryItem"));
    qryItem->setSql(
        QStringLiteral("select * from HY_RemindItem where isStop='n' order by Item_No"));
    qryItem->setTag(1);

    framework::DataGrid* everyone = addGridTab(MainData, QStringLiteral("全部提醒"));
    setUpScheduleGrid(everyone, MainData);

    // The member tab: the schedule grid is made first, so the tab hands the focus to it.
    auto* sheet = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, sheet);
    framework::DataGrid* own = makeGrid(qryMemberRemindInfo, splitter);
    setUpScheduleGrid(own, qryMemberRemindInfo);
    memberGrid = new framework::DataGrid(qryMember, splitter);
    memberGrid->setObjectName(QStringLiteral("qryMemberGrid"));
    memberGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    memberGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memberGrid->horizontalHeader()->setStretchLastSection(true);
    // Moves the member list to the left although it was created second; the 2:3 stretch gives it
    // two fifths of the width.
    splitter->insertWidget(0, memberGrid);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    sheetLayout->addWidget(splitter);
    tabs()->addTab(sheet, QStringLiteral("单独提醒"));

    // Both schedule datasets share these handlers; scheduleBeforePost tells them apart by address.
    for (DataSet* ds : {MainData, qryMemberRemindInfo}) {
        ds->on(DataSet::Event::AfterInsert, [this](DataSet& d) { scheduleAfterInsert(d); });
        ds->on(DataSet::Event::BeforePost, [this](DataSet& d) { scheduleBeforePost(d); });
    }
}

// Each open hides every field but the four listed, so CardCode is labelled but never shown. Item
// editors are recorded in itemDelegates_ so that FormShow can fill their choices. Repeat choices
// are fixed from repeatTypes, with each value equal to its label.
void TSys_TiXingSetfrm::setUpScheduleGrid(framework::DataGrid* grid, DataSet* data) {
    data->setDisplayLabels({{QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                            {QStringLiteral("Item_No"), QStringLiteral("提醒事项")},
                            {QStringLiteral("CreateDateTime"), QStringLiteral("提醒时间")},
                            {QStringLiteral("RepeatType"), QStringLiteral("重复")},
                            {QStringLiteral("isStop"), QStringLiteral("是否停用")}});
    data->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({QStringLiteral("Item_No"), QStringLiteral("CreateDateTime"),
                          QStringLiteral("RepeatType"), QStringLiteral("isStop")});
    });
    // isStop is edited as a flag stored as "y" or "n".
    data->field(QStringLiteral("isStop")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    auto* items = new ChoiceDelegate(false, grid);
    itemDelegates_ << items;
    auto* repeat = new ChoiceDelegate(true, grid);
    ChoiceDelegate::Choices repeats;
    for (const QString& r : repeatTypes())
        repeats.append({r, r});
    repeat->setChoices(repeats);
    // The reminder time is typed whole over the old one, as "yyyy-MM-dd HH:mm"; a text that is
    // no time is refused when the row is saved.
    grid->setFieldDelegate(QStringLiteral("CreateDateTime"), new ReminderTimeDelegate(grid));
    // Each editor goes to its field's column wherever the grid shows it.
    grid->setFieldDelegate(QStringLiteral("Item_No"), items);
    grid->setFieldDelegate(QStringLiteral("RepeatType"), repeat);
}

// The base FormShow runs first, then these actions are hidden. If qryItem fails to open, the item
// choices and qryMember are skipped; the member grid is still fitted.
void TSys_TiXingSetfrm::FormShow() {
    SetupGridPage::FormShow();
    for (PageAction a : {ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    try {
        qryItem->open();
        // The reminder items are kept on their own page: a cell editor offers them as they
        // are when it opens.
        for (ChoiceDelegate* d : itemDelegates_)
            d->setChoiceSource(framework::choicesFromSql(
                QStringLiteral("SELECT Item_No, Item_Name FROM HY_RemindItem WHERE isStop = 'n' "
                               "ORDER BY Item_No")));
        qryMember->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    memberGrid->fitColumns();
}

// Default values for a newly inserted schedule row: the current time in reminderStamp form and not
// stopped.
void TSys_TiXingSetfrm::scheduleAfterInsert(DataSet& ds) {
    ds.setValue(QStringLiteral("CreateDateTime"), shell::reminderStamp(Clock::now()));
    ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
}

// Throwing DataSetAbort after the message stops the post, leaving the row in edit. The typed time
// is replaced by its stored form before any other check.
void TSys_TiXingSetfrm::scheduleBeforePost(DataSet& ds) {
    const std::optional<QString> at = storedScheduleTime(ds.text(QStringLiteral("CreateDateTime")));
    if (!at) {
        ShowInfoMsg(invalidScheduleTimeText());
        throw DataSetAbort();
    }
    ds.setValue(QStringLiteral("CreateDateTime"), *at);
    if (&ds == qryMemberRemindInfo) {
        // A member schedule cannot be posted without a current member in the list.
        if (!qryMember->hasCurrent()) {
            ShowInfoMsg(QStringLiteral("请先选择会员!"));
            throw DataSetAbort();
        }
        // The schedule always belongs to the member chosen in the list.
        ds.setValue(QStringLiteral("CardCode"), qryMember->text(QStringLiteral("CardCode")));
    }
    // An empty isStop is saved as "n".
    if (ds.text(QStringLiteral("isStop")).isEmpty())
        ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
}

} // namespace vadu::admin
