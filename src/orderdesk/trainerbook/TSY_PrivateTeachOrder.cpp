/*
 * The trainer-booking work page: a read-only list of bookings in the top half of a vertical
 * splitter and, below it, the board of one date's bookings. The query panel's date rows, member
 * rows and four picker edits feed filter, and readQuery hands that filter to trainerBookingListSql
 * and TrainingQueryPanel::reopen. FormShow resets the dates, runs the query and loads the board,
 * and each later change of the board's date reloads the board. 新增 opens TSY_PrivateTeachOrderDlg
 * and requeries when the dialog is accepted. 删除 is relabelled 取消 and cancels the current booking
 * through stepOf.
 */
#include "orderdesk/trainerbook/TSY_PrivateTeachOrder.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridFooter.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/pages/ListFilters.h"
#include "frontdesk/venues/VenueGridView.h"
#include "orderdesk/privateteach/TrainingQueryPanel.h"
#include "orderdesk/trainerbook/TSY_PrivateTeachOrderDlg.h"
#include "orderdesk/trainerbook/TrainerBooking.h"
#include "stock/widgets/PickerEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::orderdesk {

TSY_PrivateTeachOrder::TSY_PrivateTeachOrder(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("私教预订"), parent) {
    setObjectName(QStringLiteral("TSY_PrivateTeachOrder"));
    // Rows are never edited in the grid; bookings change only through the dialog and the cancel
    // step.
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("私教预订"));

    auto* splitter = new QSplitter(Qt::Vertical, pnlMain);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    DataGridDBTableView1 = new framework::DataGrid(MainData, top);
    DataGridDBTableView1->setObjectName(QStringLiteral("DataGridDBTableView1"));
    topLayout->addWidget(DataGridDBTableView1, 1);
    // The footer's summaries are rebuilt in readQuery after each reopen.
    footer = new framework::GridFooter(DataGridDBTableView1);

    auto* board = new QGroupBox(QStringLiteral("私教预订状态图"), splitter);
    auto* boardLayout = new QVBoxLayout(board);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("日期"), board));
    edtFindDate = new framework::EntryDateEdit(board);
    edtFindDate->setObjectName(QStringLiteral("edtFindDate"));
    edtFindDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtFindDate->setCalendarPopup(true);
    edtFindDate->setMinimumWidth(120);
    dateRow->addWidget(edtFindDate);
    dateRow->addStretch(1);
    boardLayout->addLayout(dateRow);
    StrGrid = new frontdesk::VenueGridView(board);
    boardLayout->addWidget(StrGrid, 1);
    // Equal stretch factors start the list and the board with the same share of the height.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    mainLayout()->addWidget(splitter, 1);

    // The query panel.
    auto* form = new QGridLayout(queryFields());
    // The five date filters come from a shared helper; edtYDQJ is the one FormShow ticks.
    const frontdesk::BookingDateRows dates = frontdesk::addBookingDateRows(queryFields(), form);
    edtStartDate = dates.bookedFrom;
    edtEndDate = dates.bookedTo;
    edtDzBegDate = dates.cancelledFrom;
    edtDzEndDate = dates.cancelledTo;
    edtYDQJ = dates.covering;
    const frontdesk::MemberFilterRows member =
        frontdesk::addMemberFilterRows(this, form, 3, QStringLiteral("会员类型"));
    grpMemType = member.kinds;
    edtMemberCode = member.cardCode;
    edtKeRenName = member.memberName;
    edtSec = new stock::PickerEdit(queryFields());
    edtPnl = new stock::PickerEdit(queryFields());
    edtDJYH = new stock::PickerEdit(queryFields());
    edtCardType = new stock::PickerEdit(queryFields());
    frontdesk::addPickerRows(form, 5,
                             {{"部门名称", "edtSec", edtSec},
                              {"私教姓名", "edtPnl", edtPnl},
                              {"登记用户", "edtDJYH", edtDJYH},
                              {"卡类型", "edtCardType", edtCardType}});
    pnlGongYChaX->resize(540, 360);
    // The department and trainer pickers use this page's own lists; the user and card-type pickers
    // are wired by shared helpers.
    connect(edtSec, &stock::PickerEdit::buttonClicked, this, [this] { edtSecButtonClick(); });
    connect(edtPnl, &stock::PickerEdit::buttonClicked, this, [this] { edtPnlButtonClick(); });
    frontdesk::connectUserPicker(this, edtDJYH);
    frontdesk::connectCardTypePicker(this, edtCardType);

    // Every date change reloads the board; FormShow blocks this signal while it sets today.
    connect(edtFindDate, &framework::EntryDateEdit::dateChanged, this, [this] { LoadBookings(); });
}

void TSY_PrivateTeachOrder::FormShow() {
    TBase_WorkFrm::FormShow();
    // The editing, saving and audit actions are hidden. Delete is renamed 取消 because stepOf turns
    // it into a cancellation.
    for (PageAction a : {Edit, Cancel, Save, ShenHe, FanShen})
        setActionVisible(a, false);
    actDelete->setText(QStringLiteral("取消"));
    settings_ = frontdesk::readGridSettings();
    const QDate today = Clock::today();
    // Every date filter gets today, but only edtYDQJ is ticked, so the first query filters by that
    // one date alone.
    for (framework::DateFilter* f : {edtStartDate, edtEndDate, edtDzBegDate, edtDzEndDate, edtYDQJ})
        f->setDate(today);
    edtYDQJ->setTicked(true);
    runQuery();
    // Signals are blocked so that setting today cannot trigger a load. The explicit LoadBookings
    // then loads exactly once, even when the date was already today and no dateChanged would fire.
    edtFindDate->blockSignals(true);
    edtFindDate->setDate(today);
    edtFindDate->blockSignals(false);
    LoadBookings();
}

TrainerBookingFilter TSY_PrivateTeachOrder::filter() const {
    TrainerBookingFilter f;
    f.vouFrom = edtStartDate->value();
    f.vouTo = edtEndDate->value();
    f.cancelFrom = edtDzBegDate->value();
    f.cancelTo = edtDzEndDate->value();
    f.coveringDay = edtYDQJ->value();
    // checkedId is -1 when no kind is checked, which max turns into 0 (all).
    f.memberType = std::max(0, grpMemType->checkedId());
    f.cardCode = edtMemberCode->text();
    f.memberName = edtKeRenName->text();
    f.secCode = edtSec->edit()->text();
    f.pnl = edtPnl->edit()->text();
    f.createUser = edtDJYH->edit()->text();
    f.cardTypeCode = edtCardType->edit()->text();
    return f;
}

void TSY_PrivateTeachOrder::readQuery(const TakenCriteria& criteria) {
    TBase_WorkFrm::readQuery(criteria);
    QVariantMap binds;
    const QString sql = trainerBookingListSql(filter(), binds);
    // When reopen fails it has already shown the database error, and the formats, columns and
    // footer are left as they were.
    if (!TrainingQueryPanel::reopen(MainData, sql, binds))
        return;
    MainData->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    for (const char* f : {"BegDateTime", "EndDateTime"})
        MainData->field(QLatin1String(f)).setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    for (const char* f : {"CreateDateTime", "QxDate"})
        MainData->field(QLatin1String(f)).setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Captions pair with fields by position, so the two lists must keep the same length and order
    // (17 each).
    DataGridDBTableView1->dataModel()->showFields(
        {"vouCode", "vouDate", "Pname", "OrderClient", "Phone", "BegDateTime", "EndDateTime",
         "CardCode", "MemberName", "MemberTypeName", "CardTypeName", "BanCiName", "CreateUser",
         "CreateDateTime", "QxUser", "QxDate", "Memo"},
        {"预订单号", "日期", "私教姓名", "预订客人", "预订电话", "抵店时间", "预离时间", "会员卡号",
         "会员姓名", "会员类型", "会员卡类型", "班次", "登记用户", "登记时间", "取消用户",
         "取消日期", "备注"});
    DataGridDBTableView1->fitColumns();
    // The only summary is a count of booking numbers.
    footer->clearSummaries();
    footer->addCount(QStringLiteral("vouCode"));
    footer->refresh();
}

void TSY_PrivateTeachOrder::actInsetExecute() {
    TSY_PrivateTeachOrderDlg dlg(this);
    // The dialog writes only with the page's own 新增 right, and the list is requeried only when the
    // dialog is accepted.
    dlg.setWriteRight(rightOf(Inset));
    if (dlg.exec() == QDialog::Accepted)
        runQuery();
}

framework::PageStep TSY_PrivateTeachOrder::stepOf(PageAction which) {
    // Any other action, or no current row, gets an empty step.
    if (which != Delete || !MainData->isActive() || MainData->isEmpty() || !MainData->hasCurrent())
        return {};
    // The number and trainer are captured now for the write. The check reads QxUser from the
    // current row when it runs.
    const QString number = MainData->text(QStringLiteral("vouCode")).trimmed();
    const QString trainer = MainData->text(QStringLiteral("pnl"));
    return {.check = [this, number]() -> framework::Check {
                // A non-empty QxUser means the booking was already cancelled, so the step is
                // refused with an info message naming the number.
                if (!MainData->text(QStringLiteral("QxUser")).trimmed().isEmpty())
                    return framework::Refusal::info(
                        QStringLiteral("预订单号[%1]已取消!").arg(number));
                return std::nullopt;
            },
            .question = QStringLiteral("是否取消私教[%1]此次的预订？")
                            .arg(MainData->text(QStringLiteral("Pname")).trimmed()),
            .write =
                [this, number, trainer] {
                    // The outcome of CancelTrainerBooking, run with the page's 删除 right, goes
                    // through raiseFailure.
                    framework::raiseFailure(
                        CancelTrainerBooking(number, trainer, LoginUserId(), rightOf(Delete)));
                },
            // The row shows who cancelled it.
            .after = [this] { MainData->refresh(); }};
}

void TSY_PrivateTeachOrder::LoadBookings() {
    try {
        // The qualified name is needed because the member LoadBookings hides the free function.
        // The board is built from the grid settings read in FormShow, the date's bookings and the
        // current time of day.
        StrGrid->showGrid(BuildBookingBoard(settings_, orderdesk::LoadBookings(edtFindDate->date()),
                                            Clock::now().time()));
    } catch (const db::DbError&) {
        // The board keeps what it showed; the next date change or opening reads again.
    }
}

void TSY_PrivateTeachOrder::edtSecButtonClick() {
    frontdesk::pickInto(this, edtSec,
                        QStringLiteral("SELECT secCode, secName FROM HR_sec ORDER BY secCode"),
                        {QStringLiteral("部门编码"), QStringLiteral("部门名称")});
}

// Every staff member is offered (not only trainers), narrowed to the department when given.
void TSY_PrivateTeachOrder::edtPnlButtonClick() {
    // An empty department, after trimming, offers the whole staff; "WHERE 1 = 1" lets the optional
    // condition be appended with AND.
    const QString sec = edtSec->edit()->text().trimmed();
    QString sql = QStringLiteral("SELECT pnl, pname FROM HR_Personnel WHERE 1 = 1");
    QVariantMap binds;
    if (!sec.isEmpty()) {
        sql += QStringLiteral(" AND secCode = :sec");
        binds.insert(QStringLiteral("sec"), sec);
    }
    // Staff with no OrderID come first, then the rest in OrderID order, with pnl breaking ties.
    sql += QStringLiteral(" ORDER BY OrderID NULLS FIRST, pnl");
    frontdesk::pickInto(this, edtPnl, sql, {QStringLiteral("私教工号"), QStringLiteral("私教姓名")},
                        binds);
}

} // namespace vadu::orderdesk
