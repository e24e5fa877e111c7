/*
 * Runs one checkout: it shows the lines of the bill or merge group, the member, the computed
 * amounts and a payment grid, and writes the checkout when the cashier confirms. The factory sets
 * CheckVouCode and CheckMergevouCode before FormShow, which locks the bill and loads payment
 * types, bills, totals and lines. lineTotals_, deposits_ and the grid's amounts feed every
 * RecalcCheckout, which stores amounts_. Line edits, member reads, merges and splits each reload
 * what they change and recalculate. CommitCheckout guards isCommitting and keeps its result in
 * committed_ for reportDataSets when the receipt prints; done() gives the bill lock back once,
 * however the dialog closes.
 */
#include "orderdesk/checkout/TSY_ItemJZDlg.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/TFrmPub_Keyboard.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/lines/LineView.h"
#include "members/cards/CardReadButton.h"
#include "orderdesk/checkout/CheckoutPaymentGrid.h"
#include "orderdesk/checkout/CheckoutReceipt.h"
#include "orderdesk/checkout/CommitGuard.h"
#include "orderdesk/checkout/TimedLines.h"
#include "orderdesk/checkout/rules/CommitRules.h"
#include "orderdesk/checkout/rules/LineEditRules.h"
#include "orderdesk/checkout/rules/RoundingRules.h"
#include "shell/ScreenCatalogue.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace vadu::orderdesk {

namespace {

QString memberCard(const std::optional<CheckoutMember>& member) {
    return member ? member->cardCode().trimmed() : QString();
}

// Enter in a line edit.
void onEnter(QLineEdit* edit, std::function<void()> handler) {
    // The edit is the connection's context, so the handler is dropped when the edit is destroyed.
    QObject::connect(edit, &QLineEdit::returnPressed, edit, std::move(handler));
}

} // namespace

// Builds widgets only; the bill numbers are set after construction by registerCheckoutDialog, so
// loading waits for FormShow.
TSY_ItemJZDlg::TSY_ItemJZDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_ItemJZDlg"));
    // The bills' reading names the bill in the caption.
    setWindowTitle(QStringLiteral("项目结账"));
    btnOK->setText(QStringLiteral("结账(F5)"));
    btnCancel->setText(QStringLiteral("退出"));
    // A replaceable function member; the default shows the modal keypad and returns its InputText,
    // which the price and discount buttons then parse.
    askKeypad = [this](const QString& prompt) {
        framework::TFrmPub_Keyboard keypad(this);
        keypad.Prompt = prompt;
        keypad.exec();
        return keypad.InputText;
    };

    // The lines above; the member, the amounts and the payments below.
    qryOrderDetail = new framework::DataSet(this, QStringLiteral("qryOrderDetail"));
    qryOrderDetail->setReadOnly(true);
    linesPanel_ = new CheckoutLinesPanel(qryOrderDetail, RzPanel1);
    memberBox_ = new CheckoutMemberBox(RzPanel1);
    amountsBox_ = new CheckoutAmountsBox(RzPanel1);
    VE = new CheckoutPaymentGrid(RzPanel1);
    auto* outer = new QVBoxLayout(RzPanel1);
    outer->addWidget(linesPanel_, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(memberBox_, 3);
    bottom->addWidget(amountsBox_, 5);
    bottom->addWidget(VE, 3);
    outer->addLayout(bottom, 2);
    addBillButtons();
    connectControls();
    resize(1100, 720);
}

void TSY_ItemJZDlg::addBillButtons() {
    // Item 1 of the base layout is taken as the button row; when it is not a box layout the cast
    // gives null, and the buttons are created but not placed.
    auto* buttonRow = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout());
    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnBingDan = button("并单(F3)", "btnBingDan");
    btnChaiDan = button("拆单(F4)", "btnChaiDan");
    btnZDSJ = button("账单设计", "btnZDSJ");
    btnTQX = button("弹钱箱(F2)", "btnTQX");
    int at = 0;
    // Inserted in front of the base buttons in this order; with autoDefault off, Enter in the
    // dialog does not press them.
    for (QPushButton* b : {btnBingDan, btnChaiDan, btnZDSJ, btnTQX}) {
        b->setAutoDefault(false);
        if (buttonRow)
            buttonRow->insertWidget(at++, b);
    }
    // Drill-downs and merge/split are dialogs of the order desk list; without them the
    // buttons stay disabled.
    btnBingDan->setEnabled(bool(
        shell::ScreenCatalogue::instance().billDialogFactory(QStringLiteral("TSY_BingDanDlg"))));
}

void TSY_ItemJZDlg::connectControls() {
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(memberBox_->btnReadCard, &QPushButton::clicked, this, [this] { btnReadCardClick(); });
    onEnter(memberBox_->edtCardCode, [this] { edtCardCodeKeyDown(); });
    connect(linesPanel_->btnXGDJ, &QPushButton::clicked, this, [this] { btnXGDJClick(); });
    connect(linesPanel_->btnXMZK, &QPushButton::clicked, this, [this] { btnXMZKClick(); });
    connect(btnBingDan, &QPushButton::clicked, this, [this] { btnBingDanClick(); });
    connect(btnChaiDan, &QPushButton::clicked, this, [this] { btnChaiDanClick(); });
    connect(btnZDSJ, &QPushButton::clicked, this, [this] { btnZDSJClick(); });
    connect(btnTQX, &QPushButton::clicked, this, [this] { btnTQXClick(); });
    connect(qryOrderDetail, &framework::DataSet::currentChanged, this,
            [this] { linesPanel_->showCurrentLine(); });
    // FillSuppressed is true only during this recalculation, so RecalcCheckout's default fill does
    // not overwrite what the cashier just typed.
    connect(VE, &CheckoutPaymentGrid::amountsTyped, this, [this] {
        FillSuppressed = true;
        RecalcCheckout();
        FillSuppressed = false;
    });
    // Enter in an adjustment editor: checked, then the amounts follow.
    for (const CheckoutEditor editor :
         {CheckoutEditor::HWFRate, CheckoutEditor::HWFMoney, CheckoutEditor::DiscountRate,
          CheckoutEditor::DiscountMoney})
        onEnter(amountsBox_->editor(editor), [this, editor] { adjustmentEntered(editor); });
    connect(amountsBox_->edtLtMoney, &QComboBox::activated, this, [this] { RecalcCheckout(); });
    // The sub-totals open the lines behind them, 已收押金 the deposits.
    const std::pair<ClickLabel*, const char*> drillDowns[] = {
        {amountsBox_->lblItemGiveMoney, "ItemGiveMoney"},
        {amountsBox_->lblItemisGiveMoney, "ItemCanGiveMoney"},
        {amountsBox_->lblItemZkMoney, "ItemZkMoney"},
        {amountsBox_->lblZkMoney, "ZkMoney"},
        {amountsBox_->lblItemHWFMoney, "HWFMoney"},
        {amountsBox_->lblItemPriceRuleMoney, "ItemPriceRuleMoney"}};
    for (const auto& [label, mode] : drillDowns)
        connect(label, &ClickLabel::clicked, this, [this, label = label, mode = mode] {
            openDrillDown(label, QStringLiteral("TSY_ItemDetailDlg"), QString::fromLatin1(mode));
        });
    connect(amountsBox_->lblYSYJ, &ClickLabel::clicked, this, [this] {
        openDrillDown(amountsBox_->lblYSYJ, QStringLiteral("TSY_YaJinDetailDlg"), QString());
    });
}

TSY_ItemJZDlg::~TSY_ItemJZDlg() = default;

CheckoutScope TSY_ItemJZDlg::scope() const {
    CheckoutScope s;
    s.CheckVouCode = CheckVouCode;
    s.CheckMergevouCode = CheckMergevouCode;
    return s;
}

// Order matters: the grid needs its rows before the first RecalcCheckout, and SumOrderLines must
// fill lineTotals_ before RecalcCheckout reads it.
void TSY_ItemJZDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    GetBusinessDateOrEndProgram();
    const auto& catalogue = shell::ScreenCatalogue::instance();
    btnChaiDan->setEnabled(!CheckMergevouCode.isEmpty() &&
                           bool(catalogue.billDialogFactory(QStringLiteral("TSY_ChaiDanDlg"))));
    // The rounding choice and the card medium come from stored settings read by key.
    amountsBox_->edtLtMoney->setCurrentIndex(
        roundingRuleIndex(GetIniSetValue(QStringLiteral("100160"))));
    CardMedium = GetIniSetValue(QStringLiteral("200100"));
    members::CardReadButton(CardMedium).setUp(memberBox_->btnReadCard);
    try {
        // The opener normally holds the lock; a dialog opened without it takes it.
        if (!frontdesk::isBillLocked(CheckVouCode))
            frontdesk::lockBill(CheckVouCode);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    // Read once per showing and reused by the customer display, the cash drawer and
    // RecalcCheckout.
    devices_ = currentCheckoutDevices();
    OpenCustomerDisplay(devices_);
    std::vector<CheckoutPaymentType> types;
    // A database error leaves types empty, so the grid shows no rows.
    try {
        types = LoadCheckoutPaymentTypes();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    VE->setPaymentTypes(types);
    // Cleared so that the first RecalcCheckout may put the default payment into the grid.
    FillSuppressed = false;
    LoadCheckoutBills();
    PrepareCheckOrder();
    SumOrderLines();
    RecalcCheckout();
    ReloadCheckoutLines();
    // Resets the commit flag so that the first F5 can enter CommitGuard.
    isCommitting = QStringLiteral("n");
    VE->focusAmounts();
}

void TSY_ItemJZDlg::LoadCheckoutBills() {
    // On a database error the deposits, caption and member stay as they were, and no member is
    // loaded.
    try {
        const CheckoutBills bills = orderdesk::LoadCheckoutBills(scope());
        deposits_ = bills.depositTotal;
        amountsBox_->showDeposits(deposits_);
        if (!bills.captionText.isEmpty())
            setWindowTitle(QStringLiteral("项目结账 - ") + bills.captionText);
        // MemberCardCode is replaced only when the bills name a member; otherwise the one already
        // held is kept and loaded again below.
        if (bills.memberKnown)
            MemberCardCode = bills.MemberCardCode;
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (!MemberCardCode.isEmpty())
        LoadCheckoutMember(MemberCardCode);
}

void TSY_ItemJZDlg::clearMember() {
    MemberCardCode.clear();
    memberBox_->clearMember();
}

void TSY_ItemJZDlg::showMember(const CheckoutMember& member,
                               const std::optional<QByteArray>& photo) {
    MemberCardCode = member.cardCode().trimmed();
    memberBox_->showMember(member, photo);
}

void TSY_ItemJZDlg::LoadCheckoutMember(const QString& text) {
    // Both the requested text and the card edit's current text go to the lookup.
    const MemberLookup lookup =
        orderdesk::LoadCheckoutMember(scope(), text, memberBox_->edtCardCode->text().trimmed());
    if (!lookup.error.isEmpty()) {
        framework::showOutcome(lookup, this);
        return;
    }
    // When no member is found, the member object is dropped, the panel is cleared only when the
    // lookup asks, and focus returns to the card edit with its text selected for retyping.
    if (!lookup.found()) {
        member_.reset();
        if (lookup.clearPanel)
            clearMember();
        if (lookup.refusal)
            framework::showRefusal(*lookup.refusal, this);
        memberBox_->edtCardCode->setFocus();
        memberBox_->edtCardCode->selectAll();
        return;
    }
    member_ = lookup.member;
    showMember(*lookup.member, lookup.photo);
    // The card's discounts are on the lines now.
    ReloadCheckoutLines();
    // Lines come first, then their sums, then the amounts, since each step reads what the one
    // before produced.
    SumOrderLines();
    RecalcCheckout();
    VE->focusAmounts();
}

void TSY_ItemJZDlg::SumOrderLines() {
    try {
        // Timed lines are priced up to now before the lines are summed; a database error leaves
        // the previous lineTotals_ and display in place.
        pro_CalPriceRuleItemMoney(scope(), Clock::now());
        lineTotals_ = orderdesk::SumOrderLines(LoadCheckoutLines(scope()));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    amountsBox_->showLineTotals(lineTotals_);
}

AdjustmentsRead TSY_ItemJZDlg::adjustments() {
    const AdjustmentTexts texts = amountsBox_->adjustmentTexts();
    return readAdjustments(texts, amountsBox_->roundingRule());
}

void TSY_ItemJZDlg::adjustmentEntered(CheckoutEditor editor) {
    // A refused entry stops here without recalculating; the grid gets focus only when the
    // recalculation succeeds.
    if (const framework::Check refused =
            adjustmentEntryRefusal(editor, amountsBox_->editor(editor)->text())) {
        framework::showRefusal(*refused, this);
        return;
    }
    if (RecalcCheckout())
        VE->focusAmounts();
}

bool TSY_ItemJZDlg::RecalcCheckout() {
    const AdjustmentsRead read = adjustments();
    // showOutcome returning true means a refusal was shown; amounts_ then keeps its previous
    // values.
    if (framework::showOutcome(read, this))
        return false;
    const CheckoutAdjustments& adj = read.adjustments;
    RecalcResult result = orderdesk::RecalcCheckout(lineTotals_, adj, deposits_, VE->amounts());
    if (framework::showOutcome(result, this))
        return false;
    amountsBox_->showAmounts(result.amounts);
    // The default payment: the whole due amount in the first row, unless the cashier typed.
    if (LocalConfigText("isDefaultCheckMoney") == QLatin1String("y") && !FillSuppressed) {
        VE->fillDefault(amountsBox_->lblYSJE->text());
        result = orderdesk::RecalcCheckout(lineTotals_, adj, deposits_, VE->amounts());
    }
    amounts_ = result.amounts;
    amountsBox_->showPaid(amounts_);
    ShowDueOnCustomerDisplay(devices_, amountsBox_->lblYSJE->text());
    return true;
}

void TSY_ItemJZDlg::ReloadCheckoutLines() {
    // The current line is remembered by kvouCode and found again after the reopen, so the
    // selection survives it.
    const QString current =
        qryOrderDetail->hasCurrent() ? qryOrderDetail->text(QStringLiteral("kvouCode")) : QString();
    {
        // Signals are blocked while reopening, so currentChanged does not redraw the panel for
        // each row; showCurrentLine is called once afterwards.
        const QSignalBlocker blocker(qryOrderDetail);
        try {
            frontdesk::OpenLineView(*qryOrderDetail, CheckVouCode, CheckMergevouCode);
            qryOrderDetail->fetchAll();
            // The receipt's line dataset is read at the same moment, so a printed receipt shows
            // the lines as they were last shown.
            linesShown_ = receiptLineData(scope());
        } catch (const db::DbError& e) {
            framework::showDatabaseError(e);
        }
    }
    linesPanel_->showColumns();
    if (!current.isEmpty())
        qryOrderDetail->locate(QStringLiteral("kvouCode"), current);
    linesPanel_->showCurrentLine();
}

void TSY_ItemJZDlg::PrepareCheckOrder(bool resetEditors) {
    // A cleared result means no receipt number is held; the failure paths pass false, so typed
    // adjustments survive for the next attempt.
    committed_ = CheckoutCommitResult{};
    if (resetEditors)
        amountsBox_->resetAdjustments();
}

void TSY_ItemJZDlg::btnOKClick() {
    // The checkout right is asked by the commit itself, inside its transaction.
    if (framework::refuses(
            [this] {
                // The card box is checked before the commit, using the loaded member's card,
                // whether a member is loaded, the typed card, and whether any card payment row is
                // non-zero.
                return cardBoxRefusal(memberCard(member_), member_.has_value(),
                                      memberBox_->edtCardCode->text(), VE->cardRow() >= 0);
            },
            this))
        return;
    if (!CommitCheckout())
        return;
    // The checkout is written: the dialog closes even when the drawer or the receipt fails.
    try {
        OpenCashDrawer(devices_, false);
        PrintCheckReceipt(this);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    accept();
}

bool TSY_ItemJZDlg::CommitCheckout() {
    // A request while a commit runs or after it was made does nothing and is not "done"; any
    // way out of this function other than a written checkout sets the flag back to 'n'.
    CommitGuard guard(isCommitting);
    if (!guard.entered())
        return false;
    // An amount still in its open cell counts: a refused one stops the checkout.
    if (!VE->commitEditor())
        return false;
    // The adjustments are read again here, since an editor may have changed without Enter and so
    // without a recalculation.
    const AdjustmentsRead read = adjustments();
    if (framework::showOutcome(read, this))
        return false;
    const CheckoutAdjustments& adj = read.adjustments;
    // Checked against the grid as it stands after commitEditor, not against the amounts_ of the
    // last recalculation.
    const CommitCheck check = checkCommit(lineTotals_, adj, deposits_, VE->amounts());
    if (!check.ok()) {
        if (check.refusal)
            framework::showRefusal(*check.refusal, this);
        // The grid takes focus only when there is no refusal or the refusal names no field.
        if (check.focusPayments && (!check.refusal || check.refusal->field.isEmpty()))
            VE->focusAmounts();
        return false;
    }

    CheckoutCommitInput in;
    in.scope = scope();
    in.adjustments = adj;
    in.payments = VE->entries();
    in.memberCardCode = memberCard(member_);
    in.typedCardCode = memberBox_->edtCardCode->text().trimmed();
    in.shownDue = shownMoney(amounts_.RealMoney);
    in.shownDeposits = shownMoney(deposits_);
    // Without PubDM, the user id is empty.
    in.userId = PubDM() ? PubDM()->qryLogin().value(QStringLiteral("SU_ID")).toString() : QString();
    in.checkOutLC = LocalConfigText("isCheckOutLC");
    in.chuWuGuiSetKX = LocalConfigText("isChuWuGuiSetKX");
    // The checkout's own refusal has no exclamation mark.
    in.right = framework::WriteRight::ofFunction(QStringLiteral("isCheckOut"),
                                                 QStringLiteral("没有此功能的操作权限"));
    try {
        // The business date and shift of the moment; a start time that is not usable ends
        // the program once the checkout has run.
        GetBusinessDateOrEndProgram();
    } catch (const db::DbError& e) {
        // Nothing of the checkout was written; the cashier sees why.
        PrepareCheckOrder(false);
        framework::showDatabaseError(e);
        return false;
    }
    // Read after the business-date call, so the shift sent is the one current at commit time.
    in.machineName = MachineName;
    in.shiftCode = ShiftCode;
    const CheckoutCommitResult result = orderdesk::CommitCheckout(in);
    if (!result.error.isEmpty()) {
        // Nothing of the checkout stays (the transaction rolled back); the cashier sees why.
        PrepareCheckOrder(false);
        framework::showOutcome(result, this);
        return false;
    }
    // A refusal, unlike an error, may reload the bills or the member before returning, so the next
    // attempt starts from fresh data.
    if (result.refused()) {
        PrepareCheckOrder(false);
        framework::showOutcome(result, this);
        // The payment grid stays as the cashier typed it: a default fill here would offer
        // the next 结账 money that was never taken (a refused card row turned into cash).
        const QScopedValueRollback<bool> keepPayments(FillSuppressed, true);
        if (result.reload)
            reloadCheckout();
        else if (member_) {
            // The card is read again from the database before the next attempt.
            LoadCheckoutMember(memberCard(member_));
        }
        return false;
    }
    // committed_ gives reportDataSets the new checkout number; done() keeps isCommitting at 'y',
    // so a later F5 does nothing.
    committed_ = result;
    guard.done();
    return true;
}

report::ReportDataSets TSY_ItemJZDlg::reportDataSets() const {
    // The sets follow frxDataSet1 to frxDataSet5 in order; on a database error, the sets built so
    // far are returned after the message.
    report::ReportDataSets sets;
    const CheckoutScope bills = scope();
    try {
        sets.push_back(receiptHeadData(committed_.vouCode));
        sets.push_back(receiptPaymentData(committed_.vouCode));
        sets.push_back(receiptBillData(bills));
        // Reuses the lines read by the last ReloadCheckoutLines when there are any.
        sets.push_back(linesShown_ ? linesShown_ : receiptLineData(bills));
        sets.push_back(receiptDepositData(bills));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    return sets;
}

void TSY_ItemJZDlg::btnReadCardClick() {
    const members::CardReadButton reader(CardMedium);
    // With a card reader the number comes from the device, otherwise from the edit; an empty read
    // leaves the edit as it is but is still looked up.
    const QString number =
        reader.reads() ? reader.read() : memberBox_->edtCardCode->text().trimmed();
    if (reader.reads() && !number.isEmpty())
        memberBox_->edtCardCode->setText(number);
    LoadCheckoutMember(number);
}

void TSY_ItemJZDlg::edtCardCodeKeyDown() {
    LoadCheckoutMember(memberBox_->edtCardCode->text().trimmed());
}

void TSY_ItemJZDlg::btnXGDJClick() {
    if (!qryOrderDetail->hasCurrent())
        return;
    // The checks run in order: a current line, the edit-price right, then not a timed line; each
    // refusal shows a message and writes nothing.
    if (!HasFunctionRight(QStringLiteral("isEditPrice"))) {
        ShowInfoMsg(noRightText());
        return;
    }
    const QString item = qryOrderDetail->text(QStringLiteral("ItemCode"));
    if (qryOrderDetail->text(QStringLiteral("isPriceRule")) == QLatin1String("y")) {
        ShowInfoMsg(QStringLiteral("计时项目[") + item + QStringLiteral("],不允许修改单价!"));
        return;
    }
    const framework::TypedNumber price = keypadNumber(askKeypad(QStringLiteral("请输入单价")),
                                                      framework::moneyRule(QStringLiteral("单价")));
    // The parse's message is shown only for a refused text; any result that is not a number
    // returns below without a write.
    if (price.isRefused())
        ShowInfoMsg(price.refusal);
    if (!price.isNumber() || framework::refuses([&] { return handPriceRefusal(price.value); }))
        return;
    // Written under the isEditPrice right with the current time; runLineEdit then reloads and
    // recalculates.
    runLineEdit([&] {
        return EditLinePrice(qryOrderDetail->text(QStringLiteral("kvouCode")), price.value,
                             Clock::now(),
                             framework::WriteRight::ofFunction(QStringLiteral("isEditPrice")));
    });
}

void TSY_ItemJZDlg::btnXMZKClick() {
    if (!qryOrderDetail->hasCurrent())
        return;
    // The role dialog offers the right 修改项目折扣: a discount by hand obeys it.
    if (!HasFunctionRight(QStringLiteral("isDiscount"))) {
        ShowInfoMsg(noRightText());
        return;
    }
    const framework::TypedNumber rate =
        keypadNumber(askKeypad(QStringLiteral("请输入折扣率")),
                     // Read as a number here; 0 to 1 is the hand discount's own refusal.
                     framework::NumberRule{.field = QStringLiteral("折扣率"),
                                           .decimals = 4,
                                           .minimum = -framework::kMoneyLimit,
                                           .maximum = framework::kMoneyLimit});
    if (rate.isRefused())
        ShowInfoMsg(rate.refusal);
    if (!rate.isNumber())
        return;
    // After a refusal, focus goes back to the grid, unlike with the price button.
    if (framework::refuses([&] { return handDiscountRefusal(rate.value); })) {
        VE->focusAmounts();
        return;
    }
    if (runLineEdit([&] {
            return EditLineDiscount(
                qryOrderDetail->text(QStringLiteral("kvouCode")), rate.value,
                framework::WriteRight::ofFunction(QStringLiteral("isDiscount")));
        }))
        VE->focusAmounts();
}

// Returns false when write's outcome was shown as a failure; otherwise the lines, sums and amounts
// are refreshed in that order.
bool TSY_ItemJZDlg::runLineEdit(const std::function<framework::Outcome()>& write) {
    if (framework::showOutcome(write(), this))
        return false;
    ReloadCheckoutLines();
    SumOrderLines();
    RecalcCheckout();
    return true;
}

// Returns null when no factory is registered for className; the unique_ptr owns the created
// dialog.
std::unique_ptr<QDialog> TSY_ItemJZDlg::createBillDialog(const QString& className,
                                                         const QVariantMap& inputs) {
    const shell::BillDialogFactory factory =
        shell::ScreenCatalogue::instance().billDialogFactory(className);
    return std::unique_ptr<QDialog>(factory ? factory(this, inputs) : nullptr);
}

// Bills come first, since they set deposits_ and may load the member; then sums, amounts and lines
// follow.
void TSY_ItemJZDlg::reloadCheckout() {
    LoadCheckoutBills();
    SumOrderLines();
    RecalcCheckout();
    ReloadCheckoutLines();
}

bool TSY_ItemJZDlg::runMergeDialog(const QString& className, const QVariantMap& inputs,
                                   bool split) {
    const std::unique_ptr<QDialog> dialog = createBillDialog(className, inputs);
    if (!dialog)
        return false;
    // The checkout is opened only under the ordering right; the merge and split write under it.
    if (auto* writer = qobject_cast<TBaseDialog_frm*>(dialog.get()))
        writer->setWriteRight(framework::WriteRight::ofFunction(QStringLiteral("isItemXiaDan")));
    bool accepted = false;
    if (dialog->exec() == QDialog::Accepted) {
        accepted = true;
        // Only a split may move the checkout to another bill, and only when the dialog returns
        // one. The merge group is replaced in both cases, and an empty result leaves a lone bill.
        if (split) {
            const QString bill = dialog->property("ResultVouCode").toString();
            if (!bill.isEmpty())
                CheckVouCode = bill;
        }
        CheckMergevouCode = dialog->property("ResultMergevouCode").toString();
        btnChaiDan->setEnabled(!CheckMergevouCode.isEmpty() &&
                               bool(shell::ScreenCatalogue::instance().billDialogFactory(
                                   QStringLiteral("TSY_ChaiDanDlg"))));
        reloadCheckout();
    }
    // Focus returns to the grid whether the dialog was accepted or not.
    VE->focusAmounts();
    return accepted;
}

void TSY_ItemJZDlg::btnBingDanClick() {
    runMergeDialog(QStringLiteral("TSY_BingDanDlg"),
                   {{QStringLiteral("BillVouCode"), CheckVouCode},
                    {QStringLiteral("GroupMergevouCode"), CheckMergevouCode}},
                   false);
}

void TSY_ItemJZDlg::btnChaiDanClick() {
    if (CheckMergevouCode.isEmpty())
        return;
    runMergeDialog(QStringLiteral("TSY_ChaiDanDlg"),
                   {{QStringLiteral("BillVouCode"), CheckVouCode},
                    {QStringLiteral("GroupMergevouCode"), CheckMergevouCode}},
                   true);
}

void TSY_ItemJZDlg::openDrillDown(ClickLabel* label, const QString& className,
                                  const QString& mode) {
    if (label->text().toDouble() == 0.0)
        return;
    QVariantMap inputs{{QStringLiteral("BillVouCode"), CheckVouCode},
                       {QStringLiteral("GroupMergevouCode"), CheckMergevouCode}};
    // DetailMode is passed only for the line drill-downs; the deposit list gets none.
    if (!mode.isEmpty())
        inputs.insert(QStringLiteral("DetailMode"), mode);
    if (const std::unique_ptr<QDialog> dialog = createBillDialog(className, inputs))
        dialog->exec();
}

void TSY_ItemJZDlg::btnZDSJClick() {
    ShowCheckReceiptTemplates(this);
}

void TSY_ItemJZDlg::btnTQXClick() {
    OpenCashDrawer(devices_, true);
}

// unlocked_ makes the unlock happen once, even though btnCancelClick unlocks and then reject()
// reaches done(); a failed unlock is shown and not retried.
void TSY_ItemJZDlg::unlockOnce() {
    if (unlocked_ || CheckVouCode.isEmpty())
        return;
    unlocked_ = true;
    try {
        frontdesk::unlockBill(CheckVouCode);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TSY_ItemJZDlg::btnCancelClick() {
    unlockOnce();
    reject();
}

void TSY_ItemJZDlg::done(int result) {
    // However the dialog closes, the bill is given back.
    unlockOnce();
    TBaseDialog_frm::done(result);
}

void TSY_ItemJZDlg::keyPressEvent(QKeyEvent* event) {
    // F3 and F4 obey the buttons' enabled state; F5 goes through btnOKClick, whose CommitGuard
    // turns away a repeat.
    switch (event->key()) {
    case Qt::Key_F2:
        btnTQXClick();
        return;
    case Qt::Key_F3:
        if (btnBingDan->isEnabled())
            btnBingDanClick();
        return;
    case Qt::Key_F4:
        if (btnChaiDan->isEnabled())
            btnChaiDanClick();
        return;
    case Qt::Key_F5:
        btnOKClick();
        return;
    default:
        TBaseDialog_frm::keyPressEvent(event);
    }
}

void registerCheckoutDialog() {
    shell::ScreenCatalogue::instance().registerBillDialog(
        QStringLiteral("TSY_ItemJZDlg"), [](QWidget* owner, const QVariantMap& inputs) {
            // The owner becomes the parent; the bill numbers are set here, after construction, for
            // FormShow to read.
            auto* dialog = new TSY_ItemJZDlg(owner);
            dialog->CheckVouCode = inputs.value(QStringLiteral("CheckVouCode")).toString();
            dialog->CheckMergevouCode =
                inputs.value(QStringLiteral("CheckMergevouCode")).toString();
            return dialog;
        });
}

} // namespace vadu::orderdesk
