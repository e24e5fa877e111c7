/*
 * Builds the points-exchange dialog: a card slot showing the member's name, points and card type,
 * above a gift line gatherer whose footer adds up the points spent. Loading a card copies its code
 * into CardCode and moves focus to the gift chooser. Both the gift picker and the gatherer's ready
 * check refuse to go on without a loaded card. On OK the card is rechecked and the gathered lines
 * become an ExchangeInput together with store, space, shift, user and write right, which
 * exchangePoints posts through runPosting. Only a success closes the dialog; otherwise the card is
 * refreshed and focus returns to the quantity.
 */
#include "members/points/THY_MemJfDlg.h"

#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/lines/LineGatherer.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/routines/SharedRoutines.h"
#include "members/cards/CardSlot.h"
#include "members/dialogs/DialogParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::members {

namespace {

// Gifts with their whole quantities; the quantity stays for the next line, the footer adds
// up the points spent.
framework::LineGathererSetup giftSetup() {
    framework::LineGathererSetup s;
    s.codeCaption = QStringLiteral("礼品编码");
    s.chooserCaption = QStringLiteral("兑换礼品");
    s.amountCaption = QStringLiteral("兑换数量");
    // Quantities are whole numbers from 0 to 99999 and start at 1; keepAmount leaves the last
    // quantity in place for the next gift.
    s.amountRule = framework::wholeNumberRule(s.amountCaption, 0, 99999);
    s.startAmount = 1;
    s.keepAmount = true;
    s.noChoiceText = QStringLiteral("请输入兑换礼品!");
    s.noAmountOnAdd = QStringLiteral("请输入兑换数量后按回车键!");
    s.noAmountOnTake = s.noAmountOnAdd;
    using db::ColumnKind;
    using framework::GatheredLine;
    // A line's attached value is the points of one piece, so the third column is points times
    // quantity: 150 points × 3 pieces gives 450. sumColumn 2 makes the footer total that third
    // column.
    s.columns = {
        {QStringLiteral("积分"), ColumnKind::Points,
         [](const GatheredLine& l) { return l.attached; }},
        {QStringLiteral("数量"), ColumnKind::Whole, [](const GatheredLine& l) { return l.amount; }},
        {QStringLiteral("兑换积分"), ColumnKind::Points,
         [](const GatheredLine& l) { return l.attached * l.amount; }}};
    s.sumColumn = 2;
    // These object names match the member names described in the header (edtDHLP, edtNumber,
    // DataGridDBTableView3).
    s.chooserName = QStringLiteral("edtDHLP");
    s.nameName = QStringLiteral("edtDHLPM");
    s.amountName = QStringLiteral("edtNumber");
    s.addName = QStringLiteral("btnAdd");
    s.deleteName = QStringLiteral("btnDel");
    s.gridName = QStringLiteral("DataGridDBTableView3");
    return s;
}

} // namespace

THY_MemJfDlg::THY_MemJfDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("THY_MemJfDlg"));
    setWindowTitle(QStringLiteral("积分兑换"));
    auto* outer = new QVBoxLayout(RzPanel1);
    auto* group = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    cardSlot = new CardSlot(anyCardQuery(), group);
    addLabel(grid, 0, 0, QStringLiteral("会员卡号"), group);
    grid->addWidget(cardSlot, 0, 1);
    edtMemberName = addDisplayRow(grid, 0, 2, QStringLiteral("会员姓名"), group,
                                  QStringLiteral("edtMemberName"));
    edtCardJiFen =
        addDisplayRow(grid, 1, 0, QStringLiteral("卡积分"), group, QStringLiteral("edtCardJiFen"));
    edtCardType =
        addDisplayRow(grid, 1, 2, QStringLiteral("卡类型"), group, QStringLiteral("edtCardType"));
    // Each read-only edit is tied by name to a column of the loaded card.
    cardSlot->addDisplay(QStringLiteral("MemberName"), edtMemberName);
    cardSlot->addDisplay(QStringLiteral("CardJiFen"), edtCardJiFen);
    cardSlot->addDisplay(QStringLiteral("CardTypeName"), edtCardType);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* group2 = new QGroupBox(QStringLiteral("兑换礼品"), RzPanel1);
    gifts = new framework::LineGatherer(giftSetup(), group2);
    (new QVBoxLayout(group2))->addWidget(gifts);
    outer->addWidget(group2, 1);
    // Gifts are gathered only while a card code is typed and a card is loaded. Otherwise the
    // member is asked for the card and focus goes back to the card code.
    gifts->setReadyCheck([this] {
        if (!cardSlot->edtCardCode->text().trimmed().isEmpty() && cardSlot->card())
            return true;
        ShowInfoMsg(enterCardCodeText());
        cardSlot->edtCardCode->setFocus();
        return false;
    });
    gifts->setPicker([this] { edtDHLPButtonClick(); });

    connect(btnOK, &QPushButton::clicked, this, &THY_MemJfDlg::btnOKClick);
    // CardCode follows the slot: it is set when a card loads and emptied when the card is cleared.
    connect(cardSlot, &CardSlot::cardLoaded, this, [this] {
        CardCode = cardSlot->cardCode();
        gifts->focusChooser();
    });
    connect(cardSlot, &CardSlot::cardCleared, this, [this] { CardCode.clear(); });
    resize(640, 480);
}

// A CardCode set before showing acts as a preset. It is trimmed, cleared and passed to openWith,
// so CardCode is set again only when that card actually loads. The gift list always starts empty.
void THY_MemJfDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    gifts->clearLines();
    const QString preset = CardCode.trimmed();
    CardCode.clear();
    cardSlot->openWith(preset);
}

// The :today bind is used twice. A gift with only one of its two dates set matches neither branch:
// a set StartDate with a null EndDate fails the first branch and is not both-null, so it is left
// out.
QString THY_MemJfDlg::giftPickerSql() {
    return QStringLiteral(
        "SELECT ItemCode, ItemName, COALESCE(JiFen, 0) AS JiFen FROM HY_Points "
        "WHERE (StartDate <= :today AND EndDate >= :today) "
        "OR (StartDate IS NULL AND EndDate IS NULL) ORDER BY OrderID NULLS FIRST, ItemCode");
}

void THY_MemJfDlg::setPickedGift(const QString& code, const QString& name, int jiFen) {
    gifts->choose(code, name, jiFen);
}

void THY_MemJfDlg::edtDHLPButtonClick() {
    if (!cardSlot->card()) {
        ShowInfoMsg(enterCardCodeText());
        return;
    }
    // A cancelled pick changes nothing. PickValues holds the picked columns in the order 0..2.
    if (!PickFromSql(
            giftPickerSql(),
            {QStringLiteral("礼品编码"), QStringLiteral("礼品名称"), QStringLiteral("积分")},
            {0, 1, 2}, {{QStringLiteral("today"), db::toDbDate(Clock::today())}}))
        return;
    // COALESCE in the SQL makes a gift without points come through as 0.
    setPickedGift(PickValues.value(0).toString(), PickValues.value(1).toString(),
                  PickValues.value(2).toInt());
}

bool THY_MemJfDlg::btnAddClick() {
    return gifts->addLine();
}

void THY_MemJfDlg::btnDelClick() {
    gifts->deleteLine();
}

// The card is rechecked before the lines are taken, so a card that changed since loading stops the
// exchange before anything is posted.
void THY_MemJfDlg::btnOKClick() {
    if (!cardSlot->recheck())
        return;
    const auto lines = gifts->takeLines();
    if (!lines)
        return;
    GetBusinessDate();
    ExchangeInput in;
    in.cardCode = cardSlot->cardCode();
    // The points per piece and the quantity are narrowed to int for the exchange lines.
    for (const framework::GatheredLine& l : *lines)
        in.lines.append({l.code, l.name, int(l.attached), int(l.amount)});
    // Without PubDM, store and space stay empty.
    if (const TPubDM* dm = PubDM()) {
        in.store = dm->qrySys_LocalConfig().value(QStringLiteral("storeCode")).toString();
        in.space = dm->qrySys_LocalConfig().value(QStringLiteral("StoreSpaceCode")).toString();
    }
    in.shiftCode = ShiftCode;
    in.user = LoginUserId();
    in.right = writeRight();
    // On a false result the gift list stays as entered and only the card display is refreshed, so
    // the member can adjust the quantity and retry.
    if (!runPosting([&] { return exchangePoints(in); }, this, QStringLiteral("兑换失败!"),
                    QStringLiteral("兑换成功!"))) {
        cardSlot->refresh();
        gifts->amountEdit->setFocus();
        return;
    }
    accept();
}

} // namespace vadu::members
