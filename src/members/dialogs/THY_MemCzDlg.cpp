/*
 * Builds the stored-value recharge dialog: a card slot that looks up stored-value cards and fills
 * the name, balance and type fields, above one set of payment lines. FormShow hands any preset
 * CardCode to the slot, and the slot's load and clear signals keep CardCode in step with the
 * loaded card. On OK the card is rechecked, the payment lines are taken and the recharge is posted
 * with the shift code and write right. A failed posting reloads the card and keeps the dialog
 * open; a successful one accepts it.
 */
#include "members/dialogs/THY_MemCzDlg.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "members/cards/CardSlot.h"
#include "members/cards/PaymentLines.h"
#include "members/dialogs/DialogParts.h"
#include "members/operations/CardRecharge.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::members {

THY_MemCzDlg::THY_MemCzDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("THY_MemCzDlg"));
    setWindowTitle(QStringLiteral("储值卡充值"));
    auto* outer = new QVBoxLayout(RzPanel1);
    auto* group = new QGroupBox(QStringLiteral("充值信息"), RzPanel1);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    cardSlot = new CardSlot(storedValueCardQuery(), group);
    addLabel(grid, 0, 0, QStringLiteral("会员卡号"), group);
    grid->addWidget(cardSlot, 0, 1);
    edtMemberName = addDisplayRow(grid, 0, 2, QStringLiteral("会员姓名"), group,
                                  QStringLiteral("edtMemberName"));
    edtCardYuE =
        addDisplayRow(grid, 1, 0, QStringLiteral("卡余额"), group, QStringLiteral("edtCardYuE"));
    edtCardType =
        addDisplayRow(grid, 1, 2, QStringLiteral("卡类型"), group, QStringLiteral("edtCardType"));
    cardSlot->addDisplay(QStringLiteral("MemberName"), edtMemberName);
    cardSlot->addDisplay(QStringLiteral("CardYuE"), edtCardYuE);
    cardSlot->addDisplay(QStringLiteral("CardTypeName"), edtCardType);
    payment = makeRechargePaymentLines(this, group);
    grid->addWidget(payment, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The payment lines run this check before they proceed. It passes only with a loaded card and
    // a non-blank code box; otherwise it prompts the user and puts focus back on the code box.
    payment->setReadyCheck([this] {
        if (cardSlot->card() && !cardSlot->edtCardCode->text().trimmed().isEmpty())
            return true;
        ShowInfoMsg(enterCardCodeText());
        cardSlot->edtCardCode->setFocus();
        return false;
    });
    connect(cardSlot, &CardSlot::cardLoaded, this, [this] {
        CardCode = cardSlot->cardCode();
        payment->focusChooser();
    });
    connect(cardSlot, &CardSlot::cardCleared, this, [this] { CardCode.clear(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(620, 400);
}

void THY_MemCzDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // CardCode is copied and then cleared, so afterwards it names only a card that actually
    // loaded; a preset that fails to load leaves it empty.
    const QString preset = CardCode;
    CardCode.clear(); // set again when the card loads
    cardSlot->openWith(preset);
}

void THY_MemCzDlg::btnOKClick() {
    GetBusinessDate();
    if (!cardSlot->recheck())
        return;
    // An empty result means the lines were refused, so the dialog stays open with nothing posted.
    const auto lines = payment->takeLines();
    if (!lines)
        return;
    const bool done = runPosting(
        [&] {
            return rechargeWallet(
                {cardSlot->cardCode(), paymentLinesOf(*lines), ShiftCode, writeRight()});
        },
        this, QStringLiteral("充值失败!"), QStringLiteral("充值成功!"));
    // A failed posting reloads the card's display and keeps the dialog open for another try; only
    // success closes it through accept.
    if (!done) {
        cardSlot->refresh();
        return;
    }
    accept();
}

} // namespace vadu::members
