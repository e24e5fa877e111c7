/*
 * Opens bills on one or more wristbands at once. The main wristband (MainShouPaiCode, set before
 * showing) is always the first row of the list; free wristbands move in from a tree grouped by
 * type, each row may take a free locker, and a member card may be attached. OK/F4 checks the list
 * and the member, then OpenWristbandBills writes the bills; F3 does the same with the last bill
 * written locked, hides this dialog, runs the registered ordering dialog on that bill and unlocks
 * it afterwards. Moving a wristband into the list deletes its tree node and removal recreates it,
 * so the tree shows only wristbands not yet listed.
 */
#include "orderdesk/openbills/TSY_SPKDDlg.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/numbers/Money.h"
#include "framework/pages/CellEditDelegate.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/pages/MemberPhoto.h"
#include "frontdesk/sound/PlayResultSound.h"
#include "frontdesk/venues/VenueOpening.h"
#include "members/cards/CardReadButton.h"
#include "shell/ScreenCatalogue.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace vadu::orderdesk {

namespace {

constexpr const char* kOrderingDialog = "TSY_ItemXDDlg";

// Why a locker in the list cannot be opened with: unknown, stopped or taken; empty when free.
// Throws db::DbError.
QString lockerRefusal(const QString& code) {
    // Used by the list's locker cell and by checkBeforeOpening alike, so a locker refused when
    // typed is refused the same way when the bills open.
    return frontdesk::openingLockerRefusal(code, QStringLiteral("[%1]不存在,请查证!"),
                                           lockerTakenText(QStringLiteral("%1")));
}

QLineEdit* readOnly(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

QToolButton* toolButton(QWidget* parent, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    return b;
}

// Only ItemIsEditable is cleared, so a read-only cell stays enabled and selectable.
QTableWidgetItem* cell(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A missing item reads as empty text instead of being dereferenced.
QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// FormShow enables the F3 button from this, and F3 runs only when that button is enabled.
bool orderingDialogRegistered() {
    return bool(
        shell::ScreenCatalogue::instance().billDialogFactory(QString::fromLatin1(kOrderingDialog)));
}

} // namespace

TSY_SPKDDlg::TSY_SPKDDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_SPKDDlg"));
    // The number is still empty here; FormShow sets the title again once MainShouPaiCode is known.
    setWindowTitle(QStringLiteral("手牌开单 - 主手牌号：%1").arg(QString()));
    auto* grid = new QGridLayout(RzPanel1);

    // The wristband box above the tree and the list.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("手牌号(F2)"), RzPanel1));
    edtSPH = new QLineEdit(RzPanel1);
    edtSPH->setObjectName(QStringLiteral("edtSPH"));
    edtSPH->setMaxLength(10);
    top->addWidget(edtSPH);
    btnSPH = toolButton(RzPanel1, QStringLiteral("..."));
    top->addWidget(btnSPH);
    top->addStretch(1);
    grid->addLayout(top, 0, 0, 1, 3);

    auto* freeBox = new QGroupBox(QStringLiteral("空闲手牌"), RzPanel1);
    auto* freeLayout = new QVBoxLayout(freeBox);
    tvFree = new QTreeWidget(freeBox);
    tvFree->setObjectName(QStringLiteral("tvFree"));
    tvFree->setHeaderHidden(true);
    freeLayout->addWidget(tvFree);
    grid->addWidget(freeBox, 1, 0);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    btnAdd = toolButton(RzPanel1, QStringLiteral(">>"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDel = toolButton(RzPanel1, QStringLiteral("<<"));
    btnDel->setObjectName(QStringLiteral("btnDel"));
    moves->addWidget(btnAdd);
    moves->addWidget(btnDel);
    moves->addStretch(1);
    grid->addLayout(moves, 1, 1);

    auto* listBox = new QGroupBox(QStringLiteral("待开场手牌"), RzPanel1);
    auto* listLayout = new QVBoxLayout(listBox);
    mtTab = new QTableWidget(0, 4, listBox);
    mtTab->setObjectName(QStringLiteral("mtTab"));
    mtTab->setHorizontalHeaderLabels({QStringLiteral("手牌号"), QStringLiteral("手牌类型"),
                                      QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")});
    mtTab->setSelectionBehavior(QAbstractItemView::SelectRows);
    mtTab->setSelectionMode(QAbstractItemView::SingleSelection);
    mtTab->verticalHeader()->hide();
    mtTab->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // F2 stays the key of the wristband box, so cells are edited by typing or a second click.
    mtTab->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // A locker typed into its cell is a pick from the free lockers; one the list does not
    // offer is refused with its reason and kept in the cell.
    auto* cells = new framework::CellEditDelegate(mtTab);
    // pickLocker writes the picked code and name into the current row and answers the code;
    // lockerRefusal gives the reason a typed code is refused.
    cells->setPickColumn(
        colChuWuGuiCode, [this] { return pickLocker(); }, lockerRefusal);
    mtTab->setItemDelegate(cells);
    listLayout->addWidget(mtTab);
    auto* listFoot = new QHBoxLayout;
    btnCWG = toolButton(listBox, QStringLiteral("选择储物柜..."));
    btnCWG->setObjectName(QStringLiteral("btnCWG"));
    listFoot->addWidget(btnCWG);
    listFoot->addStretch(1);
    lblRows = new QLabel(listBox);
    lblRows->setObjectName(QStringLiteral("lblRows"));
    listFoot->addWidget(lblRows);
    listLayout->addLayout(listFoot);
    grid->addWidget(listBox, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);

    // The member panel.
    auto* memberBox = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    auto* memberGrid = new QGridLayout(memberBox);
    auto* form = new QFormLayout;
    edtCardCode = new QLineEdit(memberBox);
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    edtCardCode->setMaxLength(16);
    btnReadCard = toolButton(memberBox, QStringLiteral("读卡"));
    btnReadCard->setObjectName(QStringLiteral("btnReadCard"));
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(edtCardCode, 1);
    cardRow->addWidget(btnReadCard);
    edtMemberName = readOnly(memberBox);
    edtCardType = readOnly(memberBox);
    edtCardYuE = readOnly(memberBox);
    mm1 = new QPlainTextEdit(memberBox);
    mm1->setObjectName(QStringLiteral("mm1"));
    mm1->setMaximumHeight(60);
    form->addRow(QStringLiteral("会员卡号"), cardRow);
    form->addRow(QStringLiteral("会员姓名"), edtMemberName);
    form->addRow(QStringLiteral("卡类型"), edtCardType);
    form->addRow(QStringLiteral("卡余额"), edtCardYuE);
    form->addRow(QStringLiteral("备注"), mm1);
    memberGrid->addLayout(form, 0, 0);
    imgMember = new QLabel(memberBox);
    imgMember->setObjectName(QStringLiteral("imgMember"));
    imgMember->setFixedSize(110, 135);
    imgMember->setFrameShape(QFrame::Box);
    imgMember->setAlignment(Qt::AlignCenter);
    imgMember->setScaledContents(true);
    memberGrid->addWidget(imgMember, 0, 1, Qt::AlignTop);
    grid->addWidget(memberBox, 2, 0, 1, 3);

    btnOK->setText(QStringLiteral("开牌(F4)"));
    btnCancel->setText(QStringLiteral("退出"));
    btnXD = new QPushButton(QStringLiteral("下单(F3)"), this);
    btnXD->setObjectName(QStringLiteral("btnXD"));
    btnXD->setAutoDefault(false);
    btnXD->setMinimumWidth(80);
    // The order button goes at position 1 of the base dialog's button row, taken as the layout of
    // the second item of the dialog's layout; when that item is not a box layout, the button is
    // not inserted.
    if (auto* row = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout()))
        row->insertWidget(1, btnXD);
    resize(720, 560);

    connect(btnOK, &QPushButton::clicked, this, &TSY_SPKDDlg::btnOKClick);
    connect(btnXD, &QPushButton::clicked, this, &TSY_SPKDDlg::btnXDClick);
    connect(btnAdd, &QToolButton::clicked, this, &TSY_SPKDDlg::btnAddClick);
    connect(btnDel, &QToolButton::clicked, this, &TSY_SPKDDlg::btnDelClick);
    connect(btnCWG, &QToolButton::clicked, this, &TSY_SPKDDlg::btnCWGClick);
    connect(btnSPH, &QToolButton::clicked, this, &TSY_SPKDDlg::edtSPHButtonClick);
    connect(btnReadCard, &QToolButton::clicked, this, &TSY_SPKDDlg::btnReadCardClick);
    connect(edtSPH, &QLineEdit::returnPressed, this, &TSY_SPKDDlg::edtSPHKeyDown);
    // A typed wristband is a pick from the free ones; one the list does not offer is refused
    // with the reason Enter gives.
    framework::openPickerByKeys(edtSPH, btnSPH);
    // A typed code is refused by the same wristbandRefusal that edtSPHKeyDown uses on Enter.
    framework::refuseTypedCodeBy(edtSPH, wristbandRefusal);
    connect(edtCardCode, &QLineEdit::returnPressed, this,
            [this] { LoadOpeningMember(edtCardCode->text().trimmed()); });
    // A double-click goes through btnAddClick's tests, so a double-clicked type root is ignored.
    connect(tvFree, &QTreeWidget::itemDoubleClicked, this, [this] { btnAddClick(); });
    // A double-click on a locker cell picks the locker; elsewhere it removes the row.
    connect(mtTab, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == colChuWuGuiCode || column == colChuWuGuiName)
            btnCWGClick();
        else
            btnDelClick();
    });
}

void TSY_SPKDDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // Read first, because LoadOpeningMember parses BusinessDate as an ISO date.
    GetBusinessDate();
    setWindowTitle(QStringLiteral("手牌开单 - 主手牌号：%1").arg(MainShouPaiCode.trimmed()));
    FillFreeWristbandTree();
    // The list is emptied so a dialog shown again starts from the main wristband only.
    mtTab->setRowCount(0);
    // A database error skips appendRow, leaving the list empty, so OK then refuses with the
    // no-wristband message.
    try {
        const QString typeName =
            db::scalar(QStringLiteral("SELECT t.ShouPaiTypeName FROM Bas_ShouPai s LEFT JOIN "
                                      "Bas_ShouPaiType t ON t.ShouPaiTypeCode = "
                                      "s.ShouPaiTypeCode WHERE s.ShouPaiCode = :c"),
                       {{"c", MainShouPaiCode.trimmed()}})
                .toString();
        appendRow(MainShouPaiCode.trimmed(), typeName);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    const members::CardReadButton reader = members::CardReadButton::fromSettings();
    // The medium is kept so btnReadCardClick reads with the same settings.
    medium_ = reader.medium();
    reader.setUp(btnReadCard);
    btnXD->setEnabled(orderingDialogRegistered());
    edtCardCode->setFocus();
}

void TSY_SPKDDlg::FillFreeWristbandTree() {
    tvFree->clear();
    try {
        // The LEFT JOIN from the types keeps a type with no free wristband as one row with an
        // empty code, so every type not stopped gets a root; the main wristband is left out by its
        // code. Types come first in the ordering, so each type's rows are adjacent, which the loop
        // relies on.
        db::Sql q(
            QStringLiteral(
                "SELECT t.ShouPaiTypeCode, t.ShouPaiTypeName, s.ShouPaiCode FROM Bas_ShouPaiType t "
                "LEFT JOIN Bas_ShouPai s ON s.ShouPaiTypeCode = t.ShouPaiTypeCode AND %1 AND "
                "s.ShouPaiCode <> :main WHERE COALESCE(t.isStop, 'n') = 'n' "
                "ORDER BY t.OrderID NULLS FIRST, t.ShouPaiTypeCode, s.OrderID NULLS FIRST, "
                "s.ShouPaiCode")
                .arg(freeWristbandCondition(QStringLiteral("s"))));
        q.bind(QStringLiteral("main"), MainShouPaiCode.trimmed()).exec();
        QTreeWidgetItem* root = nullptr;
        QString rootCode;
        while (q.next()) {
            const QString type = q.value(0).toString().trimmed();
            // A new root starts only when the type code changes: rows of types A, A, B give root A
            // with two children, then root B.
            if (!root || type != rootCode) {
                root = new QTreeWidgetItem(tvFree, {q.value(1).toString().trimmed()});
                root->setData(0, Qt::UserRole, type);
                rootCode = type;
            }
            const QString band = q.value(2).toString().trimmed();
            // The empty code is the LEFT JOIN's row for a type without free wristbands; it adds a
            // root but no child.
            if (band.isEmpty())
                continue;
            auto* node = new QTreeWidgetItem(root, {band});
            node->setData(0, Qt::UserRole, band);
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    tvFree->expandAll();
}

void TSY_SPKDDlg::appendRow(const QString& code, const QString& typeName) {
    const int row = mtTab->rowCount();
    mtTab->insertRow(row);
    // Row 0 is always the main wristband: its code cell is read-only and removeRow never removes
    // it.
    const bool main = row == 0;
    mtTab->setItem(row, colShouPaiCode, cell(code, !main));
    mtTab->setItem(row, colShouPaiTypeName, cell(typeName, false));
    // The locker code cell is edited through the pick delegate; the name cell is filled only by a
    // pick.
    mtTab->setItem(row, colChuWuGuiCode, cell(QString(), true));
    mtTab->setItem(row, colChuWuGuiName, cell(QString(), false));
    if (main) {
        // The main wristband's row: info background, red text.
        const QBrush back = palette().brush(QPalette::ToolTipBase);
        for (int c = 0; c < mtTab->columnCount(); ++c) {
            mtTab->item(row, c)->setBackground(back);
            mtTab->item(row, c)->setForeground(Qt::red);
        }
    }
    updateRowCount();
}

void TSY_SPKDDlg::updateRowCount() {
    lblRows->setText(QStringLiteral("行数：%1").arg(mtTab->rowCount()));
}

// Codes are read in list order, row 0 (the main wristband) first, each trimmed.
std::vector<OpeningRow> TSY_SPKDDlg::listRows() const {
    std::vector<OpeningRow> rows;
    for (int r = 0; r < mtTab->rowCount(); ++r)
        rows.push_back({cellText(mtTab, r, colShouPaiCode), cellText(mtTab, r, colChuWuGuiCode)});
    return rows;
}

// Only the children of each type root are searched, so a type whose name equals the code never
// matches.
QTreeWidgetItem* TSY_SPKDDlg::findFreeNode(const QString& code) const {
    for (int i = 0; i < tvFree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tvFree->topLevelItem(i);
        for (int j = 0; j < root->childCount(); ++j)
            if (root->child(j)->text(0) == code)
                return root->child(j);
    }
    return nullptr;
}

void TSY_SPKDDlg::btnAddClick() {
    QTreeWidgetItem* node = tvFree->currentItem();
    // Only a wristband leaf moves: no selection, a type root (no parent) or a node with children
    // is ignored.
    if (!node || !node->parent() || node->childCount() > 0)
        return;
    const QString code = node->text(0);
    // A code already listed is not added twice and its node stays in the tree.
    for (const OpeningRow& r : listRows())
        if (r.ShouPaiCode == code)
            return;
    appendRow(code, node->parent()->text(0));
    // Deleting the node takes the wristband out of the tree; removeRow puts it back.
    delete node;
}

void TSY_SPKDDlg::removeRow(int row) {
    // This also covers a currentRow of -1 when no row is selected.
    if (row <= 0 || row >= mtTab->rowCount())
        return; // the main wristband's row stays
    const QString code = cellText(mtTab, row, colShouPaiCode);
    const QString typeName = cellText(mtTab, row, colShouPaiTypeName);
    mtTab->removeRow(row);
    // The node goes back under the root whose shown name equals the row's type name; if no root
    // has that name, the code is not put back in the tree.
    for (int i = 0; i < tvFree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tvFree->topLevelItem(i);
        if (root->text(0) == typeName) {
            auto* node = new QTreeWidgetItem(root, {code});
            node->setData(0, Qt::UserRole, code);
            break;
        }
    }
    updateRowCount();
}

void TSY_SPKDDlg::btnDelClick() {
    removeRow(mtTab->currentRow());
}

void TSY_SPKDDlg::edtSPHKeyDown() {
    const QString code = edtSPH->text().trimmed();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入手牌号!"));
        edtSPH->setFocus();
        return;
    }
    QString refusal;
    try {
        // wristbandRefusal answers an empty text for a wristband that may be opened and throws on
        // a database error.
        refusal = wristbandRefusal(code);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (!refusal.isEmpty()) {
        framework::showRefusal(framework::Refusal::error(refusal, edtSPH->objectName()), this);
        return;
    }
    bool listed = false;
    for (const OpeningRow& r : listRows())
        listed = listed || r.ShouPaiCode == code;
    if (!listed) {
        // Only a wristband of the tree is added: one freed after the tree was filled (or the
        // main wristband) is not.
        if (QTreeWidgetItem* node = findFreeNode(code)) {
            appendRow(code, node->parent()->text(0));
            delete node;
        }
    }
    // Focus moves to the card box whether or not a row was added.
    edtCardCode->setFocus();
}

void TSY_SPKDDlg::edtSPHButtonClick() {
    // The pick only fills the box; the wristband is added when Enter is pressed.
    if (PickFromSql(QStringLiteral("select ShouPaiCode,ShouPaiName From Bas_ShouPai where %1 "
                                   "order by orderID NULLS FIRST")
                        .arg(freeWristbandCondition()),
                    {QStringLiteral("手牌编码"), QStringLiteral("手牌名称")}, {0, 1}))
        edtSPH->setText(PickValues.value(0).toString());
}

void TSY_SPKDDlg::btnCWGClick() {
    pickLocker();
}

std::optional<QString> TSY_SPKDDlg::pickLocker() {
    // With no selected row the locker goes to the last row; with an empty list there is nothing to
    // pick for.
    int row = mtTab->currentRow();
    if (row < 0)
        row = mtTab->rowCount() - 1;
    if (row < 0)
        return std::nullopt;
    if (!PickFromSql(QStringLiteral("select ChuWuGuiCode,ChuWuGuiName From Bas_ChuWuGui where "
                                    "Status='KX' and COALESCE(isStop,'n')='n' order by orderID "
                                    "NULLS FIRST"),
                     {QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")}, {0, 1}))
        return std::nullopt;
    const QString code = PickValues.value(0).toString();
    // The pick replaces any locker the row held before.
    mtTab->item(row, colChuWuGuiCode)->setText(code);
    mtTab->item(row, colChuWuGuiName)->setText(PickValues.value(1).toString());
    return code;
}

void TSY_SPKDDlg::clearMember() {
    // With member_ reset, checkBeforeOpening no longer treats a card as attached.
    member_.reset();
    edtMemberName->clear();
    edtCardType->clear();
    edtCardYuE->clear();
    imgMember->clear();
}

void TSY_SPKDDlg::LoadOpeningMember(const QString& text) {
    frontdesk::VenueMemberLookup found;
    try {
        found =
            frontdesk::lookupVenueMember(text, QDate::fromString(BusinessDate, Qt::ISODate), true);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // A failed lookup shows its outcome, clears any member shown before, plays the failure sound
    // and selects the box text for retyping.
    if (!found.member) {
        framework::showOutcome(found, this);
        clearMember();
        frontdesk::PlayResultSound(QStringLiteral("Faile"));
        edtCardCode->setFocus();
        edtCardCode->selectAll();
        return;
    }
    member_ = found.member;
    // The box gets the card's own code, so later it equals member_->CardCode even when the card
    // was found from other text, such as a card read.
    edtCardCode->setText(member_->CardCode);
    edtMemberName->setText(member_->MemberName);
    edtCardType->setText(member_->CardTypeName);
    edtCardYuE->setText(framework::moneyText(member_->CardYuE));
    frontdesk::PlayResultSound(QStringLiteral("Success"));
    // A photo error is shown but keeps the member loaded.
    try {
        frontdesk::showMemberPhoto(imgMember, member_->CardCode);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TSY_SPKDDlg::btnReadCardClick() {
    LoadOpeningMember(members::CardReadButton(medium_).read());
}

bool TSY_SPKDDlg::checkBeforeOpening() {
    // A locker code still in its open cell is part of the bill.
    framework::commitOpenEditor(mtTab);
    // The main row keeps this nonzero unless FormShow failed to add it.
    if (mtTab->rowCount() == 0) {
        ShowInfoMsg(noWristbandText());
        edtSPH->setFocus();
        return false;
    }
    const QString box = edtCardCode->text().trimmed();
    // A card number typed without Enter is looked up as Enter would; one that finds no card
    // is refused with the look-up's message and nothing opens.
    if (!member_ && !box.isEmpty()) {
        LoadOpeningMember(box);
        if (!member_)
            return false;
        // After a successful lookup the check starts over with member_ set and the box holding the
        // card code, so it goes straight to the comparison and does not recurse again.
        return checkBeforeOpening();
    }
    // Catches a box changed after the lookup: card 1001 loaded, then the box edited to 1002, warns
    // "会员卡号[1001]已更改为[1002],请查证!"; clearing the box is refused the same way.
    if (member_ && box != member_->CardCode) {
        ShowWarningMsg(
            QStringLiteral("会员卡号[%1]已更改为[%2],请查证!").arg(member_->CardCode, box));
        return false;
    }
    // Every listed locker is checked again at opening, not only when picked, and the first refusal
    // stops the opening.
    for (const OpeningRow& r : listRows()) {
        if (r.ChuWuGuiCode.isEmpty())
            continue;
        QString why;
        try {
            why = lockerRefusal(r.ChuWuGuiCode);
        } catch (const db::DbError& e) {
            framework::showDatabaseError(e);
            return false;
        }
        if (!why.isEmpty()) {
            ShowWarningMsg(why);
            return false;
        }
    }
    return true;
}

// forOrdering sets lockLastBill so the last bill is written held for the ordering dialog; without
// a member the card fields stay empty.
bool TSY_SPKDDlg::open(bool forOrdering) {
    WristbandOpeningInput in;
    in.rows = listRows();
    if (member_) {
        in.CardCode = member_->CardCode;
        in.MemberType = member_->MemberType;
        in.CardTypeCode = member_->CardTypeCode;
    }
    in.Memo = mm1->toPlainText();
    in.machineName = MachineName;
    in.shiftCode = ShiftCode;
    in.userId = LoginUserId();
    in.lockLastBill = forOrdering;
    in.right = writeRight();
    const WristbandOpeningResult out = OpenWristbandBills(in);
    // A refusal or failure is shown and leaves bills_ and group_ as they were; they are set only
    // on success.
    if (framework::showOutcome(out, this, QStringLiteral("开单失败!")))
        return false;
    bills_ = out.bills;
    group_ = out.MergevouCode;
    return true;
}

void TSY_SPKDDlg::btnOKClick() {
    if (!checkBeforeOpening())
        return;
    // The business date is read again just before the bills are written.
    GetBusinessDate();
    if (open(false))
        accept();
}

void TSY_SPKDDlg::btnXDClick() {
    // The right is asked first, so a refusal leaves nothing opened.
    if (!HasFunctionRight(QStringLiteral("isItemXiaDan"))) {
        ShowInfoMsg(noRightText());
        return;
    }
    const shell::BillDialogFactory factory =
        shell::ScreenCatalogue::instance().billDialogFactory(QString::fromLatin1(kOrderingDialog));
    // The order of the tests matters: a missing dialog stops before any check, and a failed check
    // stops before anything is written.
    if (!factory || !checkBeforeOpening() || !open(true))
        return;
    // The last bill was written locked for the ordering dialog; it is released whatever the
    // dialog answers.
    const QString bill = bills_.last();
    // This dialog is hidden while the ordering dialog, parented to this dialog's parent, runs.
    hide();
    {
        // The guard is declared before the dialog, so at the end of the block the dialog is
        // destroyed first and the bill is unlocked after it, also when leaving by an exception.
        const auto release = qScopeGuard([&] {
            try {
                frontdesk::unlockBill(bill);
            } catch (const db::DbError& e) {
                framework::showDatabaseError(e);
            }
        });
        std::unique_ptr<QDialog> dialog(
            factory(parentWidget(), {{QStringLiteral("OrderVouCode"), bill},
                                     {QStringLiteral("OrderMergevouCode"), group_},
                                     {QStringLiteral("OrderMode"), QString()}}));
        if (dialog)
            dialog->exec();
    }
    // The bills are already written, so the dialog is accepted whatever the ordering dialog
    // answered.
    accept();
}

void TSY_SPKDDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F2:
        edtSPH->setFocus();
        edtSPH->selectAll();
        return;
    case Qt::Key_F3:
        // F3 runs only when the button is enabled, that is when the ordering dialog is registered.
        if (btnXD->isEnabled())
            btnXDClick();
        return;
    case Qt::Key_F4:
        btnOKClick();
        return;
    default:
        // Other keys, Esc included, get the base dialog's handling.
        TBaseDialog_frm::keyPressEvent(event);
    }
}

} // namespace vadu::orderdesk
