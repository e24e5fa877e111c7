/*
 * Implements the member leave page: a list of HY_Cardleave rows joined to member, card type and
 * user names, an edit panel (G3) for one leave, and a query panel of date, kind and user filters.
 * Rows are entered in the data set, and the BeforePost handler runs checkLeave, trims the card
 * code and stores the card's kind before the row is written. Approval and its withdrawal run
 * pro_Memberlv through a page step, then reread the list and return to the same leave. Approved
 * rows, recognised by a non-empty shUser, are highlighted in the grid, show the GImg stamp and are
 * refused for edit and delete.
 */
#include "members/leave/THY_leavefrm.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/RequiredLabel.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "members/leave/MemberLeave.h"
#include "members/pages/ListClauses.h"
#include "members/picker/THY_MemberDlg.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace vadu::members {

using framework::DataSet;
using framework::DateFilter;

namespace {

// The select ends in "WHERE " so every user appends a condition. The LEFT JOINs keep a leave whose
// member, card type or user row is missing, with nulls in the joined columns.
const char* const kListSql =
    "SELECT a.lvDate, a.CardCode, b.MemberName, c.CardTypeName, a.lvBegDate, a.lvEndDate, "
    "a.CancelDate, a.shUser, a.shdate, a.CreateUser, a.CreateDateTime, a.Memo, a.MemberType, "
    "d.SU_NM, e.SU_NM AS sh_Nm FROM HY_Cardleave a "
    "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
    "LEFT JOIN HY_CardType c ON c.CardTypeCode = b.CardTypeCode "
    "LEFT JOIN Sys_user d ON d.SU_ID = a.CreateUser "
    "LEFT JOIN Sys_user e ON e.SU_ID = a.shUser WHERE ";

// A pick icon inside the box: a code typed into it is a pick from the icon's list.
QAction* addPickButton(QLineEdit* edit) {
    return framework::addPickIcon(edit);
}

} // namespace

THY_leavefrm::THY_leavefrm(QWidget* parent) : TBase_WorkFrm(QStringLiteral("会员请假"), parent) {
    // The false condition opens the data set with its columns but no rows until a query is run.
    MainData->setSql(QString::fromUtf8(kListSql) + QStringLiteral("1 = 2"));
    // Rows are written back by the key (lvDate, CardCode), the same pair checkLeave tests for
    // duplicates.
    MainData->setUpdateTable(QStringLiteral("HY_Cardleave"),
                             {QStringLiteral("lvDate"), QStringLiteral("CardCode")});
    MainData->setReportName(QStringLiteral("会员请假资料"));
    MainData->setDisplayLabels({{"lvDate", "请假日期"},
                                {"CardCode", "会员卡号"},
                                {"MemberName", "会员姓名"},
                                {"CardTypeName", "卡类型"},
                                {"lvBegDate", "开始日期"},
                                {"lvEndDate", "结束日期"},
                                {"CancelDate", "销假日期"},
                                {"shUser", "审核用户"},
                                {"shdate", "审核时间"},
                                {"CreateUser", "登记用户"},
                                {"CreateDateTime", "登记时间"},
                                {"Memo", "备注"},
                                {"SU_NM", "登记用户名"},
                                {"sh_Nm", "审核用户名"}});
    // Day fields show the date only, while the two stamp fields below also show the time.
    for (const char* day : {"lvDate", "lvBegDate", "lvEndDate", "CancelDate"})
        MainData->field(QString::fromLatin1(day)).setDateFormat("yyyy-MM-dd");
    for (const char* at : {"shdate", "CreateDateTime"})
        MainData->field(QString::fromLatin1(at)).setDateFormat("yyyy-MM-dd HH:mm:ss");
    // The grid hides the selected MemberType and the two user-name columns.
    MainData->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({"lvDate", "CardCode", "MemberName", "CardTypeName", "lvBegDate",
                          "lvEndDate", "CancelDate", "shUser", "shdate", "CreateUser",
                          "CreateDateTime", "Memo"});
    });
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
        showG3();
        // One value fills all three days, so a new leave starts as a one-day leave requested
        // today.
        const QVariant today = db::toDbDate(Clock::today());
        d.setValue(QStringLiteral("CreateUser"), LoginUserId());
        d.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
        d.setValue(QStringLiteral("lvDate"), today);
        d.setValue(QStringLiteral("lvBegDate"), today);
        d.setValue(QStringLiteral("lvEndDate"), today);
        // A new row starts without approval stamps, so the grid highlight and GImg treat it as
        // unapproved.
        d.setValue(QStringLiteral("shUser"), QVariant());
        d.setValue(QStringLiteral("shdate"), QVariant());
    });
    MainData->on(DataSet::Event::AfterEdit, [this](DataSet&) { showG3(); });
    // Throwing DataSetAbort stops the post after the refusal is shown, so nothing is written.
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& d) {
        LeaveInput in;
        in.inserting = d.state() == framework::DataSetState::Insert;
        in.lvDate = d.value(QStringLiteral("lvDate"));
        in.cardCode = d.text(QStringLiteral("CardCode"));
        in.lvBegDate = d.value(QStringLiteral("lvBegDate"));
        in.lvEndDate = d.value(QStringLiteral("lvEndDate"));
        // On an edit the originally read key goes to checkLeave so the row is not counted as its
        // own duplicate.
        in.previousLvDate = db::readDate(d.originalValue(QStringLiteral("lvDate")));
        in.previousCardCode = d.originalValue(QStringLiteral("CardCode")).toString();
        if (const framework::Check refused = checkLeave(in)) {
            framework::showRefusal(*refused);
            const QString field = refused->field;
            // The focus change is queued for the event loop, so it runs after the abort has
            // unwound and the refusal has been shown.
            QTimer::singleShot(0, this, [this, field] { focusField(field); });
            throw framework::DataSetAbort();
        }
        // The trimmed code is written back only when it differs, and cardKind is looked up with
        // it; checkLeave has already confirmed the card exists.
        const QString card = in.cardCode.trimmed();
        if (card != in.cardCode)
            d.setValue(QStringLiteral("CardCode"), card);
        d.setValue(QStringLiteral("MemberType"), cardKind(card));
    });
    // The approved stamp follows the current row as the cursor moves.
    MainData->on(DataSet::Event::AfterScroll,
                 [this](DataSet& d) { GImg->setVisible(isApprovedRow(d)); });

    buildPanel();
    DataGridDBTableView2 = new framework::DataGrid(MainData, pnlMain);
    DataGridDBTableView2->setObjectName(QStringLiteral("DataGridDBTableView2"));
    DataGridDBTableView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Highlights a row when its shUser is non-empty; fieldIndex below 0 means the column is absent
    // and the row stays plain.
    DataGridDBTableView2->setItemDelegate(new framework::RowHighlightDelegate(
        [this](int row) {
            const int f = MainData->fieldIndex(QStringLiteral("shUser"));
            return f >= 0 && !MainData->valueAt(row, f).toString().isEmpty();
        },
        DataGridDBTableView2));
    mainLayout()->addWidget(DataGridDBTableView2, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(DataGridDBTableView2, footer);
    footer->addStretch(1);
    mainLayout()->addLayout(footer);
    connect(DataGridDBTableView2, &framework::DataGrid::rowActivated, this,
            [this](int) { showG3(); });
    buildQuery();
}

void THY_leavefrm::buildPanel() {
    G3 = new QFrame(pnlMain);
    G3->setObjectName(QStringLiteral("G3"));
    G3->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(G3);
    auto* title = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("会员请假"), G3);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    title->addWidget(caption);
    title->addStretch(1);
    btnBack = new QPushButton(QStringLiteral("返回"), G3);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setAutoDefault(false);
    connect(btnBack, &QPushButton::clicked, this, &THY_leavefrm::btnBackClick);
    title->addWidget(btnBack);
    outer->addLayout(title);

    auto* stamps = new QHBoxLayout;
    // Each stamp is a frameless read-only box bound to its field; the approval pair is drawn red.
    const auto stamp = [this, stamps](const QString& label, const QString& field, bool red) {
        auto* l = new QLabel(label, G3);
        auto* v = new QLineEdit(G3);
        v->setReadOnly(true);
        v->setFrame(false);
        if (red) {
            l->setStyleSheet(QStringLiteral("color: red"));
            v->setStyleSheet(QStringLiteral("color: red"));
        }
        framework::bindLineEdit(v, MainData, field);
        // The field itself is also made read-only, so the stamps can only be set by code such as
        // the AfterInsert handler.
        MainData->field(field).setReadOnly(true);
        stamps->addWidget(l);
        stamps->addWidget(v);
    };
    stamp(QStringLiteral("登记时间:"), QStringLiteral("CreateDateTime"), false);
    stamp(QStringLiteral("登记用户:"), QStringLiteral("CreateUser"), false);
    stamp(QStringLiteral("审核用户:"), QStringLiteral("shUser"), true);
    stamp(QStringLiteral("审核时间:"), QStringLiteral("shdate"), true);
    outer->addLayout(stamps);

    auto* body = new QHBoxLayout;
    auto* form = new QGridLayout;
    const auto dateEdit = [this](const QString& name, const QString& field) {
        auto* e = new framework::EntryDateEdit(G3);
        e->setObjectName(name);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        framework::bindDateEdit(e, MainData, field);
        return e;
    };
    // Each logical column takes two grid columns, label then widget. For example, col 1 puts the
    // label in grid column 2 and the widget in column 3.
    const auto place = [form, this](const QString& label, QWidget* w, int row, int col,
                                    bool required = false) {
        form->addWidget(framework::requiredLabel(label, required, G3), row, col * 2,
                        Qt::AlignRight);
        form->addWidget(w, row, col * 2 + 1);
    };
    edtlvDate = dateEdit(QStringLiteral("edtlvDate"), QStringLiteral("lvDate"));
    auto* lvBox = new QWidget(G3);
    auto* lvLine = new QHBoxLayout(lvBox);
    lvLine->setContentsMargins(0, 0, 0, 0);
    lvLine->addWidget(edtlvDate, 1);
    auto* clear = new QPushButton(QStringLiteral("清除"), lvBox);
    auto* today = new QPushButton(QStringLiteral("今天"), lvBox);
    for (QPushButton* b : {clear, today}) {
        b->setAutoDefault(false);
        lvLine->addWidget(b);
    }
    // Clear and Today act only while a row is being edited; in browse mode the buttons do nothing.
    connect(clear, &QPushButton::clicked, this, [this] {
        if (MainData->isEditing())
            MainData->setValue(QStringLiteral("lvDate"), QVariant());
    });
    connect(today, &QPushButton::clicked, this, [this] {
        if (MainData->isEditing())
            MainData->setValue(QStringLiteral("lvDate"), db::toDbDate(Clock::today()));
    });
    place(QStringLiteral("请假日期"), lvBox, 0, 0, true);
    edtCardCode = new QLineEdit(G3);
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    edtCardCode->setMaxLength(16);
    framework::bindLineEdit(edtCardCode, MainData, QStringLiteral("CardCode"));
    connect(addPickButton(edtCardCode), &QAction::triggered, this,
            &THY_leavefrm::edtCardCodeButtonClick);
    place(QStringLiteral("会员卡号"), edtCardCode, 0, 1, true);
    edtMemberName = new QLineEdit(G3);
    edtMemberName->setObjectName(QStringLiteral("edtMemberName"));
    edtMemberName->setEnabled(false);
    framework::bindLineEdit(edtMemberName, MainData, QStringLiteral("MemberName"));
    // Grid column 4 is to the right of the card code, which sits in columns 2 and 3.
    form->addWidget(edtMemberName, 0, 4);
    cxDBDateEdit1 = dateEdit(QStringLiteral("cxDBDateEdit1"), QStringLiteral("lvBegDate"));
    cxDBDateEdit2 = dateEdit(QStringLiteral("cxDBDateEdit2"), QStringLiteral("lvEndDate"));
    place(QStringLiteral("开始日期"), cxDBDateEdit1, 1, 0);
    place(QStringLiteral("结束日期"), cxDBDateEdit2, 1, 1);
    auto* memo = new QLineEdit(G3);
    memo->setObjectName(QStringLiteral("edtMemo"));
    memo->setMaxLength(200);
    framework::bindLineEdit(memo, MainData, QStringLiteral("Memo"));
    place(QStringLiteral("备注"), memo, 2, 0);
    form->addWidget(memo, 2, 1, 1, 4);
    body->addLayout(form, 1);
    // A text badge stands in for the approved image; it starts hidden and is shown only for
    // approved rows.
    GImg = new QLabel(QStringLiteral("已审核"), G3);
    GImg->setObjectName(QStringLiteral("GImg"));
    GImg->setAlignment(Qt::AlignCenter);
    GImg->setFixedSize(110, 56);
    GImg->setStyleSheet(QStringLiteral("color: #c00000; border: 3px solid #c00000; "
                                       "border-radius: 8px; font-size: 20px; font-weight: bold"));
    GImg->hide();
    body->addWidget(GImg);
    outer->addLayout(body);
    // The panel stays hidden until an insert, an edit or a row activation calls showG3.
    G3->hide();
    mainLayout()->addWidget(G3);
}

void THY_leavefrm::buildQuery() {
    auto* panel = new QWidget(queryFields());
    auto* g = new QGridLayout(panel);
    // Report templates read the filters by these names (GetControlValue).
    const auto date = [panel](const QString& caption, const char* name) {
        auto* filter = new DateFilter(caption, panel);
        filter->setObjectName(QLatin1String(name));
        return filter;
    };
    // Each range puts the "from" filter in grid columns 0–1 and the "to" filter in columns 2–3 of
    // one row, and writes both pointers back through the out-parameters.
    const auto range = [date, g](const QString& caption, DateFilter** from, const char* fromName,
                                 DateFilter** to, const char* toName, int row) {
        *from = date(caption, fromName);
        *to = date(QStringLiteral("至"), toName);
        g->addWidget(*from, row, 0, 1, 2);
        g->addWidget(*to, row, 2, 1, 2);
    };
    range(QStringLiteral("登记日期"), &edtStartDate, "edtStartDate", &edtEndDate, "edtEndDate", 0);
    range(QStringLiteral("请假日期"), &edtQJBegDate, "edtQJBegDate", &edtQJEndDate, "edtQJEndDate",
          1);
    range(QStringLiteral("销假日期"), &edtXJBegDate, "edtXJBegDate", &edtXJEndDate, "edtXJEndDate",
          2);
    range(QStringLiteral("审核日期"), &edtshBegDate, "edtshBegDate", &edtshEndDate, "edtshEndDate",
          3);
    // Ticked by default, so after FormShow dates it to today the first list is limited to leaves
    // whose span covers today.
    edtQJQJ = date(QStringLiteral("请假区间"), "edtQJQJ");
    edtQJQJ->setTicked(true);
    g->addWidget(edtQJQJ, 4, 0, 1, 2);
    auto* kinds = new QHBoxLayout;
    grpMemType = new QButtonGroup(this);
    grpMemType->setObjectName(QStringLiteral("grpMemType"));
    const QStringList names = {QStringLiteral("全部"), QStringLiteral("储值卡"),
                               QStringLiteral("计次卡"), QStringLiteral("时段卡")};
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QRadioButton(names.at(i), panel);
        // Button ids follow the list order: 0 adds no filter, and 1 to 3 are compared with
        // MemberType in readQuery. For example, the third button gives id 2 and "a.MemberType =
        // 2".
        grpMemType->addButton(b, i);
        kinds->addWidget(b);
    }
    grpMemType->button(0)->setChecked(true);
    g->addLayout(kinds, 5, 0, 1, 4);
    // The name box takes the code's object name plus 'M', for example edtDJYH and edtDJYHM, the
    // names the report templates look up.
    const auto picker = [this, panel, g](const QString& caption, QLineEdit** code, QLineEdit** name,
                                         int row, const QString& objectName) {
        *code = new QLineEdit(panel);
        *name = new QLineEdit(panel);
        (*code)->setObjectName(objectName);
        (*name)->setObjectName(objectName + QLatin1Char('M'));
        (*name)->setEnabled(false);
        g->addWidget(new QLabel(caption, panel), row, 0, Qt::AlignRight);
        g->addWidget(*code, row, 1);
        g->addWidget(*name, row, 2, 1, 2);
        // A code typed by hand no longer has the picked name.
        connect(*code, &QLineEdit::textEdited, *name, &QLineEdit::clear);
        return addPickButton(*code);
    };
    connect(picker(QStringLiteral("登记用户"), &edtDJYH, &edtDJYHM, 6, QStringLiteral("edtDJYH")),
            &QAction::triggered, this, &THY_leavefrm::edtDJYHButtonClick);
    connect(picker(QStringLiteral("审核用户"), &edtSHYH, &edtSHYHM, 7, QStringLiteral("edtSHYH")),
            &QAction::triggered, this, &THY_leavefrm::edtSHYHButtonClick);
    connect(picker(QStringLiteral("会员卡号"), &edtHYKH, &edtHYKHM, 8, QStringLiteral("edtHYKH")),
            &QAction::triggered, this, &THY_leavefrm::edtHYKHButtonClick);
    // The panel joins the query area's existing layout, or gets a new vertical layout when the
    // area has none.
    if (auto* layout = queryFields()->layout())
        layout->addWidget(panel);
    else
        (new QVBoxLayout(queryFields()))->addWidget(panel);
}

void THY_leavefrm::FormShow() {
    TBase_WorkFrm::FormShow();
    setActionVisible(Query, true);
    const QDate today = Clock::today();
    // Every date filter starts at today; whether a filter counts is decided by its tick, not by
    // its date.
    for (DateFilter* f : {edtStartDate, edtEndDate, edtQJBegDate, edtQJEndDate, edtXJBegDate,
                          edtXJEndDate, edtshBegDate, edtshEndDate, edtQJQJ})
        f->setDate(today);
    G3->hide();
    runQuery();
}

void THY_leavefrm::readQuery(const TakenCriteria& criteria) {
    TBase_WorkFrm::readQuery(criteria);
    ListClauses c;
    c.dayRange(QStringLiteral("a.CreateDateTime"), edtStartDate, edtEndDate);
    c.dayRange(QStringLiteral("a.lvDate"), edtQJBegDate, edtQJEndDate);
    c.dayRange(QStringLiteral("a.CancelDate"), edtXJBegDate, edtXJEndDate);
    c.dayRange(QStringLiteral("a.shdate"), edtshBegDate, edtshEndDate);
    // Keeps leaves whose first day is on or before the day and whose last day is on or after it.
    // For example, a leave from the 3rd to the 5th matches days 3, 4 and 5 but not the 6th.
    if (const auto d = edtQJQJ->value()) {
        c.add(QStringLiteral("a.lvBegDate <= %1"), db::toDbDate(*d));
        c.add(QStringLiteral("a.lvEndDate >= %1"), db::toDbDate(*d));
    }
    // Id 0 ("all") and a group with no checked button (-1) add no kind condition.
    if (const int kind = grpMemType->checkedId(); kind > 0)
        c.add(QStringLiteral("a.MemberType = %1"), QString::number(kind));
    c.equalText(QStringLiteral("a.CreateUser"), edtDJYH);
    c.equalText(QStringLiteral("a.shUser"), edtSHYH);
    c.equalText(QStringLiteral("a.CardCode"), edtHYKH);
    // The list is put back into browse mode before it is reopened with the new conditions.
    MainData->setReadOnly(true);
    // Ordered by an expression: SQLite would otherwise walk the whole table in key order
    // rather than find the leaves of the period through their end-date index and sort them.
    c.reopen(*MainData, QString::fromUtf8(kListSql),
             QStringLiteral(" ORDER BY COALESCE(a.lvDate, a.lvDate), a.CardCode"));
    // Set here for whichever row is current after the reopen, not only on a later scroll.
    GImg->setVisible(isApprovedRow(*MainData));
    framework::fitGridColumns(DataGridDBTableView2);
}

void THY_leavefrm::actEditExecute() {
    // Editing goes ahead only when refuseApprovedRow has not refused the current row as approved.
    if (!refuseApprovedRow(*MainData, QStringLiteral("已审核不能编辑")))
        TBase_WorkFrm::actEditExecute();
}

// ShenHe and FanShen map to pro_Memberlv flags "1" and "2". Delete keeps the base step but wraps
// it so an approved row is refused, and an empty base step is passed through as it is.
framework::PageStep THY_leavefrm::stepOf(PageAction which) {
    if (which == ShenHe)
        return procedureStep(QStringLiteral("1"), askAuditText());
    if (which == FanShen)
        return procedureStep(QStringLiteral("2"), askUnauditText());
    framework::PageStep step = TBase_WorkFrm::stepOf(which);
    if (which != Delete || step.empty())
        return step;
    return refusingApprovedDelete(std::move(step), *MainData);
}

void THY_leavefrm::actSaveExecute() {
    // Saves of other data sets, or with no pending edit, take the base path.
    if (CurrentDataSet() != MainData || !MainData->isEditing()) {
        TBase_WorkFrm::actSaveExecute();
        return;
    }
    if (!MainData->post()) {
        // Another workstation may have stored the same request day and card after the check
        // passed: the key refuses the row, and the check says why.
        if (MainData->lastFailure() == DataSet::Failure::Database) {
            // checkLeave reads the database and may throw; the catch falls through to the data
            // set's own error.
            try {
                // The state is still Insert or Edit because the post failed, so the same input as
                // in BeforePost is rebuilt.
                LeaveInput in;
                in.inserting = MainData->state() == framework::DataSetState::Insert;
                in.lvDate = MainData->value(QStringLiteral("lvDate"));
                in.cardCode = MainData->text(QStringLiteral("CardCode"));
                in.lvBegDate = MainData->value(QStringLiteral("lvBegDate"));
                in.lvEndDate = MainData->value(QStringLiteral("lvEndDate"));
                in.previousLvDate = db::readDate(MainData->originalValue(QStringLiteral("lvDate")));
                in.previousCardCode =
                    MainData->originalValue(QStringLiteral("CardCode")).toString();
                if (const framework::Check refused = checkLeave(in)) {
                    framework::showRefusal(*refused);
                    return;
                }
            } catch (const db::DbError&) {
                // the database's own message below says what went wrong
            }
        }
        // Shows the data set's error unless the failure is a refusal that carries no text.
        if (MainData->lastFailure() != DataSet::Failure::Refused ||
            !MainData->lastError().isEmpty())
            framework::showDataSetError(*MainData);
        return;
    }
    // After a successful post the page returns to browse mode and confirms the save.
    MainData->setReadOnly(true);
    ShowInfoMsg(savedText());
}

QString THY_leavefrm::procedureUser(const QString& flag) const {
    // On withdrawal the row's approver is passed, or an empty id when there is no current row.
    if (flag == QLatin1String("2"))
        return MainData->hasCurrent() ? MainData->text(QStringLiteral("shUser")) : QString();
    return LoginUserId();
}

framework::PageStep THY_leavefrm::procedureStep(const QString& flag, const QString& question) {
    // No step is offered without an open data set and a current row, or while a row is being
    // edited.
    if (!MainData->isActive() || !MainData->hasCurrent() || MainData->isEditing())
        return {};
    // The key is captured now, because runQuery in the after-step reopens the list and loses the
    // current row.
    const QString card = MainData->text(QStringLiteral("CardCode"));
    const QDate day = db::readDate(MainData->value(QStringLiteral("lvDate")));
    const QString user = procedureUser(flag);
    // The write and after closures are separate copies; the shared pointer carries the procedure's
    // message from one to the other.
    auto message = std::make_shared<QString>();
    return {.question = question,
            .write = [card, day, user, flag,
                      message] { *message = pro_Memberlv(card, day, user, flag); },
            .after =
                [this, card, day, message] {
                    // An empty message shows nothing and leaves the list as it stands.
                    if (message->isEmpty())
                        return;
                    ShowInfoMsg(*message);
                    runQuery();
                    // Searches the reread list for the same card and request day. If the filters
                    // now exclude the leave, the cursor stays where the reopen left it.
                    for (int row = 0; row < MainData->rowCount(); ++row) {
                        if (MainData->valueAt(row, MainData->fieldIndex(QStringLiteral("CardCode")))
                                    .toString() == card &&
                            db::readDate(MainData->valueAt(
                                row, MainData->fieldIndex(QStringLiteral("lvDate")))) == day) {
                            MainData->moveTo(row);
                            break;
                        }
                    }
                }};
}

void THY_leavefrm::showG3() {
    G3->show();
}

void THY_leavefrm::btnBackClick() {
    // An edit is cancelled only while the Cancel action is visible, and the panel is then hidden
    // either way.
    if (MainData->isEditing() && actCancel->isVisible())
        actCancelExecute();
    G3->hide();
}

void THY_leavefrm::edtCardCodeButtonClick() {
    // The member picker is offered only while a row is being edited.
    if (!MainData->isEditing())
        return;
    THY_MemberDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    MainData->setValue(QStringLiteral("CardCode"), dlg.CardCode);
    // The joined name columns are filled by hand, so the panel shows the member without rereading
    // the list.
    MainData->setValue(QStringLiteral("MemberName"), dlg.MemberName);
    MainData->setValue(QStringLiteral("CardTypeName"), dlg.CardTypeName);
}

void THY_leavefrm::edtHYKHButtonClick() {
    THY_MemberDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // setText does not emit textEdited, so the picked name set next is not cleared by the
    // connection made in buildQuery.
    edtHYKH->setText(dlg.CardCode);
    edtHYKHM->setText(dlg.MemberName);
}

void THY_leavefrm::edtDJYHButtonClick() {
    pickUser(*this, edtDJYH, edtDJYHM);
}

void THY_leavefrm::edtSHYHButtonClick() {
    pickUser(*this, edtSHYH, edtSHYHM);
}

void THY_leavefrm::focusField(const QString& field) {
    // A field other than these four leaves the focus where it is.
    QWidget* target = nullptr;
    if (field == QLatin1String("lvDate"))
        target = edtlvDate;
    else if (field == QLatin1String("CardCode"))
        target = edtCardCode;
    else if (field == QLatin1String("lvBegDate"))
        target = cxDBDateEdit1;
    else if (field == QLatin1String("lvEndDate"))
        target = cxDBDateEdit2;
    if (target)
        target->setFocus();
}

} // namespace vadu::members
