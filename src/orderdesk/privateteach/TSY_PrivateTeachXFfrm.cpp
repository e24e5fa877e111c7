/*
 * Lists the recorded consumptions of trainer hours with their member, card type, trainer and user
 * names, filtered by the shared training query panel. The list is read-only, and the page's entry
 * actions are hidden when it is shown. Each query rebuilds the SQL from the panel's filter,
 * reopens the data set, then sets the date formats, the visible columns and the footer count.
 * Delete goes through a page step: a warning when there is no current row, otherwise a question
 * and DeleteConsumption, then a success message and a fresh query.
 */
#include "orderdesk/privateteach/TSY_PrivateTeachXFfrm.h"

#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridFooter.h"
#include "framework/refusal/ShowRefusal.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"
#include "orderdesk/privateteach/TrainingQueryPanel.h"

#include <QBoxLayout>

namespace vadu::orderdesk {

// The joins are LEFT, so a consumption whose member, card type, trainer or user row is missing
// still lists with empty names. The fixed WHERE lets the filter's conditions be appended after it.
QString consumptionListSql(const TrainingFilter& filter, QVariantMap& binds) {
    return QStringLiteral(
               "SELECT a.vouCode, a.vouDate, a.CardCode, b.MemberName, a.MemberType, "
               "c.CardTypeName, d.Pname, a.Number, a.CreateDateTime, a.CreateUser, a.Memo, "
               "a.sjvouCode, a.pnl, e.SU_NM, f.SU_NM AS sh_Nm FROM SY_PrivateTeachXF a "
               "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
               "LEFT JOIN HY_CardType c ON c.CardTypeCode = b.CardTypeCode "
               "LEFT JOIN HR_Personnel d ON d.pnl = a.pnl "
               "LEFT JOIN Sys_user e ON e.SU_ID = a.CreateUser "
               "LEFT JOIN Sys_user f ON f.SU_ID = a.shUser WHERE 1 = 1") +
           trainingConditions(filter, binds) + QStringLiteral(" ORDER BY a.vouCode DESC");
}

TSY_PrivateTeachXFfrm::TSY_PrivateTeachXFfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("私教消费"), parent) {
    setObjectName(QStringLiteral("TSY_PrivateTeachXFfrm"));
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("私教消费"));
    DataGridDBTableView2 = new framework::DataGrid(MainData, pnlMain);
    DataGridDBTableView2->setObjectName(QStringLiteral("DataGridDBTableView2"));
    mainLayout()->addWidget(DataGridDBTableView2, 1);
    footer = new framework::GridFooter(DataGridDBTableView2);

    queryPanel =
        new TrainingQueryPanel(this, {QStringLiteral("消费日期"), false, false}, queryFields());
    queryPanel->installIn(this);
}

void TSY_PrivateTeachXFfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    for (PageAction a : {Inset, Edit, Cancel, Save, ShenHe, FanShen})
        setActionVisible(a, false);
    setActionVisible(Query, true);
    // Each showing resets the panel's dates from today and runs the query at once.
    queryPanel->resetDates(Clock::today());
    runQuery();
}

void TSY_PrivateTeachXFfrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!queryPanel->checkNumbers())
        return;
    TBase_WorkFrm::readQuery(criteria);
    QVariantMap binds;
    const QString sql = consumptionListSql(queryPanel->filter(), binds);
    if (!TrainingQueryPanel::reopen(MainData, sql, binds))
        return;
    // The formats are set after each reopen, on the fields of the newly opened data.
    MainData->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // sjvouCode, pnl and the two user names are selected but not shown.
    DataGridDBTableView2->dataModel()->showFields(
        {"vouCode", "vouDate", "CardCode", "MemberName", "MemberType", "CardTypeName", "Pname",
         "Number", "CreateDateTime", "CreateUser", "Memo"},
        {"单号", "日期", "会员卡号", "会员姓名", "会员类型", "卡类型", "私教姓名", "消费小时",
         "登记时间", "登记用户", "备注"});
    footer->clearSummaries();
    footer->addCount(QStringLiteral("vouCode"));
    footer->refresh();
}

framework::PageStep TSY_PrivateTeachXFfrm::stepOf(PageAction which) {
    if (which != Delete)
        return TBase_WorkFrm::stepOf(which);
    // With no current row the step carries only the check, which always refuses.
    if (MainData->isEmpty() || !MainData->hasCurrent())
        return {.check = [] {
            return framework::Check(framework::Refusal::warning(nothingToDeleteText()));
        }};
    // The number is taken when the step is built, so the write deletes that row even if the
    // current row moves later.
    const QString number = MainData->text(QStringLiteral("vouCode"));
    return {
        .question = QStringLiteral("确认要删除私教[%1]的消费吗?")
                        .arg(MainData->text(QStringLiteral("Pname"))),
        .write = [this,
                  number] { framework::raiseFailure(DeleteConsumption(number, rightOf(Delete))); },
        .after =
            [this] {
                // Runs only after the write succeeded; a failure is shown with deleteFailedText.
                ShowInfoMsg(QStringLiteral("删除成功!"));
                runQuery();
            },
        .failure = deleteFailedText()};
}

} // namespace vadu::orderdesk
