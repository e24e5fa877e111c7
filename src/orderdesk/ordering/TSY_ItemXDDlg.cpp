/*
 * The ordering dialog of one open bill, of a merged group of bills, or of a shop sale when
 * OrderMode is "CS": the operator searches or picks items, orders them onto the selected bill, and
 * acts on the selected line. FormShow opens the bills, item types and items. Scrolling qryBills
 * reopens the lines, scrolling qryItemType reopens the items, and opening or scrolling
 * qryOrderDetail resets the line buttons and the timing panel. Each line handler checks the grid
 * row, gathers its inputs through the four function members set in the constructor, and calls one
 * LineActions function. afterAction then reports the outcome and reopens the lines on the same
 * row. 结账 hides the dialog and runs the checkout dialog found in ScreenCatalogue.
 */
#include "orderdesk/ordering/TSY_ItemXDDlg.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/LikePattern.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ShownErrors.h"
#include "framework/pickers/TFrmPub_Keyboard.h"
#include "framework/pickers/TPub_ChangDiChoiceDlg.h"
#include "framework/pickers/TPub_DropDownForm.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/lines/LineView.h"
#include "frontdesk/lines/TimedLineDelegate.h"
#include "orderdesk/openbills/ShopSaleBill.h"
#include "orderdesk/ordering/ItemOrdering.h"
#include "orderdesk/ordering/ItemSearch.h"
#include "orderdesk/ordering/LineActions.h"
#include "shell/ScreenCatalogue.h"
#include "shell/approval/TFrmPub_shEnter.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <memory>

namespace vadu::orderdesk {

using frontdesk::DeskOutcome;

namespace {

// Name under which the checkout dialog is looked up in ScreenCatalogue. The constructor uses it to
// enable btnOK and btnOKClick uses it to run the dialog, so without a registered factory the
// checkout button stays disabled and does nothing.
const char* const kCheckoutDialog = "TSY_ItemJZDlg";

// autoDefault is off so that a focused action button does not become the dialog's default button
// and take the Enter key.
QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setMinimumHeight(28);
    return b;
}

} // namespace

// The title carries an empty bill number here; FormShow sets it once OrderVouCode is known. The
// datasets are parented to the dialog and created before the grids that show them.
TSY_ItemXDDlg::TSY_ItemXDDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setWindowTitle(QStringLiteral("项目下单 - 开单单号：%1").arg(QString()));
    resize(1024, 700);
    qryBills = new framework::DataSet(this, QStringLiteral("qryBills"));
    qryOrderDetail = new framework::DataSet(this, QStringLiteral("qryOrderDetail"));
    qryItemType = new framework::DataSet(this, QStringLiteral("qryItemType"));
    qryItemDetail = new framework::DataSet(this, QStringLiteral("qryItemDetail"));
    qrySearch = new framework::DataSet(this, QStringLiteral("qrySearch"));

    auto* root = new QVBoxLayout(RzPanel1);
    root->setContentsMargins(4, 4, 4, 4);

    // Search row: the search box, the quantity and the add button.
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("编码/名称/助记码(F2)"), RzPanel1));
    edtItemCode = new QLineEdit(RzPanel1);
    edtItemCode->setObjectName(QStringLiteral("edtItemCode"));
    edtItemCode->setMinimumWidth(220);
    searchRow->addWidget(edtItemCode);
    btnSearch = button(QStringLiteral("查找"), RzPanel1);
    searchRow->addWidget(btnSearch);
    searchRow->addSpacing(12);
    searchRow->addWidget(new QLabel(QStringLiteral("数量"), RzPanel1));
    // The order quantity follows orderQuantityRule. It starts at 1 and addItem sets it back to 1
    // after each order that is not refused.
    edtNum = new framework::NumberEdit(orderQuantityRule(), RzPanel1);
    edtNum->setObjectName(QStringLiteral("edtNum"));
    edtNum->setMaximumWidth(90);
    edtNum->setValue(1);
    searchRow->addWidget(edtNum);
    btnJiaDan = button(QStringLiteral("加单(F3)"), RzPanel1);
    searchRow->addWidget(btnJiaDan);
    searchRow->addStretch();
    root->addLayout(searchRow);

    auto* split = new QSplitter(Qt::Vertical, RzPanel1);
    auto* top = new QSplitter(Qt::Horizontal, split);
    gridTypes = new framework::DataGrid(qryItemType, top);
    gridItems = new framework::DataGrid(qryItemDetail, top);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 3);
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    gridBills = new framework::DataGrid(qryBills, bottom);
    auto* linePane = new QWidget(bottom);
    auto* lineBox = new QVBoxLayout(linePane);
    lineBox->setContentsMargins(0, 0, 0, 0);
    gridLines = new framework::DataGrid(qryOrderDetail, linePane);
    gridLines->setItemDelegate(new frontdesk::TimedLineDelegate(qryOrderDetail, gridLines));
    lineBox->addWidget(gridLines);

    pnlTiming = new QFrame(linePane);
    auto* timing = new QHBoxLayout(pnlTiming);
    timing->setContentsMargins(2, 2, 2, 2);
    timing->addWidget(new QLabel(QStringLiteral("计时项目->计时时间"), pnlTiming));
    timing->addWidget(new QLabel(QStringLiteral("开始:"), pnlTiming));
    lblBegTime = new QLabel(pnlTiming);
    timing->addWidget(lblBegTime);
    timing->addWidget(new QLabel(QStringLiteral("结束:"), pnlTiming));
    lblEndTime = new QLabel(pnlTiming);
    timing->addWidget(lblEndTime);
    btnEndTime = button(QStringLiteral("计时结束"), pnlTiming);
    timing->addWidget(btnEndTime);
    timing->addStretch();
    lineBox->addWidget(pnlTiming);

    auto* actions = new QGridLayout;
    btnJianDan = button(QStringLiteral("减单(F4)"), linePane);
    btnZS = button(QStringLiteral("赠送"), linePane);
    btnQXZS = button(QStringLiteral("取消赠送"), linePane);
    btnXSY = button(QStringLiteral("销售员"), linePane);
    btnQXXSY = button(QStringLiteral("取消销售员"), linePane);
    btnPLY = button(QStringLiteral("陪练员"), linePane);
    btnQXPLY = button(QStringLiteral("取消陪练员"), linePane);
    btnXGSL = button(QStringLiteral("修改数量"), linePane);
    btnXGDJ = button(QStringLiteral("修改单价"), linePane);
    btnXGCD = button(QStringLiteral("修改场地"), linePane);
    btnXGBZ = button(QStringLiteral("修改备注"), linePane);
    const QList<QPushButton*> row1{btnJianDan, btnZS, btnQXZS, btnXSY, btnQXXSY, btnPLY};
    const QList<QPushButton*> row2{btnQXPLY, btnXGSL, btnXGDJ, btnXGCD, btnXGBZ};
    for (int i = 0; i < row1.size(); ++i)
        actions->addWidget(row1[i], 0, i);
    for (int i = 0; i < row2.size(); ++i)
        actions->addWidget(row2[i], 1, i);
    lineBox->addLayout(actions);
    bottom->setStretchFactor(0, 1);
    bottom->setStretchFactor(1, 4);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);

    btnOK->setText(QStringLiteral("结账(F5)"));
    btnCancel->setText(QStringLiteral("退出"));
    // Checkout is offered only when a checkout dialog factory is registered under kCheckoutDialog;
    // btnOKClick returns at once while the button is disabled.
    btnOK->setEnabled(bool(shell::ScreenCatalogue::instance().billDialogFactory(
        QString::fromLatin1(kCheckoutDialog))));

    // The operator's answers through the program's own dialogs.
    pickVenue = [this]() -> std::optional<PickedVenue> {
        framework::TPub_ChangDiChoiceDlg dlg(this);
        if (dlg.exec() != QDialog::Accepted || dlg.ChosenChangDiCode.trimmed().isEmpty())
            return std::nullopt;
        return PickedVenue{dlg.ChosenChangDiCode.trimmed(), dlg.ChosenChangDiName, dlg.OpenBooking};
    };
    // Returns the typed text unparsed, or nothing on cancel. Each caller parses or trims it
    // itself.
    promptInput = [this](const QString& prompt) -> std::optional<QString> {
        framework::TFrmPub_Keyboard dlg(this);
        dlg.Prompt = prompt;
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.InputText;
    };
    // Shows the SQL through PickFromSql and returns the first two columns of the picked row as
    // text, or nothing when no row is picked.
    pickRow = [this](const QString& sql,
                     const QStringList& captions) -> std::optional<QStringList> {
        if (!PickFromSql(sql, captions, {0, 1}))
            return std::nullopt;
        return QStringList{PickValues.value(0).toString(), PickValues.value(1).toString()};
    };
    // The dialog's result is not checked. AuthUserId is returned as it stands, and actorAndReason
    // treats an empty id as no approval.
    requestApproval = [this](const QString& mode) {
        shell::TFrmPub_shEnter dlg(this);
        dlg.AuthMode = mode;
        dlg.exec();
        return dlg.AuthUserId;
    };

    connect(edtItemCode, &QLineEdit::returnPressed, this, [this] { edtItemCodeButtonClick(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { edtItemCodeButtonClick(); });
    connect(btnJiaDan, &QPushButton::clicked, this, [this] { btnJiaDanClick(); });
    // Activating a row in the item grid orders it exactly as the 加单 button does.
    connect(gridItems, &framework::DataGrid::rowActivated, this, [this] { btnJiaDanClick(); });
    connect(btnJianDan, &QPushButton::clicked, this, [this] { btnJianDanClick(); });
    connect(btnZS, &QPushButton::clicked, this, [this] { btnZSClick(); });
    connect(btnQXZS, &QPushButton::clicked, this, [this] { btnQXZSClick(); });
    connect(btnXSY, &QPushButton::clicked, this, [this] { btnXSYClick(); });
    connect(btnQXXSY, &QPushButton::clicked, this, [this] { btnQXXSYClick(); });
    connect(btnPLY, &QPushButton::clicked, this, [this] { btnPLYClick(); });
    connect(btnQXPLY, &QPushButton::clicked, this, [this] { btnQXPLYClick(); });
    connect(btnXGSL, &QPushButton::clicked, this, [this] { btnXGSLClick(); });
    connect(btnXGDJ, &QPushButton::clicked, this, [this] { btnXGDJClick(); });
    connect(btnXGCD, &QPushButton::clicked, this, [this] { btnXGCDClick(); });
    connect(btnXGBZ, &QPushButton::clicked, this, [this] { btnXGBZClick(); });
    connect(btnEndTime, &QPushButton::clicked, this, [this] { btnEndTimeClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    // Moving to another bill reloads its lines, and moving to another type reloads its items.
    qryBills->on(framework::DataSet::Event::AfterScroll,
                 [this](framework::DataSet&) { openLines(); });
    qryItemType->on(framework::DataSet::Event::AfterScroll,
                    [this](framework::DataSet&) { openItems(); });
    qryOrderDetail->on(framework::DataSet::Event::AfterScroll,
                       [this](framework::DataSet&) { qryOrderDetailAfterScroll(); });
    // AfterOpen also resets the buttons when the lines are reopened without the cursor moving. The
    // call below it sets the starting state: with no lines open, the flag-based buttons are off,
    // while 修改数量 and 计时结束 are on because their tests check for absent values. Every handler
    // returns when kvouCode is empty.
    qryOrderDetail->on(framework::DataSet::Event::AfterOpen,
                       [this](framework::DataSet&) { qryOrderDetailAfterScroll(); });
    qryOrderDetailAfterScroll();
}

// Shop-sale mode hides the bill grid, creates a sale bill on show when none was given, skips
// ResetAutoDiscounts, and asks ItemListSql for the shop-sale item list.
bool TSY_ItemXDDlg::isShopSale() const {
    return OrderMode == QLatin1String("CS");
}

// ResetAutoDiscounts runs before the business-date check. If that check fails, the return skips
// focusSearch. A shop sale opened without a bill gets one from CreateShopSale, and if that is
// refused the dialog is rejected before anything is opened. A database error is shown, and the
// search box still gets focus.
void TSY_ItemXDDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    try {
        if (!isShopSale())
            ResetAutoDiscounts(OrderVouCode, OrderMergevouCode);
        if (!GetBusinessDateOrEndProgram())
            return;
        if (isShopSale()) {
            gridBills->hide();
            if (OrderVouCode.isEmpty()) {
                const DeskOutcome sale =
                    CreateShopSale({MachineName, ShiftCode, LoginUserId(), writeRight()});
                if (!report(sale)) {
                    reject();
                    return;
                }
                OrderVouCode = sale.vouCode;
            }
        }
        setWindowTitle(QStringLiteral("项目下单 - 开单单号：%1").arg(OrderVouCode));
        // Both settings are read once per show. actorAndReason asks for a reason only when the
        // matching one is "1"; 100100 serves cancelling and 100120 serves giving.
        set100100_ = GetIniSetValue(QStringLiteral("100100"));
        set100120_ = GetIniSetValue(QStringLiteral("100120"));
        openBills();
        qryItemType->setSql(
            QStringLiteral("SELECT ItemTypeCode, ItemTypeName FROM Sp_ItemType "
                           "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST, "
                           "ItemTypeCode"));
        qryItemType->setReadOnly(true);
        qryItemType->open();
        gridTypes->dataModel()->showFields(
            {QStringLiteral("ItemTypeCode"), QStringLiteral("ItemTypeName")},
            {QStringLiteral("类型编码"), QStringLiteral("类型名称")});
        openItems();
        gridTypes->fitColumns();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    focusSearch();
}

// Without a merge code only the dialog's own bill is listed. With one, every bill of that merge
// group that is not cancelled is listed in vouCode order. The dialog's bill is then made current
// and its lines are opened.
void TSY_ItemXDDlg::openBills() {
    qryBills->close();
    qryBills->clearParams();
    if (OrderMergevouCode.trimmed().isEmpty()) {
        qryBills->setSql(QStringLiteral("SELECT vouCode, ShouPaiCode, isMainVouCode FROM "
                                        "SY_OpenOrder WHERE vouCode = :v"));
        qryBills->setParam(QStringLiteral("v"), OrderVouCode);
    } else {
        qryBills->setSql(QStringLiteral("SELECT vouCode, ShouPaiCode, isMainVouCode FROM "
                                        "SY_OpenOrder WHERE isCancel = 'n' AND MergevouCode = :m "
                                        "ORDER BY vouCode"));
        qryBills->setParam(QStringLiteral("m"), OrderMergevouCode.trimmed());
    }
    qryBills->setReadOnly(true);
    qryBills->open();
    qryBills->fetchAll();
    gridBills->dataModel()->showFields({QStringLiteral("ShouPaiCode")}, {QStringLiteral("手牌号")});
    // The highlight delegate is installed only on the first call. It marks rows whose
    // isMainVouCode is 'y', using the field index taken when it was installed; a missing field
    // (-1) marks no row.
    if (!gridBills->itemDelegate() ||
        !dynamic_cast<framework::RowHighlightDelegate*>(gridBills->itemDelegate())) {
        const int mainField = qryBills->fieldIndex(QStringLiteral("isMainVouCode"));
        gridBills->setItemDelegate(new framework::RowHighlightDelegate(
            [this, mainField](int row) {
                return mainField >= 0 &&
                       qryBills->valueAt(row, mainField).toString().trimmed() == "y";
            },
            gridBills));
    }
    qryBills->locate(QStringLiteral("vouCode"), OrderVouCode);
    // openLines is called here so the lines open whether or not locate moved the cursor and fired
    // AfterScroll.
    openLines();
}

// The bill the lines belong to and that new orders go to. It falls back to OrderVouCode while
// qryBills is closed or has no current row.
QString TSY_ItemXDDlg::selectedBill() const {
    if (qryBills->isActive() && qryBills->hasCurrent())
        return qryBills->text(QStringLiteral("vouCode")).trimmed();
    return OrderVouCode;
}

// keepLine, when given, is the kvouCode to return to after the reload. A non-empty doneText means
// the write already succeeded, so a failed reload is shown through refreshFailedText together with
// that text. The buttons are reset even after a failed reload.
void TSY_ItemXDDlg::openLines(const QString& keepLine, const QString& doneText) {
    try {
        frontdesk::OpenLineView(*qryOrderDetail, selectedBill());
        qryOrderDetail->fetchAll();
        // Shows isGive as a flag, with 'y' for set and 'n' for clear.
        qryOrderDetail->field(QStringLiteral("isGive"))
            .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
        gridLines->dataModel()->showFields({"isGive", "ItemName", "UnitName", "price", "number",
                                            "ChangDiName", "SaleName", "PeiLName", "CreateUser",
                                            "CreateDateTime", "Memo"},
                                           {"赠送", "项目名称", "单位", "单价", "数量", "场地",
                                            "销售员", "陪练员", "下单人", "下单时间", "备注"});
        if (!keepLine.isEmpty())
            qryOrderDetail->locate(QStringLiteral("kvouCode"), keepLine);
        gridLines->fitColumns();
    } catch (const db::DbError& e) {
        if (doneText.isEmpty())
            framework::showDatabaseError(e);
        else
            framework::showDatabaseError(
                framework::refreshFailedText(doneText, framework::errorText(e)));
    }
    qryOrderDetailAfterScroll();
}

// With no current type, the type parameter is empty. ItemListSql decides what that lists.
void TSY_ItemXDDlg::openItems() {
    try {
        const QString type =
            qryItemType->hasCurrent() ? qryItemType->text(QStringLiteral("ItemTypeCode")) : "";
        qryItemDetail->close();
        qryItemDetail->setSql(ItemListSql(isShopSale()));
        qryItemDetail->setParam(QStringLiteral("t"), type.trimmed());
        qryItemDetail->setReadOnly(true);
        qryItemDetail->open();
        gridItems->dataModel()->showFields(
            {"ItemCode", "ItemName", "mnemonicCode", "UnitName", "price"},
            {"项目编码", "项目名称", "助记码", "单位", "单价"});
        gridItems->fitColumns();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

// Empty while no lines are open or the list is empty. Every handler therefore takes an empty
// kvouCode to mean that no line is selected.
QString TSY_ItemXDDlg::lineText(const char* field) const {
    if (!qryOrderDetail->isActive() || qryOrderDetail->isEmpty())
        return {};
    return qryOrderDetail->text(QString::fromLatin1(field)).trimmed();
}

bool TSY_ItemXDDlg::lineFlag(const char* field) const {
    return lineText(field) == QLatin1String("y");
}

// The buttons follow the current line's flags. 修改单价 needs isEditPrice 'y' and isGive exactly 'n',
// so a given line or no line disables it. 修改数量 is off for lines charged by time. 计时结束 is on while
// EndDateTime is empty. The timing panel shows only for isPriceRule lines, with null times left
// blank; when it is hidden its labels keep their last text.
void TSY_ItemXDDlg::qryOrderDetailAfterScroll() {
    btnXGDJ->setEnabled(lineFlag("isEditPrice") && lineText("isGive") == QLatin1String("n"));
    btnXGSL->setEnabled(!lineFlag("isPriceRule"));
    btnXGCD->setEnabled(lineFlag("isChangDi"));
    btnZS->setEnabled(lineFlag("isCanGive"));
    btnQXZS->setEnabled(lineFlag("isGive"));
    btnXSY->setEnabled(lineFlag("isSaleTc"));
    btnQXXSY->setEnabled(!lineText("SalePnl").isEmpty());
    btnPLY->setEnabled(lineFlag("isPeiL"));
    btnQXPLY->setEnabled(!lineText("PeiLPnl").isEmpty());
    btnEndTime->setEnabled(lineText("EndDateTime").isEmpty());
    const bool timed = lineFlag("isPriceRule");
    pnlTiming->setVisible(timed);
    if (timed) {
        const auto hhmm = [this](const char* f) {
            const QVariant v = qryOrderDetail->value(QString::fromLatin1(f));
            return v.isNull() ? QString() : db::readDateTime(v).toString(QStringLiteral("hh:mm"));
        };
        lblBegTime->setText(hhmm("BegDateTime"));
        lblEndTime->setText(hhmm("EndDateTime"));
    }
}

// The ShortcutFocusReason matches the F2 key that calls this method.
void TSY_ItemXDDlg::focusSearch() {
    // What the box still holds is selected, so that the next search typed replaces it.
    edtItemCode->setFocus(Qt::ShortcutFocusReason);
    edtItemCode->selectAll();
}

// Returns true when showOutcome showed nothing, that is when the outcome is taken as a success.
bool TSY_ItemXDDlg::report(const DeskOutcome& out) {
    return !framework::showOutcome(out, this);
}

// Orders one item on the selected bill with the typed quantity. The rule check and the empty-field
// check both stop before anything is asked or written. A venue is asked only for an item that
// needs one; cancelling the picker still orders the item, with an empty ChangDiCode. A refusal
// reloads the lines without keeping a row. On success the reload goes to out.vouCode, which is
// taken as the new line's kvouCode, and true is returned only then.
bool TSY_ItemXDDlg::addItem(const QString& itemCode, bool withBound) {
    OrderItemInput in;
    in.vouCode = selectedBill();
    in.ItemCode = itemCode.trimmed();
    // The quantity as typed, read by the one parse; nothing is ordered on a refused one.
    if (!edtNum->check())
        return false;
    if (edtNum->typed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入数量!"));
        edtNum->setFocus();
        return false;
    }
    in.quantity = edtNum->value();
    in.withBound = withBound;
    in.storeCode = LocalConfigText("storeCode");
    in.StoreSpaceCode = LocalConfigText("StoreSpaceCode");
    in.machineName = MachineName;
    in.shiftCode = ShiftCode;
    in.userId = LoginUserId();
    try {
        if (itemNeedsVenue(in.ItemCode))
            if (const auto venue = pickVenue()) {
                in.ChangDiCode = venue->code;
                in.openBooking = venue->openBooking;
            }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
    in.right = writeRight();
    // OrderItem gets the right, machine, shift, store and user with the item and quantity. The
    // refusal text it returns is what report shows.
    const DeskOutcome out = OrderItem(in);
    if (!report(out)) {
        openLines();
        return false;
    }
    edtNum->setValue(1);
    if (out.vouCode.isEmpty())
        return false;
    openLines(out.vouCode, QStringLiteral("下单成功"));
    return true;
}

// Finds items whose code, name or mnemonic code begins with the typed text. For example, typing
// "A1" when "A1" and "A10" exist gives two rows; locate finds the exact code and orders "A1".
// Typing "A" gives the same rows with no exact match, so the drop-down opens under the box and
// nothing is ordered here. No rows gives a message.
void TSY_ItemXDDlg::edtItemCodeButtonClick() {
    const QString text = edtItemCode->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        qrySearch->close();
        qrySearch->setSql(ItemSearchSql());
        qrySearch->setParam(QStringLiteral("p"), db::likePrefix(text));
        qrySearch->setReadOnly(true);
        qrySearch->open();
        qrySearch->fetchAll();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    QString code;
    if (qrySearch->rowCount() == 1)
        code = qrySearch->text(QStringLiteral("ItemCode"));
    else if (qrySearch->rowCount() > 1 && qrySearch->locate(QStringLiteral("ItemCode"), text))
        code = text; // a code chosen from the drop-down that other codes begin with too
    // Checked after the code choice because locate on an empty result finds nothing anyway.
    if (qrySearch->isEmpty()) {
        ShowInfoMsg(QStringLiteral("没有编码、名称或助记码以[%1]开头的项目!").arg(text));
        focusSearch();
        return;
    }
    if (code.isEmpty()) {
        // The drop-down is given qrySearch and the search box, and returns without ordering; a
        // choice made there comes back through the box.
        auto* drop = new framework::TPub_DropDownForm(this);
        drop->FindQuery = qrySearch;
        drop->TargetEdit = edtItemCode;
        drop->dropDownBelow(edtItemCode);
        return;
    }
    // Items found by search are ordered with withBound false, unlike the grid's 加单. The box is
    // cleared whether or not the order was refused.
    addItem(code, false);
    edtItemCode->clear();
    focusSearch();
}

void TSY_ItemXDDlg::btnJiaDanClick() {
    if (qryItemDetail->isActive() && qryItemDetail->hasCurrent() && !qryItemDetail->isEmpty())
        addItem(qryItemDetail->text(QStringLiteral("ItemCode")), true);
    focusSearch();
}

// Decides who acts and with what reason. Without the function right, a supervisor is asked to
// approve in `mode`: the approver acts with no reason, and no approver cancels the action. With
// the right, the logged-in user acts, and a reason of `reasonType` is picked only when `setting`
// is "1". A cancelled reason pick leaves the reason empty and the action still goes ahead.
std::optional<std::pair<QString, QString>>
TSY_ItemXDDlg::actorAndReason(const char* right, const QString& mode, const QString& setting,
                              const QString& reasonType) {
    if (!HasFunctionRight(QString::fromLatin1(right))) {
        const QString approver = requestApproval(mode);
        if (approver.isEmpty())
            return std::nullopt;
        return std::pair{approver, QString()};
    }
    QString reason;
    if (setting == QLatin1String("1"))
        if (const auto picked = pickRow(
                QStringLiteral("SELECT ReasonCode, ReasonName FROM Sp_Reason WHERE ReasonType = "
                               "'%1' ORDER BY OrderID NULLS FIRST")
                    .arg(reasonType),
                {QStringLiteral("原因编码"), QStringLiteral("原因名称")}))
            reason = picked->value(0);
    return std::pair{LoginUserId(), reason};
}

// The line key is read before the outcome is shown so that the reload returns to the same row. The
// success text goes to openLines only when the action went through.
void TSY_ItemXDDlg::afterAction(const DeskOutcome& out) {
    const QString line = lineText("kvouCode");
    const bool done = report(out);
    openLines(line, done ? QStringLiteral("操作成功") : QString());
    focusSearch();
}

// A checked-out line is refused here before any approval is asked; CancelLine checks again inside
// its transaction. Reason type "2" is the cancel reason list.
void TSY_ItemXDDlg::btnJianDanClick() {
    if (!qryBills->hasCurrent() || lineText("kvouCode").isEmpty())
        return focusSearch();
    if (lineFlag("isCheckOut")) {
        ShowInfoMsg(QStringLiteral("此单已结账,不允许减单,请用负值加单冲账!"));
        return focusSearch();
    }
    const auto who = actorAndReason("isItemCancel", QStringLiteral("ItemCancel"), set100100_,
                                    QStringLiteral("2"));
    if (!who)
        return focusSearch();
    afterAction(CancelLine(lineText("kvouCode"), who->first, who->second, writeRight()));
}

// These checks use the grid's copy of the line to answer before asking for approval. GiveLine
// repeats them on the locked row, since the copy may be stale.
void TSY_ItemXDDlg::btnZSClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    const QString item = lineText("ItemCode");
    if (!lineFlag("isCanGive")) {
        ShowInfoMsg(QStringLiteral("项目[%1]不允许赠送!").arg(item));
        return focusSearch();
    }
    if (lineFlag("isGive")) {
        ShowInfoMsg(QStringLiteral("项目[%1]已经赠送!").arg(item));
        return focusSearch();
    }
    const auto who =
        actorAndReason("isItemGive", QStringLiteral("ItemGive"), set100120_, QStringLiteral("1"));
    if (!who)
        return focusSearch();
    afterAction(GiveLine(lineText("kvouCode"), who->first, who->second, writeRight()));
}

// Only a line shown as given can be ungiven.
void TSY_ItemXDDlg::btnQXZSClick() {
    if (lineText("kvouCode").isEmpty() || !lineFlag("isGive"))
        return focusSearch();
    afterAction(UngiveLine(lineText("kvouCode"), writeRight()));
}

// Only personnel marked isSale can be picked. The first picked column, pnl, is written to the
// line.
void TSY_ItemXDDlg::btnXSYClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    if (!lineFlag("isSaleTc")) {
        ShowInfoMsg(QStringLiteral("项目[%1]不需要销售员").arg(lineText("ItemCode")));
        return focusSearch();
    }
    const auto picked = pickRow(QStringLiteral("SELECT pnl, pname FROM HR_Personnel WHERE "
                                               "COALESCE(isSale, 'n') = 'y' ORDER BY pnl"),
                                {QStringLiteral("工号"), QStringLiteral("姓名")});
    if (!picked)
        return focusSearch();
    afterAction(SetLineSalesperson(lineText("kvouCode"), picked->value(0), writeRight()));
}

// An empty pnl takes the salesperson off the line.
void TSY_ItemXDDlg::btnQXXSYClick() {
    if (lineText("kvouCode").isEmpty() || lineText("SalePnl").isEmpty())
        return focusSearch();
    afterAction(SetLineSalesperson(lineText("kvouCode"), {}, writeRight()));
}

// Same as the salesperson path, with personnel marked isPeiL and the line's isPeiL flag.
void TSY_ItemXDDlg::btnPLYClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    if (!lineFlag("isPeiL")) {
        ShowInfoMsg(QStringLiteral("项目[%1]不需要陪练员").arg(lineText("ItemCode")));
        return focusSearch();
    }
    const auto picked = pickRow(QStringLiteral("SELECT pnl, pname FROM HR_Personnel WHERE "
                                               "COALESCE(isPeiL, 'n') = 'y' ORDER BY pnl"),
                                {QStringLiteral("工号"), QStringLiteral("姓名")});
    if (!picked)
        return focusSearch();
    afterAction(SetLineSparringPartner(lineText("kvouCode"), picked->value(0), writeRight()));
}

// An empty pnl takes the sparring partner off the line.
void TSY_ItemXDDlg::btnQXPLYClick() {
    if (lineText("kvouCode").isEmpty() || lineText("PeiLPnl").isEmpty())
        return focusSearch();
    afterAction(SetLineSparringPartner(lineText("kvouCode"), {}, writeRight()));
}

// A cancelled prompt returns nothing silently. A parse refusal is shown as a message, and any
// result that is not a number returns nothing.
std::optional<double> TSY_ItemXDDlg::typedLineNumber(const std::optional<QString>& typed,
                                                     const framework::NumberRule& rule) {
    if (!typed)
        return std::nullopt;
    const framework::TypedNumber n = framework::parseTypedNumber(*typed, rule);
    if (n.isRefused())
        ShowInfoMsg(n.refusal);
    if (!n.isNumber())
        return std::nullopt;
    return n.value;
}

// The number is parsed under quantityRule labelled 数量. What that rule lets through, negative
// numbers included, goes to SetLineQuantity, which enforces the ranges again.
void TSY_ItemXDDlg::btnXGSLClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    if (lineFlag("isPriceRule")) {
        ShowInfoMsg(
            QStringLiteral("项目[%1]按计费规则计费,不允许修改数量!").arg(lineText("ItemCode")));
        return focusSearch();
    }
    const auto typed = promptInput(QStringLiteral("请输入数量"));
    const auto number = typedLineNumber(typed, framework::quantityRule(QStringLiteral("数量")));
    if (!number)
        return focusSearch();
    afterAction(SetLineQuantity(lineText("kvouCode"), *number, LoginUserId(), writeRight()));
}

// The logged-in user needs the isEditPrice right, with no approval path. That same right, not
// writeRight(), is passed on so the transaction checks it again. The price is parsed under
// moneyRule, and SetLinePrice refuses a price below 0.
void TSY_ItemXDDlg::btnXGDJClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    if (!HasFunctionRight(QStringLiteral("isEditPrice"))) {
        ShowInfoMsg(noRightText());
        return focusSearch();
    }
    const QString item = lineText("ItemCode");
    if (lineFlag("isPriceRule")) {
        ShowInfoMsg(QStringLiteral("计时项目[%1],不允许修改单价!").arg(item));
        return focusSearch();
    }
    if (!lineFlag("isEditPrice")) {
        ShowInfoMsg(QStringLiteral("项目[%1],不允许修改单价!").arg(item));
        return focusSearch();
    }
    const auto typed = promptInput(QStringLiteral("请输入单价"));
    const auto price = typedLineNumber(typed, framework::moneyRule(QStringLiteral("单价")));
    if (!price)
        return focusSearch();
    afterAction(SetLinePrice(lineText("kvouCode"), *price, LoginUserId(),
                             framework::WriteRight::ofFunction(QStringLiteral("isEditPrice"))));
}

// The picker's booking choice goes along, so the new venue's booking can be opened with it.
void TSY_ItemXDDlg::btnXGCDClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    if (!lineFlag("isChangDi")) {
        ShowInfoMsg(QStringLiteral("项目[%1]不需要场地").arg(lineText("ItemCode")));
        return focusSearch();
    }
    const auto venue = pickVenue();
    if (!venue)
        return focusSearch();
    afterAction(
        ChangeLineVenue(lineText("kvouCode"), venue->code, writeRight(), venue->openBooking));
}

// A blank remark is dropped here, as SetLineRemark would leave Memo unchanged anyway.
void TSY_ItemXDDlg::btnXGBZClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    const auto typed = promptInput(QStringLiteral("请输入备注"));
    if (!typed || typed->trimmed().isEmpty())
        return focusSearch();
    afterAction(SetLineRemark(lineText("kvouCode"), *typed, writeRight()));
}

// Status "2" marks ended timing. A venue is asked for only when a venue item has none, and
// declining the question or the picker cancels the whole end of timing. Otherwise the venue code
// passed on is empty.
void TSY_ItemXDDlg::btnEndTimeClick() {
    if (lineText("kvouCode").isEmpty())
        return focusSearch();
    if (lineText("Status") == QLatin1String("2")) {
        ShowInfoMsg(QStringLiteral("计时已结束!"));
        return focusSearch();
    }
    PickedVenue venue;
    if (lineFlag("isChangDi") && lineText("ChangDiCode").isEmpty()) {
        if (!ConfirmMsg(QStringLiteral("项目需要场地,是否选择场地?")))
            return focusSearch();
        const auto picked = pickVenue();
        if (!picked)
            return focusSearch();
        venue = *picked;
    }
    afterAction(EndLineTiming(lineText("kvouCode"), venue.code, writeRight(), venue.openBooking));
}

// Requires lines on the selected bill, then hides this dialog and runs the checkout dialog for the
// dialog's own bill and merge code. This dialog is accepted whether the checkout dialog was
// created or not, and the unique_ptr deletes the checkout dialog afterwards.
void TSY_ItemXDDlg::btnOKClick() {
    if (!btnOK->isEnabled())
        return;
    if (!qryOrderDetail->isActive() || qryOrderDetail->isEmpty()) {
        ShowInfoMsg(QStringLiteral("您还没有下单,请先下单!"));
        return focusSearch();
    }
    const shell::BillDialogFactory factory =
        shell::ScreenCatalogue::instance().billDialogFactory(QString::fromLatin1(kCheckoutDialog));
    if (!factory)
        return;
    hide();
    std::unique_ptr<QDialog> checkout(
        factory(this, {{QStringLiteral("CheckVouCode"), OrderVouCode},
                       {QStringLiteral("CheckMergevouCode"), OrderMergevouCode}}));
    if (checkout)
        checkout->exec();
    accept();
}

// F2 to F5 run the same handlers as their buttons, and every other key goes to the base dialog.
void TSY_ItemXDDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F2:
        focusSearch();
        return;
    case Qt::Key_F3:
        btnJiaDanClick();
        return;
    case Qt::Key_F4:
        btnJianDanClick();
        return;
    case Qt::Key_F5:
        btnOKClick();
        return;
    default:
        TBaseDialog_frm::keyPressEvent(event);
    }
}

} // namespace vadu::orderdesk
