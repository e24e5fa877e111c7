/*
 * Builds the count-card and period-card recharge dialog from the kind passed in: "2" gives a count
 * card and any other value a period card. The kind picks the object name, title, card query,
 * labels, and whether remaining uses or the end date is shown. Two checkable groups, off at start
 * and toggled by F2 and F3, hold the wallet payment lines and the fee lines with a count of uses
 * or days. Neither set of lines proceeds until a card is loaded. On OK, each checked group's input
 * is taken, at least one group must be checked, and rechargeMembership posts the whole input.
 */
#include "members/dialogs/THY_MemberShipCzDlg.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/numbers/TypedNumber.h"
#include "members/cards/CardSlot.h"
#include "members/cards/PaymentLines.h"
#include "members/dialogs/DialogParts.h"
#include "members/operations/CardRecharge.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::members {

THY_MemberShipCzDlg::THY_MemberShipCzDlg(const QString& kind, QWidget* parent)
    : TBaseDialog_frm(parent), kind_(kind) {
    // kind_ is set in the initialiser list, so isCountCard is already valid here, and every
    // kind-specific choice below follows from this flag.
    const bool count = isCountCard();
    setObjectName(count ? QStringLiteral("THY_JCKCzDlg") : QStringLiteral("THY_SDKCzDlg"));
    setWindowTitle(count ? QStringLiteral("计次卡充值") : QStringLiteral("时段卡充值"));
    auto* outer = new QVBoxLayout(RzPanel1);

    auto* grp1 = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto* g1 = new QGridLayout(grp1);
    cardSlot = new CardSlot(count ? countCardQuery() : periodCardQuery(), grp1);
    addLabel(g1, 0, 0, QStringLiteral("会员卡号"), grp1);
    g1->addWidget(cardSlot, 0, 1);
    edtMemberName =
        addDisplayRow(g1, 0, 2, QStringLiteral("会员姓名"), grp1, QStringLiteral("edtMemberName"));
    edtCardType =
        addDisplayRow(g1, 1, 0, QStringLiteral("卡类型"), grp1, QStringLiteral("edtCardType"));
    g1->setColumnStretch(1, 1);
    g1->setColumnStretch(3, 1);
    outer->addWidget(grp1);

    grpQB = new QGroupBox(QStringLiteral("钱包充值 F2"), RzPanel1);
    grpQB->setObjectName(QStringLiteral("grpQB"));
    grpQB->setCheckable(true);
    grpQB->setChecked(false);
    auto* gq = new QGridLayout(grpQB);
    edtCardYuE =
        addDisplayRow(gq, 0, 0, QStringLiteral("卡余额"), grpQB, QStringLiteral("edtCardYuE"));
    gq->setColumnStretch(2, 1);
    wallet = makeRechargePaymentLines(this, grpQB);
    gq->addWidget(wallet, 1, 0, 1, 3);
    outer->addWidget(grpQB);

    grpCS = new QGroupBox(count ? QStringLiteral("次数充值 F3") : QStringLiteral("时段充值 F3"),
                          RzPanel1);
    grpCS->setObjectName(QStringLiteral("grpCS"));
    grpCS->setCheckable(true);
    grpCS->setChecked(false);
    auto* gc = new QGridLayout(grpCS);
    // Only one of these two fields gets a widget; the other stays null, so any code using them
    // must check the kind first.
    edtCardTime = nullptr;
    edtCardEndDate = nullptr;
    if (count)
        edtCardTime =
            addDisplayRow(gc, 0, 0, QStringLiteral("卡次数"), grpCS, QStringLiteral("edtCardTime"));
    else
        edtCardEndDate = addDisplayRow(gc, 0, 0, QStringLiteral("卡有效期"), grpCS,
                                       QStringLiteral("edtCardEndDate"));
    addLabel(gc, 0, 2, count ? QStringLiteral("充值次数") : QStringLiteral("充值天数"), grpCS);
    edtTimes = new QLineEdit(grpCS);
    edtTimes->setObjectName(QStringLiteral("edtTimes"));
    edtTimes->setAlignment(Qt::AlignRight);
    gc->addWidget(edtTimes, 0, 3);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);
    fee = makeRechargePaymentLines(this, grpCS, QStringLiteral("Time"));
    gc->addWidget(fee, 1, 0, 1, 4);
    outer->addWidget(grpCS);

    cardSlot->addDisplay(QStringLiteral("MemberName"), edtMemberName);
    cardSlot->addDisplay(QStringLiteral("CardTypeName"), edtCardType);
    cardSlot->addDisplay(QStringLiteral("CardYuE"), edtCardYuE);
    if (count)
        cardSlot->addDisplay(QStringLiteral("CardTime"), edtCardTime);
    else
        cardSlot->addDisplay(QStringLiteral("CardEndDate"), edtCardEndDate);

    // Both line sets share cardLoaded as their ready check, so neither proceeds before a card is
    // loaded.
    for (framework::LineGatherer* part : {wallet, fee})
        part->setReadyCheck([this] { return cardLoaded(); });
    connect(grpQB, &QGroupBox::toggled, this, [this](bool on) {
        if (on)
            wallet->focusChooser();
    });
    connect(grpCS, &QGroupBox::toggled, this, [this](bool on) {
        if (on)
            fee->focusChooser();
    });
    // Once a fee line is added, focus moves to the uses or days box that goes with it.
    connect(fee, &framework::LineGatherer::lineAdded, this, [this] { edtTimes->setFocus(); });
    // CardCode follows the loaded card, as FormShow expects when it hands over and clears the
    // preset.
    connect(cardSlot, &CardSlot::cardLoaded, this, [this] { CardCode = cardSlot->cardCode(); });
    connect(cardSlot, &CardSlot::cardCleared, this, [this] { CardCode.clear(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(640, 620);
}

// Returns true only with a loaded card and a non-blank code box; otherwise it prompts and
// refocuses the code box.
bool THY_MemberShipCzDlg::cardLoaded() {
    if (cardSlot->card() && !cardSlot->edtCardCode->text().trimmed().isEmpty())
        return true;
    ShowInfoMsg(enterCardCodeText());
    cardSlot->edtCardCode->setFocus();
    return false;
}

void THY_MemberShipCzDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // The preset is copied and then cleared, so CardCode is set again only when the card really
    // loads.
    const QString preset = CardCode;
    CardCode.clear(); // set again when the card loads
    cardSlot->openWith(preset);
}

// F2 and F3 flip the group checkboxes, and the toggled handlers then focus that group's chooser
// when it is switched on. Every other key goes to the base dialog.
void THY_MemberShipCzDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        grpQB->setChecked(!grpQB->isChecked());
        return;
    }
    if (event->key() == Qt::Key_F3) {
        grpCS->setChecked(!grpCS->isChecked());
        return;
    }
    TBaseDialog_frm::keyPressEvent(event);
}

void THY_MemberShipCzDlg::btnOKClick() {
    if (!cardSlot->recheck())
        return;
    std::optional<std::vector<framework::GatheredLine>> walletLines, feeLines;
    // takeLines runs only when the wallet group is checked. Refused lines end the click with
    // nothing posted.
    if (grpQB->isChecked() && !(walletLines = wallet->takeLines()))
        return;
    // number stays 0 whenever the fee group is off.
    double number = 0;
    if (grpCS->isChecked()) {
        if (!(feeLines = fee->takeLines()))
            return;
        const framework::TypedNumber typed = framework::parseTypedNumber(
            edtTimes->text(), framework::quantityRule(isCountCard() ? QStringLiteral("充值次数")
                                                                    : QStringLiteral("充值天数")));
        // A blank box is not a number, so on a count card it shows "请输入充值次数!". A refused entry
        // shows the rule's refusal instead, and a zero also gets the prompt.
        if (!typed.isNumber() || typed.value == 0) {
            ShowInfoMsg(typed.isRefused() ? typed.refusal
                        : isCountCard()   ? QStringLiteral("请输入充值次数!")
                                          : QStringLiteral("请输入充值天数!"));
            edtTimes->setFocus();
            return;
        }
        number = typed.value;
    }
    // With neither group checked, both blocks above are skipped, so this is the first message
    // shown after the card recheck.
    if (!grpQB->isChecked() && !grpCS->isChecked()) {
        ShowInfoMsg(QStringLiteral("请选择充值项目!"));
        return;
    }
    GetBusinessDate();
    MembershipRechargeInput in;
    in.CardCode = cardSlot->cardCode();
    in.MemberType = kind_;
    // A group left unchecked leaves its part of the input unset.
    if (walletLines)
        in.wallet = paymentLinesOf(*walletLines);
    if (feeLines)
        in.fee = paymentLinesOf(*feeLines);
    in.number = number;
    in.BanCiCode = ShiftCode;
    in.right = writeRight();
    // A failed posting reloads the card and keeps the dialog open; success accepts it.
    if (!runPosting([&] { return rechargeMembership(in); }, this, QStringLiteral("充值失败!"),
                    QStringLiteral("充值成功!"))) {
        cardSlot->refresh();
        return;
    }
    accept();
}

// "2" builds the count-card form and "3" the period-card form.
THY_JCKCzDlg::THY_JCKCzDlg(QWidget* parent) : THY_MemberShipCzDlg(QStringLiteral("2"), parent) {}

THY_SDKCzDlg::THY_SDKCzDlg(QWidget* parent) : THY_MemberShipCzDlg(QStringLiteral("3"), parent) {}

} // namespace vadu::members
