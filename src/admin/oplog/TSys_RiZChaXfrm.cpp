/*
 * Operation-log page: the constructor sets up MainData as a read-only list of six log columns, a
 * non-editable grid over it with a row-count footer, and a query panel of three picker edits, a
 * status combo and two date edits. FormShow hides the writing actions, sets both dates to today
 * and runs the query. Each query goes through readQuery, which turns the panel's widgets into an
 * OpLogFilter via currentFilter and reopens MainData with opLogQuery. The pick buttons fill their
 * edits from Sys_user or Sys_Menu lists.
 */
#include "admin/oplog/TSys_RiZChaXfrm.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "stock/widgets/PickerEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vadu::admin {

namespace {

framework::EntryDateEdit* makeDateEdit(QWidget* parent) {
    auto* edit = new framework::EntryDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

TSys_RiZChaXfrm::TSys_RiZChaXfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("操作日志"), parent) {
    setObjectName(QStringLiteral("TSys_RiZChaXfrm"));
    MainData->setReportName(QStringLiteral("系统操作日志"));
    MainData->setDisplayLabels({{QStringLiteral("SU_ID"), QStringLiteral("用户ID")},
                                {QStringLiteral("SU_NM"), QStringLiteral("用户名")},
                                {QStringLiteral("MA_NM"), QStringLiteral("模块名称")},
                                {QStringLiteral("DO_TH"), QStringLiteral("操作状态")},
                                {QStringLiteral("DoDate"), QStringLiteral("操作时间")},
                                {QStringLiteral("Memo"), QStringLiteral("操作描述")}});
    MainData->showOnlyFields({QStringLiteral("SU_ID"), QStringLiteral("SU_NM"),
                              QStringLiteral("MA_NM"), QStringLiteral("DO_TH"),
                              QStringLiteral("DoDate"), QStringLiteral("Memo")});
    MainData->field(QStringLiteral("DoDate")).setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    MainData->setReadOnly(true);

    auto* grid = new framework::DataGrid(MainData, pnlMain);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mainLayout()->addWidget(grid, 1);
    framework::addRowCountFooter(grid, mainLayout());

    auto* form = new QGridLayout(queryFields());
    btn1 = new stock::PickerEdit(queryFields(), false);
    btn2 = new stock::PickerEdit(queryFields(), false);
    btn3 = new stock::PickerEdit(queryFields(), false);
    cbb1 = new QComboBox(queryFields());
    // The item index is the status code: index 0 is 全部 and indexes 1 to 6 are action codes 1 to 6,
    // which currentFilter passes on unchanged as f.status.
    cbb1->addItems({QStringLiteral("全部"), QStringLiteral("登录"), QStringLiteral("登出"),
                    QStringLiteral("新增"), QStringLiteral("修改"), QStringLiteral("删除"),
                    QStringLiteral("功能")});
    BeginDate = makeDateEdit(queryFields());
    EndDate = makeDateEdit(queryFields());
    form->addWidget(new QLabel(QStringLiteral("用户ID"), queryFields()), 0, 0);
    form->addWidget(btn1, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("用户名称"), queryFields()), 1, 0);
    form->addWidget(btn2, 1, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("菜单名称"), queryFields()), 2, 0);
    form->addWidget(btn3, 2, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("操作状态"), queryFields()), 3, 0);
    form->addWidget(cbb1, 3, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("操作日期"), queryFields()), 4, 0);
    form->addWidget(BeginDate, 4, 1);
    form->addWidget(new QLabel(QStringLiteral("至"), queryFields()), 4, 2);
    form->addWidget(EndDate, 4, 3);
    pnlGongYChaX->resize(420, 260);
    // The names report templates read the criteria by.
    btn1->edit()->setObjectName(QStringLiteral("btn1"));
    btn2->edit()->setObjectName(QStringLiteral("btn2"));
    btn3->edit()->setObjectName(QStringLiteral("btn3"));
    cbb1->setObjectName(QStringLiteral("cbb1"));
    BeginDate->setObjectName(QStringLiteral("BeginDate"));
    EndDate->setObjectName(QStringLiteral("EndDate"));

    connect(btn1, &stock::PickerEdit::buttonClicked, this, &TSys_RiZChaXfrm::btn1ButtonClick);
    connect(btn2, &stock::PickerEdit::buttonClicked, this, &TSys_RiZChaXfrm::btn2ButtonClick);
    connect(btn3, &stock::PickerEdit::buttonClicked, this, &TSys_RiZChaXfrm::btn3ButtonClick);
    // The user's and the menu's names are filters as typed; their lists only help to find one.
    framework::keepTypedCode(btn2->edit());
    framework::keepTypedCode(btn3->edit());
}

void TSys_RiZChaXfrm::FormShow() {
    // Inset, Edit, Delete, Cancel, Save, ShenHe and FanShen are hidden; only the actions not
    // listed here stay visible.
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, ShenHe, FanShen})
        setActionVisible(a, false);
    // Both dates are set before runQuery, so the first list holds today's rows only.
    BeginDate->setDate(Clock::today());
    EndDate->setDate(Clock::today());
    runQuery();
}

// Reads the panel as it stands; opLogQuery trims the text filters later, so an edit holding only
// spaces means no filter.
OpLogFilter TSys_RiZChaXfrm::currentFilter() const {
    OpLogFilter f;
    f.userId = btn1->edit()->text();
    f.userName = btn2->edit()->text();
    f.menuName = btn3->edit()->text();
    // The combo index is used directly as the status, which relies on the item order set in the
    // constructor.
    f.status = cbb1->currentIndex();
    f.begin = BeginDate->date();
    f.end = EndDate->date();
    return f;
}

// The filter comes from the panel's widgets via currentFilter, not from criteria; criteria is only
// passed on to the base class.
void TSys_RiZChaXfrm::readQuery(const TakenCriteria& criteria) {
    try {
        reopenWith(*MainData, opLogQuery(currentFilter()));
    } catch (const db::DbError& e) {
        // The list keeps the rows it showed; the query panel stays open on its filters.
        framework::showDatabaseError(e);
        // Returning here skips the column fit and the base readQuery.
        return;
    }
    // gridOf may find no grid; the cast assumes that the grid it finds is the DataGrid made in the
    // constructor.
    if (auto* grid = gridOf(MainData))
        static_cast<framework::DataGrid*>(grid)->fitColumns();
    TBase_WorkFrm::readQuery(criteria);
}

// Fills the user-ID edit with the first picked value, SU_ID in the statement's column order; when
// PickFromSql returns false the edit keeps its text.
void TSys_RiZChaXfrm::btn1ButtonClick() {
    if (PickFromSql(QStringLiteral("select SU_ID,SU_NM from Sys_user"),
                    {QStringLiteral("用户ID"), QStringLiteral("用户名称")}, {0, 1}))
        btn1->edit()->setText(PickValues.value(0).toString());
}

// Uses the same Sys_user list as btn1 but takes the second picked value, SU_NM, because this edit
// filters on the user's name.
void TSys_RiZChaXfrm::btn2ButtonClick() {
    if (PickFromSql(QStringLiteral("Select SU_ID,SU_NM from Sys_user"),
                    {QStringLiteral("用户ID"), QStringLiteral("用户名称")}, {0, 1}))
        btn2->edit()->setText(PickValues.value(1).toString());
}

// Fills the menu-name edit with the second picked value, MN_Name, which opLogQuery matches against
// the log's MA_NM.
void TSys_RiZChaXfrm::btn3ButtonClick() {
    if (PickFromSql(QStringLiteral("select MN_ID,MN_Name From Sys_Menu"),
                    {QStringLiteral("菜单ID"), QStringLiteral("菜单名称")}, {0, 1}))
        btn3->edit()->setText(PickValues.value(1).toString());
}

} // namespace vadu::admin
