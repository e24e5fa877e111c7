/*
 * Runs the venue booking page. The upper half is a read-only list of bookings filtered by the
 * query panel. The lower half is a venue status grid for one date and one venue type chosen in a
 * tree. readQuery reopens MainData from bookingListQuery(currentFilter()) and then rebuilds the
 * grid for the tree's current type; changing the grid date or the tree runs the query again.
 * Inserting opens the booking dialog, and Delete becomes cancelling the current booking through
 * stepOf's steps. FormShow reads the grid settings and fills the tree before its first query.
 */
#include "frontdesk/venues/TSY_ChangDiOrder.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/screens/TPub_ShowProgressfrm.h"
#include "frontdesk/pages/ListFilters.h"
#include "frontdesk/venues/TSY_ChangDiOrderDlg.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueGridView.h"
#include "stock/widgets/PickerEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace vadu::frontdesk {

namespace {

// The columns the list shows, in order (the statement reads every column of the booking).
const QStringList& shownColumns() {
    // Only these columns stay visible after each reopen. The other columns the statement reads,
    // such as ChangDiCode used when cancelling, stay readable but hidden.
    static const QStringList columns{
        QStringLiteral("vouCode"),      QStringLiteral("vouDate"),
        QStringLiteral("ChangDiName"),  QStringLiteral("OrderClient"),
        QStringLiteral("Phone"),        QStringLiteral("BegDateTime"),
        QStringLiteral("EndDateTime"),  QStringLiteral("CardCode"),
        QStringLiteral("MemberName"),   QStringLiteral("MemberTypeName"),
        QStringLiteral("CardTypeName"), QStringLiteral("BanCiName"),
        QStringLiteral("CreateUser"),   QStringLiteral("CreateDateTime"),
        QStringLiteral("QxUser"),       QStringLiteral("QxDate"),
        QStringLiteral("Memo")};
    return columns;
}

} // namespace

TSY_ChangDiOrder::TSY_ChangDiOrder(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("场地预订"), parent) {
    setObjectName(QStringLiteral("TSY_ChangDiOrder"));
    MainData->setReportName(QStringLiteral("场地预订"));
    // The labels are keyed by column name and cover exactly the 17 shown columns.
    MainData->setDisplayLabels({{QStringLiteral("vouCode"), QStringLiteral("预订单号")},
                                {QStringLiteral("vouDate"), QStringLiteral("日期")},
                                {QStringLiteral("ChangDiName"), QStringLiteral("场地名称")},
                                {QStringLiteral("OrderClient"), QStringLiteral("预订客人")},
                                {QStringLiteral("Phone"), QStringLiteral("预订电话")},
                                {QStringLiteral("BegDateTime"), QStringLiteral("抵店时间")},
                                {QStringLiteral("EndDateTime"), QStringLiteral("预离时间")},
                                {QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                                {QStringLiteral("MemberName"), QStringLiteral("会员姓名")},
                                {QStringLiteral("MemberTypeName"), QStringLiteral("会员类型")},
                                {QStringLiteral("CardTypeName"), QStringLiteral("会员卡类型")},
                                {QStringLiteral("BanCiName"), QStringLiteral("班次")},
                                {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("QxUser"), QStringLiteral("取消用户")},
                                {QStringLiteral("QxDate"), QStringLiteral("取消日期")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    // The list is for viewing only; bookings are added through the dialog and cancelled through
    // the Delete step.
    MainData->setReadOnly(true);

    auto* split = new QSplitter(Qt::Vertical, pnlMain);
    auto* upper = new QWidget(split);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    grdList = new framework::DataGrid(MainData, upper);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    upperLayout->addWidget(grdList, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(grdList, footer);
    footer->addStretch(1);
    upperLayout->addLayout(footer);

    auto* lower = new QWidget(split);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    tv = new QTreeWidget(lower);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setFixedWidth(150);
    lowerLayout->addWidget(tv);
    auto* gridSide = new QVBoxLayout;
    auto* gridBar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("场地预订状况图"), lower);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e79;"));
    gridBar->addWidget(title);
    gridBar->addSpacing(24);
    gridBar->addWidget(new QLabel(QStringLiteral("日期"), lower));
    edtFindDate = new framework::EntryDateEdit(lower);
    edtFindDate->setObjectName(QStringLiteral("edtFindDate"));
    edtFindDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtFindDate->setCalendarPopup(true);
    gridBar->addWidget(edtFindDate);
    gridBar->addStretch(1);
    gridSide->addLayout(gridBar);
    StrGrid = new VenueGridView(lower);
    gridSide->addWidget(StrGrid, 1);
    lowerLayout->addLayout(gridSide, 1);
    split->addWidget(upper);
    split->addWidget(lower);
    // The list takes two parts of the height and the venue grid three.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    mainLayout()->addWidget(split, 1);

    auto* form = new QGridLayout(queryFields());
    // The shared date rows supply the five date filters, which currentFilter maps one-to-one onto
    // the booked, cancelled and covering fields of BookingListFilter.
    const BookingDateRows dates = addBookingDateRows(queryFields(), form);
    edtStartDate = dates.bookedFrom;
    edtEndDate = dates.bookedTo;
    edtDzBegDate = dates.cancelledFrom;
    edtDzEndDate = dates.cancelledTo;
    edtYDQJ = dates.covering;
    // The member filters start at row 3 of the form and the four pickers at row 5.
    const MemberFilterRows member = addMemberFilterRows(this, form, 3, QStringLiteral("会员类型"));
    grpMemType = member.kinds;
    edtMemberCode = member.cardCode;
    edtKeRenName = member.memberName;
    edtChangDiLX = new stock::PickerEdit(queryFields());
    edtChangDi = new stock::PickerEdit(queryFields());
    edtDJYH = new stock::PickerEdit(queryFields());
    edtCardType = new stock::PickerEdit(queryFields());
    addPickerRows(form, 5,
                  {{"场地类型", "edtChangDiLX", edtChangDiLX},
                   {"场地名称", "edtChangDi", edtChangDi},
                   {"登记用户", "edtDJYH", edtDJYH},
                   {"卡类型", "edtCardType", edtCardType}});
    pnlGongYChaX->resize(540, 360);

    connect(edtChangDiLX, &stock::PickerEdit::buttonClicked, this, [this] {
        pickInto(this, edtChangDiLX,
                 QStringLiteral("select ChangDiTypeCode,ChangDiTypeName From Bas_ChangDiType order "
                                "by OrderID NULLS FIRST"),
                 {QStringLiteral("场地类型编码"), QStringLiteral("场地类型名称")});
    });
    connect(edtChangDi, &stock::PickerEdit::buttonClicked, this, [this] {
        // The venue list narrows to the chosen venue type when one is typed. For example, a type
        // box holding A binds t = A, while an empty box lists every venue.
        const QString type = edtChangDiLX->edit()->text().trimmed();
        QString sql = QStringLiteral("select ChangDiCode,ChangDiName From Bas_ChangDi where 1=1");
        QVariantMap binds;
        if (!type.isEmpty()) {
            sql += QStringLiteral(" and ChangDiTypeCode=:t");
            binds.insert(QStringLiteral("t"), type);
        }
        sql += QStringLiteral(" order by OrderID NULLS FIRST");
        pickInto(this, edtChangDi, sql, {QStringLiteral("场地编码"), QStringLiteral("场地名称")},
                 binds);
    });
    connectUserPicker(this, edtDJYH);
    connectCardTypePicker(this, edtCardType);
    // The page's delete action is relabelled because stepOf turns Delete into cancelling a
    // booking.
    actDelete->setText(QStringLiteral("取消"));
}

void TSY_ChangDiOrder::FormShow() {
    TBase_WorkFrm::FormShow();
    // On this page only inserting and cancelling stay offered among these actions.
    for (PageAction a : {Edit, Cancel, Save, ShenHe, FanShen})
        setActionVisible(a, false);
    // The grid settings are read once per show and reused by every grid rebuild.
    settings_ = readGridSettings();
    const QDate today = Clock::today();
    for (framework::DateFilter* d :
         {edtStartDate, edtEndDate, edtDzBegDate, edtDzEndDate, edtYDQJ}) {
        d->setDate(today);
        // Every date filter starts at today and unticked; only the covering-day filter is then
        // ticked, so the first list holds the bookings that cover today.
        d->setTicked(false);
    }
    edtYDQJ->setTicked(true);
    {
        // The date box rebuilds the grid when it changes; the first build follows below.
        const QSignalBlocker block(edtFindDate);
        edtFindDate->setDate(today);
    }
    // The tree's root is selected before the first query, so readQuery finds a current item and
    // builds the grid for all types.
    FillVenueTypeTree();
    runQuery();
    // These are connected after the first query, so it does not run twice. UniqueConnection keeps
    // repeated shows from stacking connections.
    connect(edtFindDate, &framework::EntryDateEdit::dateChanged, this,
            &TSY_ChangDiOrder::edtFindDateChange, Qt::UniqueConnection);
    connect(tv, &QTreeWidget::currentItemChanged, this, &TSY_ChangDiOrder::tvChange,
            Qt::UniqueConnection);
}

BookingListFilter TSY_ChangDiOrder::currentFilter() const {
    BookingListFilter f;
    f.bookedFrom = edtStartDate->value();
    f.bookedTo = edtEndDate->value();
    f.cancelledFrom = edtDzBegDate->value();
    f.cancelledTo = edtDzEndDate->value();
    f.covering = edtYDQJ->value();
    // The checked button's id is the card kind; with no button checked, QButtonGroup gives -1.
    f.cardKind = grpMemType->checkedId();
    f.cardCode = edtMemberCode->text();
    f.memberName = edtKeRenName->text();
    f.createUser = edtDJYH->edit()->text();
    f.cardTypeCode = edtCardType->edit()->text();
    f.venueTypeCode = edtChangDiLX->edit()->text();
    f.venueCode = edtChangDi->edit()->text();
    return f;
}

void TSY_ChangDiOrder::readQuery(const TakenCriteria& criteria) {
    TBase_WorkFrm::readQuery(criteria);
    try {
        // A database error is shown, and the grid is still rebuilt below.
        reopenList(MainData, bookingListQuery(currentFilter()));
        MainData->showOnlyFields(shownColumns());
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    grdList->fitColumns();
    const QTreeWidgetItem* type = tv->currentItem();
    // Without a current tree item the grid covers all types, using the same ALL code as the tree
    // root.
    LoadVenueGrid(type ? type->data(0, Qt::UserRole).toString() : QStringLiteral("ALL"));
}

QWidgetList TSY_ChangDiOrder::queryCriteria() const {
    // Only the grid date is named as this page's query criterion.
    return {edtFindDate};
}

void TSY_ChangDiOrder::actInsetExecute() {
    TSY_ChangDiOrderDlg dlg(this);
    // The dialog gets the page's insert right, and the list is refreshed only when the dialog was
    // accepted.
    dlg.setWriteRight(rightOf(Inset));
    if (dlg.exec() == QDialog::Accepted)
        runQuery();
}

framework::PageStep TSY_ChangDiOrder::stepOf(PageAction which) {
    // Any action other than Delete, or Delete without a current row in an open, non-empty list,
    // gets the empty step.
    if (which != Delete || !MainData->isActive() || MainData->isEmpty() || !MainData->hasCurrent())
        return {};
    // The booking number and venue are captured now. The write then cancels the booking that was
    // current when Delete was chosen, even if the selection moves.
    const QString vouCode = MainData->text(QStringLiteral("vouCode")).trimmed();
    const QString venue = MainData->text(QStringLiteral("ChangDiCode")).trimmed();
    return {.check = [this, vouCode]() -> framework::Check {
                // A row that already has a cancelling user counts as cancelled and is refused with
                // an info message.
                if (!MainData->text(QStringLiteral("QxUser")).trimmed().isEmpty())
                    return framework::Refusal::info(
                        QStringLiteral("预订单号[%1]已取消!").arg(vouCode));
                return std::nullopt;
            },
            .question = QStringLiteral("是否取消场地[%1]此次的预订？")
                            .arg(MainData->text(QStringLiteral("ChangDiName"))),
            .write =
                [this, vouCode, venue] {
                    // A failed cancellation is raised so that the page step can report it.
                    framework::raiseFailure(
                        cancelBooking(vouCode, venue, LoginUserId(), rightOf(Delete)));
                },
            .after =
                [this] {
                    // The list shows the cancelled row where it was; the grid keeps its
                    // picture until the next rebuild.
                    const int row = MainData->currentRow();
                    runQuery();
                    if (row >= 0 && row < MainData->rowCount())
                        MainData->moveTo(row);
                }};
}

void TSY_ChangDiOrder::FillVenueTypeTree() {
    // Signals are blocked so that clearing and refilling the tree does not fire tvChange and rerun
    // the query.
    const QSignalBlocker block(tv);
    tv->clear();
    auto* root = new QTreeWidgetItem(tv, {QStringLiteral("全部")});
    // ALL is the root's code, and LoadVenueGrid receives it for the whole tree.
    root->setData(0, Qt::UserRole, QStringLiteral("ALL"));
    try {
        db::Sql q(QStringLiteral("SELECT ChangDiTypeCode, ChangDiTypeName FROM Bas_ChangDiType "
                                 "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST"));
        q.exec();
        while (q.next()) {
            auto* item = new QTreeWidgetItem(root, {q.value(1).toString()});
            // Type codes are trimmed before being stored, and names are shown as read. Only types
            // whose isStop is 'n' or null appear.
            item->setData(0, Qt::UserRole, q.value(0).toString().trimmed());
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    tv->expandAll();
    // The root becomes current while signals are still blocked, so this selection runs no query by
    // itself.
    tv->setCurrentItem(root);
}

void TSY_ChangDiOrder::LoadVenueGrid(const QString& typeCode) {
    // The type is remembered even when the read below fails.
    gridType_ = typeCode;
    // The progress window belongs to the unique_ptr and closes when this method returns. It is
    // shown only while the page is visible.
    auto progress = std::make_unique<TPub_ShowProgressfrm>(this);
    progress->setText(QStringLiteral("正在检索,请稍候......"));
    if (isVisible())
        progress->showNow();
    try {
        // The qualified call reaches the namespace's free function that reads the grid data, not
        // this member of the same name.
        const VenueGridData data = frontdesk::LoadVenueGrid(typeCode, edtFindDate->date());
        // The grid is built from the settings read at show time, the data just read and the
        // current time of day.
        StrGrid->showGrid(BuildVenueGrid(settings_, data, Clock::now().time()));
    } catch (const db::DbError&) {
        // The grid keeps what it showed; the next date or type choice reads again.
    }
}

void TSY_ChangDiOrder::edtFindDateChange() {
    // A date change reruns the whole query, the booking list included, not only the grid.
    runQuery();
}

void TSY_ChangDiOrder::tvChange() {
    // Choosing another type in the tree also reruns the whole query, which rebuilds the grid for
    // the newly current type.
    runQuery();
}

} // namespace vadu::frontdesk
