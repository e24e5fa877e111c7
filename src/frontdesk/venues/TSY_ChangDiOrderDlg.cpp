/*
 * Books one or more resources, venues by default, for a client and a span. The constructor lays
 * out a tree of active types and their venues, the list of resources chosen for this booking, a
 * panel of bookings already made, and the client and time form, and it wires the keys and buttons.
 * FormShow sets the defaults and calls the fillResources hook. Resources reach the chosen list by
 * typed code, checked by resourceRefusal, or from the tree. A member is loaded from the card box
 * or the reader into member_. btnOKClick checks the form, builds a BookingInput and passes it with
 * kind_ to bookResources.
 */
#include "frontdesk/venues/TSY_ChangDiOrderDlg.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/pickers/DateTimeMaskEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueTimes.h"
#include "members/cards/CardReadButton.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vadu::frontdesk {

namespace {

// Builds a read-only table with one column per caption, where one whole row is selected at a time.
// Its last column stretches to fill the width.
QTableWidget* table(QWidget* parent, const QStringList& captions) {
    auto* t = new QTableWidget(0, int(captions.size()), parent);
    t->setHorizontalHeaderLabels(captions);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(22);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Appends a row and fills it from column 0 with one item per value. Any columns beyond the given
// values stay without items.
void appendRow(QTableWidget* t, const QStringList& values) {
    const int row = t->rowCount();
    t->insertRow(row);
    for (int c = 0; c < values.size(); ++c)
        t->setItem(row, c, new QTableWidgetItem(values[c]));
}

bool blankTime(const QString& text) {
    return framework::typedDateIsEmpty(text);
}

} // namespace

// kind_ starts as the venue kind. The left column (code box and tree) gets stretch 2 and the right
// column gets 5.
TSY_ChangDiOrderDlg::TSY_ChangDiOrderDlg(QWidget* parent)
    : TBaseDialog_frm(parent), kind_(&venueBookingKind()) {
    setObjectName(QStringLiteral("TSY_ChangDiOrderDlg"));
    setWindowTitle(QStringLiteral("场地预订"));
    auto* main = new QHBoxLayout(RzPanel1);

    auto* left = new QVBoxLayout;
    pnlLeft = left;
    auto* codeRow = new QHBoxLayout;
    lblSPH = new QLabel(QStringLiteral("场地编码(F2)"), RzPanel1);
    codeRow->addWidget(lblSPH);
    edtSPH = new QLineEdit(RzPanel1);
    edtSPH->setMaxLength(10);
    btnSPH = new QToolButton(RzPanel1);
    btnSPH->setText(QStringLiteral("..."));
    codeRow->addWidget(edtSPH, 1);
    codeRow->addWidget(btnSPH);
    left->addLayout(codeRow);
    tv = new QTreeWidget(RzPanel1);
    tv->setHeaderHidden(true);
    left->addWidget(tv, 1);
    main->addLayout(left, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    btnAdd = new QPushButton(QStringLiteral(">>"), RzPanel1);
    btnDel = new QPushButton(QStringLiteral("<<"), RzPanel1);
    btnAdd->setFixedWidth(40);
    btnDel->setFixedWidth(40);
    btnAdd->setAutoDefault(false);
    btnDel->setAutoDefault(false);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDel);
    buttons->addStretch(1);
    main->addLayout(buttons);

    auto* right = new QVBoxLayout;
    auto* grpVenues = new QGroupBox(QStringLiteral("本次预订的场地"), RzPanel1);
    auto* gv = new QVBoxLayout(grpVenues);
    grdVenues = table(grpVenues, {QStringLiteral("场地编码"), QStringLiteral("场地名称")});
    gv->addWidget(grdVenues);
    right->addWidget(grpVenues, 3);
    auto* grpBooked = new QGroupBox(QStringLiteral("已被预订的场地信息"), RzPanel1);
    auto* gb = new QVBoxLayout(grpBooked);
    grdBooked = table(grpBooked, {QStringLiteral("场地名称"), QStringLiteral("预订客人"),
                                  QStringLiteral("预订电话"), QStringLiteral("预抵时间"),
                                  QStringLiteral("预离时间")});
    // Only the first four columns get fixed widths. The fifth column, departure, takes the rest of
    // the width through setStretchLastSection.
    for (const auto& [column, width] : {std::pair{0, 70}, {1, 70}, {2, 90}, {3, 115}})
        grdBooked->setColumnWidth(column, width);
    grdVenues->setColumnWidth(0, 90);
    gb->addWidget(grdBooked);
    right->addWidget(grpBooked, 2);

    auto* form = new QFormLayout;
    edtCardCode = new QLineEdit(RzPanel1);
    edtCardCode->setMaxLength(16);
    btnReadCard = new QToolButton(RzPanel1);
    btnReadCard->setText(QStringLiteral("读卡"));
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(edtCardCode, 1);
    cardRow->addWidget(btnReadCard);
    edtMemberName = new QLineEdit(RzPanel1);
    edtMemberName->setMaxLength(60);
    edtPhone = new QLineEdit(RzPanel1);
    edtPhone->setMaxLength(30);
    edtBeginTime = new framework::DateTimeMaskEdit(RzPanel1);
    // The name matches the field that bookResources attaches to its arrival refusals, so such a
    // refusal can be tied to this box.
    edtBeginTime->setObjectName(kArrivalField);
    edtXSS = new QLineEdit(RzPanel1);
    edtEndTime = new framework::DateTimeMaskEdit(RzPanel1);
    mm1 = new QPlainTextEdit(RzPanel1);
    mm1->setFixedHeight(48);
    form->addRow(QStringLiteral("会员卡号"), cardRow);
    form->addRow(QStringLiteral("预订客人"), edtMemberName);
    form->addRow(QStringLiteral("预订电话"), edtPhone);
    form->addRow(QStringLiteral("预抵时间"), edtBeginTime);
    form->addRow(QStringLiteral("小时数"), edtXSS);
    form->addRow(QStringLiteral("预离时间"), edtEndTime);
    form->addRow(QStringLiteral("备注"), mm1);
    right->addLayout(form);
    main->addLayout(right, 5);
    resize(820, 660);

    // OK is not auto-default, so Enter inside the form does not book. F4 books instead, through
    // keyPressEvent.
    connect(btnOK, &QPushButton::clicked, this, &TSY_ChangDiOrderDlg::btnOKClick);
    btnOK->setAutoDefault(false);
    connect(edtSPH, &QLineEdit::returnPressed, this, &TSY_ChangDiOrderDlg::edtSPHKeyDown);
    connect(btnSPH, &QToolButton::clicked, this, &TSY_ChangDiOrderDlg::edtSPHButtonClick);
    // A typed code is a pick from the bookable ones; one the list does not offer is refused
    // with the reason Enter gives.
    framework::openPickerByKeys(edtSPH, btnSPH);
    // The callback needs only the refusal text, so the looked-up name is discarded.
    framework::refuseTypedCodeBy(edtSPH, [this](const QString& code) {
        QString name;
        return resourceRefusal(code, &name);
    });
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this] { tvDblClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { addSelected(); });
    connect(btnDel, &QPushButton::clicked, this, &TSY_ChangDiOrderDlg::btnDelClick);
    connect(grdVenues, &QTableWidget::cellDoubleClicked, this, [this] { btnDelClick(); });
    connect(btnReadCard, &QToolButton::clicked, this, &TSY_ChangDiOrderDlg::btnReadCardClick);
    connect(edtCardCode, &QLineEdit::returnPressed, this,
            [this] { LoadBookingMember(edtCardCode->text().trimmed()); });
    // Enter moves the focus down the form: name, phone, arrival, hours, then memo.
    connect(edtMemberName, &QLineEdit::returnPressed, edtPhone, [this] { edtPhone->setFocus(); });
    connect(edtPhone, &QLineEdit::returnPressed, this, [this] { edtBeginTime->setFocus(); });
    connect(edtBeginTime, &QLineEdit::returnPressed, this, [this] { edtXSS->setFocus(); });
    connect(edtXSS, &QLineEdit::returnPressed, this, [this] { mm1->setFocus(); });
    // Each edit of the hours recomputes the departure time (edtXSSChange).
    connect(edtXSS, &QLineEdit::textChanged, this, &TSY_ChangDiOrderDlg::edtXSSChange);
}

// Returns the codes from column 0 in row order. addVenue keeps them unique.
QStringList TSY_ChangDiOrderDlg::bookedVenues() const {
    QStringList codes;
    for (int r = 0; r < grdVenues->rowCount(); ++r)
        codes << grdVenues->item(r, 0)->text();
    return codes;
}

void TSY_ChangDiOrderDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    edtBeginTime->setText(venueTimeText(Clock::now()));
    edtEndTime->clear();
    // Signals are blocked, so this "1" does not run edtXSSChange. The departure, cleared just
    // above, stays empty until the hours are edited.
    edtXSS->blockSignals(true);
    edtXSS->setText(QStringLiteral("1"));
    edtXSS->blockSignals(false);
    // A database error is shown, and the dialog still opens with whatever was filled.
    try {
        fillResources();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    // The reader's medium is kept so btnReadCardClick can build a reader of the same kind later.
    const members::CardReadButton reader = members::CardReadButton::fromSettings();
    medium_ = reader.medium();
    reader.setUp(btnReadCard);
    edtCardCode->setFocus();
}

// Fills the tree, then looks up the preset ChangDiCode. If the code has a row in Bas_ChangDi, the
// venue is added to the chosen list and its booking for today is shown. This lookup does not test
// isStop.
void TSY_ChangDiOrderDlg::fillResources() {
    FillVenueTree();
    const auto r = db::firstRow(
        QStringLiteral("SELECT ChangDiCode, ChangDiName FROM Bas_ChangDi WHERE ChangDiCode = :c"),
        {{"c", ChangDiCode.trimmed()}});
    if (r) {
        addVenue(r->value(QStringLiteral("ChangDiCode")).toString().trimmed(),
                 r->value(QStringLiteral("ChangDiName")).toString().trimmed());
        showBookingOf(ChangDiCode.trimmed());
    }
}

// F2 jumps to the code box with its text selected. F4 acts as OK. Every other key goes to the base
// dialog.
void TSY_ChangDiOrderDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        edtSPH->setFocus();
        edtSPH->selectAll();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        btnOKClick();
        return;
    }
    TBaseDialog_frm::keyPressEvent(event);
}

// Builds a two-level tree. Active types become top nodes and active venues become their leaves.
// Each node keeps its trimmed code in Qt::UserRole. Both lists follow OrderID with nulls first,
// then code.
void TSY_ChangDiOrderDlg::FillVenueTree() {
    tv->clear();
    db::Sql types(QStringLiteral("SELECT ChangDiTypeCode, ChangDiTypeName FROM Bas_ChangDiType "
                                 "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST, "
                                 "ChangDiTypeCode"));
    types.exec();
    std::map<QString, QTreeWidgetItem*> nodes;
    while (types.next()) {
        auto* node = new QTreeWidgetItem(tv, {types.value(1).toString().trimmed()});
        const QString code = types.value(0).toString().trimmed();
        node->setData(0, Qt::UserRole, code);
        nodes[code] = node;
    }
    db::Sql venues(QStringLiteral("SELECT ChangDiCode, ChangDiName, ChangDiTypeCode FROM "
                                  "Bas_ChangDi WHERE COALESCE(isStop, 'n') = 'n' ORDER BY "
                                  "OrderID NULLS FIRST, ChangDiCode"));
    venues.exec();
    while (venues.next()) {
        // A venue whose type is stopped or not listed has no node, so the venue is left out of the
        // tree.
        const auto type = nodes.find(venues.value(2).toString().trimmed());
        if (type == nodes.end())
            continue;
        auto* leaf = new QTreeWidgetItem(type->second, {venues.value(1).toString().trimmed()});
        leaf->setData(0, Qt::UserRole, venues.value(0).toString().trimmed());
    }
    tv->expandAll();
}

// A code already in the list is ignored, so double-clicking the same venue twice still gives one
// row.
void TSY_ChangDiOrderDlg::addVenue(const QString& code, const QString& name) {
    if (!bookedVenues().contains(code))
        appendRow(grdVenues, {code, name});
}

// Shows the first live booking of the resource that touches today. The booking is skipped when a
// row with the same resource name is already listed, so the panel holds one row per name.
void TSY_ChangDiOrderDlg::showBookingOf(const QString& code) {
    const auto info = bookingCoveringDay(code, Clock::today());
    if (!info)
        return;
    for (int r = 0; r < grdBooked->rowCount(); ++r)
        if (grdBooked->item(r, 0)->text() == info->ChangDiName)
            return;
    appendRow(grdBooked, {info->ChangDiName, info->OrderClient, info->Phone,
                          venueTimeText(info->begin), venueTimeText(info->end)});
}

// An empty refusal means the code is bookable; only then is the name looked up and written to
// *name. On a refusal, *name is left untouched.
QString TSY_ChangDiOrderDlg::resourceRefusal(const QString& code, QString* name) {
    const QString refusal = bookableVenueRefusal(code);
    if (refusal.isEmpty())
        *name =
            db::scalar(QStringLiteral("SELECT ChangDiName FROM Bas_ChangDi WHERE ChangDiCode = :c"),
                       {{"c", code}})
                .toString()
                .trimmed();
    return refusal;
}

// Enter in the code box. A valid code is added and the focus moves on to the card box. An empty
// code gets the refusal as an information prompt, and any other refusal as an error; in both cases
// the focus stays on the code box. This path does not fill the booked-venues panel.
void TSY_ChangDiOrderDlg::edtSPHKeyDown() {
    const QString code = edtSPH->text().trimmed();
    QString refusal;
    try {
        QString name;
        refusal = resourceRefusal(code, &name);
        if (refusal.isEmpty())
            addVenue(code, name);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (!refusal.isEmpty()) {
        if (code.isEmpty())
            ShowInfoMsg(refusal);
        else
            ShowErrorMsg(refusal);
        edtSPH->setFocus();
        return;
    }
    edtCardCode->setFocus();
}

// The picker offers venues whose isStop is 'n'. The chosen code is only written to the box; Enter
// there adds it.
void TSY_ChangDiOrderDlg::edtSPHButtonClick() {
    if (PickFromSql(QStringLiteral("select ChangDiCode,ChangDiName From Bas_ChangDi where "
                                   "isStop='n' order by orderID NULLS FIRST"),
                    {QStringLiteral("场地编码"), QStringLiteral("场地名称")}, {0, 1}))
        edtSPH->setText(PickValues.value(0).toString());
}

// By default, the >> button adds the tree's current item, just as a double-click does.
void TSY_ChangDiOrderDlg::addSelected() {
    tvDblClick();
}

// Acts only on leaves: nodes without a parent (types) or with children are ignored. A database
// error while showing the leaf's booking is reported, and the venue is still added.
void TSY_ChangDiOrderDlg::tvDblClick() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node || !node->parent() || node->childCount() > 0)
        return;
    const QString code = node->data(0, Qt::UserRole).toString();
    try {
        showBookingOf(code);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    addVenue(code, node->text(0));
    edtCardCode->setFocus();
}

// Removes the current chosen row; with no current row, nothing is removed.
void TSY_ChangDiOrderDlg::btnDelClick() {
    const int row = grdVenues->currentRow();
    if (row >= 0)
        grdVenues->removeRow(row);
}

// Looks up a member by the given card text. On a miss, member_ and the name are cleared, the
// outcome is shown, and the card text is selected for retyping. On a hit, the card box is set to
// the member's own card code, so a later mismatch check in btnOKClick compares like with like.
void TSY_ChangDiOrderDlg::LoadBookingMember(const QString& text) {
    VenueMemberLookup found;
    try {
        found = lookupVenueMember(text, {}, false);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (!found.member) {
        member_.reset();
        framework::showOutcome(found, this);
        edtMemberName->clear();
        edtCardCode->selectAll();
        return;
    }
    member_ = found.member;
    edtCardCode->setText(member_->CardCode);
    edtMemberName->setText(member_->MemberName);
    edtMemberName->setFocus();
}

// The reader's result goes through the same lookup as a card code typed and confirmed with Enter.
void TSY_ChangDiOrderDlg::btnReadCardClick() {
    LoadBookingMember(members::CardReadButton(medium_).read());
}

// The departure is rewritten only when leaveTimeForHours yields a value for the current arrival
// and hours. Otherwise the departure keeps its text.
void TSY_ChangDiOrderDlg::edtXSSChange() {
    if (const auto leave = leaveTimeForHours(edtBeginTime->text(), edtXSS->text()))
        edtEndTime->setText(*leave);
}

// Only local checks run here, in this order: list not empty, arrival present and parsable,
// departure present. bookResources also refuses a departure that is invalid or not after the
// arrival, and an arrival before now.
void TSY_ChangDiOrderDlg::btnOKClick() {
    if (grdVenues->rowCount() == 0) {
        ShowInfoMsg(kind_->emptyText);
        edtSPH->setFocus();
        return;
    }
    if (blankTime(edtBeginTime->text())) {
        ShowInfoMsg(QStringLiteral("请输入预抵时间!"));
        edtBeginTime->setFocus();
        return;
    }
    if (!parseVenueTime(edtBeginTime->text()).isValid()) {
        ShowInfoMsg(QStringLiteral("预抵时间格式有误!"));
        edtBeginTime->setFocus();
        return;
    }
    if (blankTime(edtEndTime->text())) {
        ShowInfoMsg(QStringLiteral("请输入预离时间!"));
        edtEndTime->setFocus();
        return;
    }
    // Example: the card was looked up as 8001 and the box was then edited to 8002 without Enter.
    // The dialog warns and books nothing until the card is looked up again.
    if (member_ && edtCardCode->text().trimmed() != member_->CardCode) {
        ShowWarningMsg(QStringLiteral("会员卡号[%1]已更改为[%2],请查证!")
                           .arg(member_->CardCode, edtCardCode->text().trimmed()));
        return;
    }
    GetBusinessDate();
    BookingInput in;
    in.venues = bookedVenues();
    // Member fields come only from a looked-up member. A card code that was typed but never looked
    // up is not sent.
    if (member_) {
        in.CardCode = member_->CardCode;
        in.MemberType = member_->MemberType;
        in.CardTypeCode = member_->CardTypeCode;
    }
    in.OrderClient = edtMemberName->text();
    in.Phone = edtPhone->text();
    in.Memo = mm1->toPlainText();
    in.begin = parseVenueTime(edtBeginTime->text());
    in.end = parseVenueTime(edtEndTime->text());
    in.machineName = MachineName;
    in.shiftCode = ShiftCode;
    in.userId = LoginUserId();
    in.right = writeRight();
    // When showOutcome reports a refusal or failure, the dialog stays open with the form as it
    // was.
    const DeskOutcome out = bookResources(*kind_, in);
    if (framework::showOutcome(out, this, QStringLiteral("预订失败!")))
        return;
    // The voucher number is kept for bookedNumber before the dialog closes.
    number_ = out.vouCode;
    accept();
}

} // namespace vadu::frontdesk
