/*
 * Runs the purchase page for trainer hours: a list of purchases with an entry panel beside it that
 * stays hidden until 新增. Insert draws an "SJ" number and opens the panel; the trainer is picked or
 * typed, the hours are entered and the card is read on Enter or through the member search. Save
 * accepts only the card of the last successful lookup, checks the numbers and checkPurchase, asks,
 * calls PurchasePrivateTeach and may print a slip. The flag entering_ decides which actions are
 * enabled. The 审核 and 反审 actions are renamed 更换 and 转让 and open the change and transfer dialogs
 * for the current row. Delete refuses purchases whose hours were used, and a double click opens a
 * row's consumptions.
 */
#include "orderdesk/privateteach/TSY_PrivateTeachfrm.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/numbers/Money.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/GridFooter.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/tickets/TicketWriter.h"
#include "members/cards/EditKeys.h"
#include "members/cards/FindCard.h"
#include "members/picker/THY_MemberDlg.h"
#include "orderdesk/privateteach/PurchaseOperations.h"
#include "orderdesk/privateteach/TSY_GHSJDlg.h"
#include "orderdesk/privateteach/TSY_SJXFDetailDlg.h"
#include "orderdesk/privateteach/TSY_ZRSJDlg.h"
#include "orderdesk/privateteach/TrainingQueryPanel.h"
#include "orderdesk/privateteach/TrainingSlips.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vadu::orderdesk {

// wUseNumber is the hours left, with nulls counted as 0: 12 total and 5 used give 7.
QString purchaseListSql(const TrainingFilter& filter, QVariantMap& binds) {
    return QStringLiteral(
               "SELECT a.vouCode, a.vouDate, a.CardCode, b.MemberName, a.MemberType, "
               "c.CardTypeName, d.Pname, a.Price, a.Number, a.MoneyTotal, a.GiveNumber, "
               "a.NumberTotal, a.UseNumber, COALESCE(a.NumberTotal, 0) - COALESCE(a.UseNumber, "
               "0) AS wUseNumber, a.Memo, a.pnl, b.CardYuE, a.CreateUser, a.CreateDateTime, "
               "e.SU_NM, f.SU_NM AS sh_Nm FROM SY_PrivateTeach a "
               "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
               "LEFT JOIN HY_CardType c ON c.CardTypeCode = b.CardTypeCode "
               "LEFT JOIN HR_Personnel d ON d.pnl = a.pnl "
               "LEFT JOIN Sys_user e ON e.SU_ID = a.CreateUser "
               "LEFT JOIN Sys_user f ON f.SU_ID = a.shUser WHERE 1 = 1") +
           trainingConditions(filter, binds) + QStringLiteral(" ORDER BY a.vouCode DESC");
}

namespace {

// A price or hours box: read by the one parse of typed numbers under the column's rule.
framework::NumberEdit* numberBox(QWidget* parent, const QString& name,
                                 const framework::NumberRule& rule) {
    auto* box = new framework::NumberEdit(rule, parent);
    box->setObjectName(name);
    return box;
}

// Shown values are read-only and take no focus, so Tab skips them.
QLineEdit* shownBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TSY_PrivateTeachfrm::TSY_PrivateTeachfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("私教购买"), parent) {
    setObjectName(QStringLiteral("TSY_PrivateTeachfrm"));
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("私教购买"));

    pnlEntry = new QGroupBox(QStringLiteral("私教购买"), pnlMain);
    pnlEntry->setObjectName(QStringLiteral("pnlEntry"));
    auto* g = new QGridLayout(pnlEntry);
    auto label = [&](int row, int col, const QString& text) {
        auto* l = new QLabel(text, pnlEntry);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(l, row, col);
    };
    // Shows when the entry started and who entered it; filled by actInsetExecute.
    lblCreated = new QLabel(pnlEntry);
    lblCreated->setTextFormat(Qt::PlainText); // holds the stored user id
    g->addWidget(lblCreated, 0, 0, 1, 6);
    label(1, 0, QStringLiteral("*购买日期"));
    edtvouDate = new framework::EntryDateEdit(pnlEntry);
    edtvouDate->setObjectName(QStringLiteral("edtvouDate"));
    edtvouDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtvouDate->setCalendarPopup(true);
    g->addWidget(edtvouDate, 1, 1);
    label(1, 2, QStringLiteral("*私教单号"));
    edtvouCode = shownBox(pnlEntry, QStringLiteral("edtvouCode"));
    g->addWidget(edtvouCode, 1, 3);
    label(2, 0, QStringLiteral("*私教姓名"));
    auto* trainer = new QHBoxLayout;
    edtPnl = new QLineEdit(pnlEntry);
    edtPnl->setObjectName(QStringLiteral("edtPnl"));
    btnPickPnl = new QToolButton(pnlEntry);
    btnPickPnl->setText(QStringLiteral("..."));
    edtPname = new QLineEdit(pnlEntry);
    edtPname->setObjectName(QStringLiteral("edtPname"));
    edtPname->setEnabled(false);
    trainer->addWidget(edtPnl, 1);
    trainer->addWidget(btnPickPnl);
    framework::openPickerByKeys(edtPnl, btnPickPnl);
    // A typed trainer number the list does not offer is refused with this text and the number
    // filled in.
    framework::refuseTypedCodeAs(edtPnl, QStringLiteral("私教工号[%1]不存在,请查证!"));
    trainer->addWidget(edtPname, 1);
    g->addLayout(trainer, 2, 1, 1, 3);
    label(3, 0, QStringLiteral("价格/时"));
    // The price takes an unsigned money value and the hours take unsigned quantities, each under
    // its column name.
    edtprice = numberBox(pnlEntry, QStringLiteral("edtprice"),
                         framework::unsignedMoneyRule(QStringLiteral("价格/时")));
    g->addWidget(edtprice, 3, 1);
    label(3, 2, QStringLiteral("购买小时"));
    edtNumber = numberBox(pnlEntry, QStringLiteral("edtNumber"),
                          framework::unsignedQuantityRule(QStringLiteral("购买小时")));
    g->addWidget(edtNumber, 3, 3);
    label(4, 0, QStringLiteral("赠送小时"));
    edtGiveNumber = numberBox(pnlEntry, QStringLiteral("edtGiveNumber"),
                              framework::unsignedQuantityRule(QStringLiteral("赠送小时")));
    g->addWidget(edtGiveNumber, 4, 1);
    label(4, 2, QStringLiteral("金额"));
    // Money, total, used and remaining hours are derived values that updateAmounts writes.
    edtMoney = shownBox(pnlEntry, QStringLiteral("edtMoney"));
    g->addWidget(edtMoney, 4, 3);
    label(5, 0, QStringLiteral("总小时数"));
    edtNumberTotal = shownBox(pnlEntry, QStringLiteral("edtNumberTotal"));
    g->addWidget(edtNumberTotal, 5, 1);
    label(5, 2, QStringLiteral("已用时数"));
    edtUseNumber = shownBox(pnlEntry, QStringLiteral("edtUseNumber"));
    g->addWidget(edtUseNumber, 5, 3);
    label(6, 2, QStringLiteral("剩余时数"));
    edtwUseNumber = shownBox(pnlEntry, QStringLiteral("edtwUseNumber"));
    g->addWidget(edtwUseNumber, 6, 3);

    auto* member = new QGroupBox(QStringLiteral("会员信息"), pnlEntry);
    auto* mg = new QGridLayout(member);
    auto* cardRow = new QHBoxLayout;
    edtCardCode = new QLineEdit(member);
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    btnPickCard = new QToolButton(member);
    btnPickCard->setText(QStringLiteral("..."));
    cardRow->addWidget(edtCardCode, 1);
    cardRow->addWidget(btnPickCard);
    framework::openPickerByKeys(edtCardCode, btnPickCard);
    // The card's button opens the member search; a typed card is read on Enter.
    framework::keepTypedCode(edtCardCode);
    mg->addWidget(new QLabel(QStringLiteral("*会员卡号"), member), 0, 0);
    mg->addLayout(cardRow, 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("会员姓名"), member), 0, 2);
    edtMemberName = shownBox(member, QStringLiteral("edtMemberName"));
    mg->addWidget(edtMemberName, 0, 3);
    mg->addWidget(new QLabel(QStringLiteral("卡余额"), member), 1, 0);
    edtCardYuE = shownBox(member, QStringLiteral("edtCardYuE"));
    mg->addWidget(edtCardYuE, 1, 1);
    mg->addWidget(new QLabel(QStringLiteral("卡类型"), member), 1, 2);
    edtCardTypeName = shownBox(member, QStringLiteral("edtCardTypeName"));
    mg->addWidget(edtCardTypeName, 1, 3);
    g->addWidget(member, 7, 0, 1, 4);
    label(8, 0, QStringLiteral("备注"));
    edtMemo = new QLineEdit(pnlEntry);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setMaxLength(200);
    g->addWidget(edtMemo, 8, 1, 1, 3);
    btnBack = new QPushButton(QStringLiteral("返回"), pnlEntry);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setAutoDefault(false);
    g->addWidget(btnBack, 9, 3, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(10, 1);
    // The panel opens only through 新增 and closes on save, cancel or 返回.
    pnlEntry->hide();

    auto* row = new QHBoxLayout;
    // The list with its footer in a box of its own, the entry panel beside it.
    auto* listHost = new QWidget(pnlMain);
    auto* listBox = new QVBoxLayout(listHost);
    listBox->setContentsMargins(0, 0, 0, 0);
    DataGridDBTableView2 = new framework::DataGrid(MainData, listHost);
    DataGridDBTableView2->setObjectName(QStringLiteral("DataGridDBTableView2"));
    listBox->addWidget(DataGridDBTableView2, 1);
    row->addWidget(listHost, 1);
    row->addWidget(pnlEntry);
    mainLayout()->addLayout(row, 1);
    footer = new framework::GridFooter(DataGridDBTableView2);

    queryPanel =
        new TrainingQueryPanel(this, {QStringLiteral("购买日期"), true, true}, queryFields());
    queryPanel->installIn(this);

    connect(btnPickPnl, &QToolButton::clicked, this, [this] { PickTrainer(); });
    // The member search works only during an entry; a chosen card is looked up at once, the same
    // way Enter does.
    connect(btnPickCard, &QToolButton::clicked, this, [this] {
        if (!entering_)
            return;
        members::THY_MemberDlg dlg(this);
        if (dlg.exec() == QDialog::Accepted && !dlg.CardCode.isEmpty()) {
            edtCardCode->setText(dlg.CardCode);
            LookupPurchaseCard(dlg.CardCode);
        }
    });
    members::onEnter(edtCardCode, [this] { LookupPurchaseCard(edtCardCode->text().trimmed()); });
    // A hand-typed number clears the name; Save then reads the name from HR_Personnel.
    connect(edtPnl, &QLineEdit::textEdited, edtPname, &QLineEdit::clear);
    // Any change to price, bought or gift hours recomputes the derived boxes.
    for (framework::NumberEdit* box : {edtprice, edtNumber, edtGiveNumber})
        connect(box, &QLineEdit::textChanged, this, [this] { updateAmounts(); });
    connect(btnBack, &QPushButton::clicked, this, [this] {
        // Cancelling while an entry is open clears entering_ and restores the actions; the panel
        // is hidden in either case.
        if (entering_ && actCancel->isVisible())
            actCancelExecute();
        pnlEntry->hide();
    });
    connect(DataGridDBTableView2, &QAbstractItemView::doubleClicked, this,
            [this] { OpenDetail(); });
}

void TSY_PrivateTeachfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    // Edit stays hidden. 审核 and 反审 are reused for the change and transfer dialogs (see stepOf).
    setActionVisible(Edit, false);
    for (PageAction a : {Query, ShenHe, FanShen})
        setActionVisible(a, true);
    actShenHe->setText(QStringLiteral("更换"));
    actFanShen->setText(QStringLiteral("转让"));
    queryPanel->resetDates(Clock::today());
    pnlEntry->hide();
    runQuery();
    // Called after runQuery, so the list actions start enabled and Save and Cancel start disabled.
    setEntryActions();
}

void TSY_PrivateTeachfrm::setEntryActions() {
    // During an entry the list actions are disabled and only Save and Cancel are enabled; outside
    // an entry it is the reverse.
    for (PageAction a : {Inset, Delete, Query, ShenHe, FanShen, Export, Print})
        setActionEnabled(a, !entering_);
    setActionEnabled(Save, entering_);
    setActionEnabled(Cancel, entering_);
}

void TSY_PrivateTeachfrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!queryPanel->checkNumbers())
        return;
    TBase_WorkFrm::readQuery(criteria);
    QVariantMap binds;
    const QString sql = purchaseListSql(queryPanel->filter(), binds);
    if (!TrainingQueryPanel::reopen(MainData, sql, binds))
        return;
    MainData->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    DataGridDBTableView2->dataModel()->showFields(
        {"vouCode", "vouDate", "CardCode", "MemberName", "MemberType", "CardTypeName", "Pname",
         "Price", "Number", "MoneyTotal", "GiveNumber", "NumberTotal", "UseNumber", "wUseNumber",
         "Memo"},
        {"私教单号", "购买日期", "会员卡号", "会员姓名", "会员类型", "卡类型", "私教姓名",
         "价格/时", "购买小时", "金额", "赠送小时", "总小时数", "已用时数", "剩余时数", "备注"});
    footer->clearSummaries();
    footer->addCount(QStringLiteral("vouCode"));
    // The footer counts purchases and sums their amounts.
    footer->addMoneySum(QStringLiteral("MoneyTotal"));
    footer->refresh();
}

void TSY_PrivateTeachfrm::actInsetExecute() {
    try {
        // The log is written and the number drawn before anything changes; a database error on
        // either leaves entering_ false and the panel closed.
        WriteOperationLog(caption(), QStringLiteral("3"));
        edtvouCode->setText(GetNextBillNo(QStringLiteral("SJ")));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    entering_ = true;
    // This time appears in the created label, gives the default purchase date and is saved as
    // CreateDateTime.
    entryStarted_ = Clock::now();
    lblCreated->setText(
        QStringLiteral("登记时间: %1    登记用户: %2")
            .arg(entryStarted_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), LoginUserId()));
    edtvouDate->setDate(entryStarted_.date());
    edtPnl->clear();
    edtPname->clear();
    edtprice->setValue(0);
    edtNumber->setValue(0);
    edtGiveNumber->setValue(0);
    edtMemo->clear();
    edtCardCode->clear();
    // Clearing the loaded card means Save refuses until a new lookup succeeds.
    clearCard();
    updateAmounts();
    pnlEntry->show();
    setEntryActions();
    edtPnl->setFocus();
}

void TSY_PrivateTeachfrm::clearCard() {
    loadedCard_.clear();
    edtMemberName->clear();
    edtCardYuE->clear();
    edtCardTypeName->clear();
}

void TSY_PrivateTeachfrm::updateAmounts() {
    // Only bought hours are paid: price 200 with 10 bought and 2 gift hours gives
    // purchaseAmount(200, 10), a total of 12 hours, 0 used and 12 remaining.
    edtMoney->setText(framework::moneyText(purchaseAmount(edtprice->value(), edtNumber->value())));
    const double total = edtNumber->value() + edtGiveNumber->value();
    edtNumberTotal->setText(hoursText(total));
    // A new purchase has no used hours, so the remaining hours equal the total.
    edtUseNumber->setText(hoursText(0));
    edtwUseNumber->setText(hoursText(total));
}

bool TSY_PrivateTeachfrm::PickTrainer() {
    if (!entering_)
        return false;
    // Cancelling the list returns false and keeps the boxes as they are.
    if (!PickFromSql(
            QStringLiteral("SELECT pnl, Pname, COALESCE(TrainerPrice, 0) AS TrainerPrice "
                           "FROM HR_Personnel WHERE COALESCE(isTrainer, 'n') = 'y' "
                           "ORDER BY pnl"),
            {QStringLiteral("私教工号"), QStringLiteral("私教姓名"), QStringLiteral("私教价格")},
            {0, 1, 2}))
        return false;
    edtPnl->setText(PickValues.value(0).toString());
    edtPname->setText(PickValues.value(1).toString());
    // Picking a trainer overwrites any typed price with the trainer's price, or 0 when none is
    // stored.
    edtprice->setValue(PickValues.value(2).toDouble());
    return true;
}

bool TSY_PrivateTeachfrm::LookupPurchaseCard(const QString& number) {
    // The old card is cleared first, so a failed lookup leaves no loaded card behind.
    clearCard();
    members::CardLookupResult found;
    try {
        found = members::findCard(number, members::anyCardQuery());
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
    // The lookup's refusal is shown, and the typed text is selected for retyping.
    if (!found.loaded()) {
        framework::showRefusal(*found.refusal);
        edtCardCode->setFocus();
        edtCardCode->selectAll();
        return false;
    }
    // The box is rewritten with the found card's own number, so Save's comparison with the typed
    // text matches after a lookup.
    loadedCard_ = found.card->cardCode();
    edtCardCode->setText(loadedCard_);
    edtMemberName->setText(found.card->text(QStringLiteral("MemberName")));
    edtCardYuE->setText(members::shownValue(*found.card, QStringLiteral("CardYuE")));
    edtCardTypeName->setText(found.card->text(QStringLiteral("CardTypeName")));
    edtCardCode->setFocus();
    return true;
}

void TSY_PrivateTeachfrm::actSaveExecute() {
    if (!entering_)
        return;
    const QString typed = edtCardCode->text().trimmed();
    if (typed.isEmpty()) {
        ShowInfoMsg(enterCardCodeText());
        edtCardCode->setFocus();
        return;
    }
    // The box has text but no lookup has succeeded yet.
    if (loadedCard_.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入会员卡号后按回车键!"));
        edtCardCode->setFocus();
        return;
    }
    // The box was changed after the lookup: card 8001 was looked up, then 8002 was typed without
    // Enter, so the save is refused.
    if (loadedCard_ != typed) {
        ShowInfoMsg(QStringLiteral("请输入会员卡号按回车键!"));
        edtCardCode->setFocus();
        return;
    }
    // Blank counts as 0; a refused text is shown and kept for mending.
    if (!framework::checkNumberEdits({edtprice, edtNumber, edtGiveNumber}) ||
        framework::refuseKeptTexts(this))
        return;
    PurchaseInput in;
    in.vouCode = edtvouCode->text();
    in.vouDate = edtvouDate->date();
    in.CardCode = loadedCard_;
    in.pnl = edtPnl->text().trimmed();
    in.Price = edtprice->value();
    in.Number = edtNumber->value();
    in.GiveNumber = edtGiveNumber->value();
    in.Memo = edtMemo->text();
    in.CreateDateTime = entryStarted_;
    // Trainer, date, card state and balance are checked without writing, before the operator is
    // asked.
    if (framework::refuses([&] { return checkPurchase(in); }, this))
        return;
    QString pname = edtPname->text();
    if (pname.isEmpty())
        pname = db::scalar(QStringLiteral("SELECT Pname FROM HR_Personnel WHERE pnl = :p"),
                           {{"p", in.pnl}})
                    .toString();
    // Answering no ends the entry altogether (panel closed, list refreshed), and the drawn number
    // goes unused.
    if (!ConfirmMsg(QStringLiteral("确认要购买私教[%1]吗?").arg(pname))) {
        endEntry();
        return;
    }
    // Sets ShiftCode, which is saved as the purchase's BanCiCode.
    GetBusinessDate();
    in.BanCiCode = ShiftCode;
    in.right = rightOf(Save);
    PurchaseResult saved;
    try {
        saved = PurchasePrivateTeach(in);
    } catch (const db::DbError& e) {
        // A read before the purchase's transaction failed.
        saved.error = framework::errorText(e);
    }
    // On a refusal or error the entry stays open with its values, so the operator can correct
    // them.
    if (framework::showOutcome(saved, this, saveFailedText()))
        return;
    ShowInfoMsg(savedText());
    // The slip is printed only when a default printer is set, and it shows the bought hours
    // without the gift hours.
    if (!GetDefaultPrinter().isEmpty())
        PrintPurchaseSlip({frontdesk::ticketCompanyName(),
                           edtvouDate->date().toString(QStringLiteral("yyyy-MM-dd")), loadedCard_,
                           edtMemberName->text(), in.Number, pname, LoginUserId()});
    endEntry();
}

// Unlike a cancel, ending a saved or declined entry also reruns the query.
void TSY_PrivateTeachfrm::endEntry() {
    entering_ = false;
    pnlEntry->hide();
    setEntryActions();
    runQuery();
}

void TSY_PrivateTeachfrm::actCancelExecute() {
    entering_ = false;
    pnlEntry->hide();
    setEntryActions();
}

framework::PageStep TSY_PrivateTeachfrm::stepOf(PageAction which) {
    // The change and transfer steps have no check or write of their own; the dialogs do the work.
    if (which == ShenHe)
        return {.after = [this] { openChange(); }};
    if (which == FanShen)
        return {.after = [this] { openTransfer(); }};
    if (which != Delete)
        return TBase_WorkFrm::stepOf(which);
    // The row's values are read when the step is built, and the check and write use these copies.
    const bool hasRow = !MainData->isEmpty() && MainData->hasCurrent();
    const QString card = hasRow ? MainData->text(QStringLiteral("CardCode")) : QString();
    const QString number = hasRow ? MainData->text(QStringLiteral("vouCode")) : QString();
    // Refusals come in this order: no row, hours already used (from the listed row), then the card
    // missing from HY_Member.
    return {.check = [this, hasRow, card]() -> framework::Check {
                if (!hasRow)
                    return framework::Refusal::warning(nothingToDeleteText());
                if (MainData->number(QStringLiteral("UseNumber")) > 0)
                    return framework::Refusal::warning(QStringLiteral("私教已经使用了,不允许删除"));
                if (!SqlHasRows(QStringLiteral("SELECT 1 FROM HY_Member WHERE CardCode = :c"),
                                {{"c", card}}))
                    return framework::Refusal::info(
                        QStringLiteral("会员卡号[%1]已不存在,不允许删除!").arg(card));
                return std::nullopt;
            },
            .question = hasRow ? QStringLiteral("确认要删除私教[%1]购买吗?")
                                     .arg(MainData->text(QStringLiteral("Pname")))
                               : QString(),
            .gather =
                [this] {
                    // Refreshes ShiftCode just before the delete, which passes it as the shift of
                    // the refund.
                    GetBusinessDate();
                    return true;
                },
            .write =
                [this, number] {
                    framework::raiseFailure(DeletePurchase(number, ShiftCode, rightOf(Delete)));
                },
            .after =
                [this] {
                    ShowInfoMsg(QStringLiteral("删除成功!"));
                    runQuery();
                },
            .failure = deleteFailedText()};
}

void TSY_PrivateTeachfrm::openChange() {
    // Without a current row the change dialog does not open; the transfer below behaves the same.
    if (MainData->isEmpty() || !MainData->hasCurrent())
        return;
    TSY_GHSJDlg dlg(this);
    dlg.setWriteRight(rightOf(ShenHe));
    dlg.vouCode = MainData->text(QStringLiteral("vouCode"));
    dlg.pnl = MainData->text(QStringLiteral("pnl"));
    dlg.pname = MainData->text(QStringLiteral("Pname"));
    // The list is refreshed only when the dialog closed with Accepted.
    if (dlg.exec() == QDialog::Accepted)
        runQuery();
}

void TSY_PrivateTeachfrm::openTransfer() {
    if (MainData->isEmpty() || !MainData->hasCurrent())
        return;
    TSY_ZRSJDlg dlg(this);
    dlg.setWriteRight(rightOf(FanShen));
    dlg.vouCode = MainData->text(QStringLiteral("vouCode"));
    dlg.CardCode = MainData->text(QStringLiteral("CardCode"));
    dlg.MemberName = MainData->text(QStringLiteral("MemberName"));
    dlg.Pname = MainData->text(QStringLiteral("Pname"));
    // The transfer dialog receives the purchase's remaining hours as listed.
    dlg.wUseNumber = MainData->number(QStringLiteral("wUseNumber"));
    if (dlg.exec() == QDialog::Accepted)
        runQuery();
}

void TSY_PrivateTeachfrm::OpenDetail() {
    // The detail opens only for a purchase with used hours; otherwise a double click does nothing.
    if (!MainData->hasCurrent() || !(MainData->number(QStringLiteral("UseNumber")) > 0))
        return;
    TSY_SJXFDetailDlg dlg(this);
    dlg.vouCode = MainData->text(QStringLiteral("vouCode"));
    dlg.exec();
}

} // namespace vadu::orderdesk
