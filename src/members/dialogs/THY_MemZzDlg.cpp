/*
 * Builds the balance transfer dialog from two card groups, the giving card with prefix "Zz" and
 * the receiving card without a prefix, plus an amount and a password. Focus moves from the giving
 * card to the receiving card to the amount to the password, as each card loads or Enter is
 * pressed. FormShow prepares both slots with one reader setting. On OK both cards are rechecked
 * with their own messages, and the amount must parse under the money rule as a non-zero number.
 * The transfer is then posted; failure reloads both cards, success accepts the dialog.
 */
#include "members/dialogs/THY_MemZzDlg.h"

#include "framework/MessageBox.h"
#include "framework/numbers/TypedNumber.h"
#include "members/cards/CardSlot.h"
#include "members/cards/EditKeys.h"
#include "members/dialogs/DialogParts.h"
#include "members/operations/BalanceTransfer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::members {

namespace {

// Lays out one card's group: the slot, then the name, type and balance rows, whose object names
// carry the prefix. For example, "Zz" gives edtZzMemberName, and an empty prefix gives
// edtMemberName. The out-pointers receive those fields, and the slot fills them when a card loads.
CardSlot* cardGroup(QGroupBox* group, const QString& prefix, QLineEdit** name, QLineEdit** type,
                    QLineEdit** balance) {
    auto* grid = new QGridLayout(group);
    auto* slot = new CardSlot(anyCardQuery(), group, prefix);
    addLabel(grid, 0, 0, QStringLiteral("会员卡号"), group);
    grid->addWidget(slot, 0, 1);
    *name = addDisplayRow(grid, 0, 2, QStringLiteral("会员姓名"), group,
                          QStringLiteral("edt%1MemberName").arg(prefix));
    *type = addDisplayRow(grid, 1, 0, QStringLiteral("卡类型"), group,
                          QStringLiteral("edt%1CardType").arg(prefix));
    *balance = addDisplayRow(grid, 1, 2, QStringLiteral("卡余额"), group,
                             QStringLiteral("edt%1CardYuE").arg(prefix));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    slot->addDisplay(QStringLiteral("MemberName"), *name);
    slot->addDisplay(QStringLiteral("CardTypeName"), *type);
    slot->addDisplay(QStringLiteral("CardYuE"), *balance);
    return slot;
}

} // namespace

THY_MemZzDlg::THY_MemZzDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("THY_MemZzDlg"));
    setWindowTitle(QStringLiteral("会员转帐"));
    auto* outer = new QVBoxLayout(RzPanel1);
    auto* giving = new QGroupBox(QStringLiteral("转账会员信息"), RzPanel1);
    zzCardSlot =
        cardGroup(giving, QStringLiteral("Zz"), &edtZzMemberName, &edtZzCardType, &edtZzCardYuE);
    outer->addWidget(giving);
    auto* receiving = new QGroupBox(QStringLiteral("接收转账会员信息"), RzPanel1);
    cardSlot = cardGroup(receiving, QString(), &edtMemberName, &edtCardType, &edtCardYuE);
    outer->addWidget(receiving);

    // This grid is created without a parent; outer->addLayout below takes it into the outer
    // layout.
    auto* grid = new QGridLayout;
    addLabel(grid, 0, 0, QStringLiteral("转账金额"), RzPanel1);
    edtZzMoney = new QLineEdit(RzPanel1);
    edtZzMoney->setObjectName(QStringLiteral("edtZzMoney"));
    edtZzMoney->setAlignment(Qt::AlignRight);
    grid->addWidget(edtZzMoney, 0, 1);
    addLabel(grid, 0, 2, QStringLiteral("密码"), RzPanel1);
    edtZzPwd = new QLineEdit(RzPanel1);
    edtZzPwd->setObjectName(QStringLiteral("edtZzPwd"));
    edtZzPwd->setEchoMode(QLineEdit::Password);
    grid->addWidget(edtZzPwd, 0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    // Enter in the amount moves to the password; the amount has no context menu.
    onEnter(
        edtZzMoney, [this] { edtZzPwd->setFocus(); }, /*noContextMenu=*/true);

    connect(zzCardSlot, &CardSlot::cardLoaded, this, [this] { cardSlot->edtCardCode->setFocus(); });
    connect(cardSlot, &CardSlot::cardLoaded, this, [this] { edtZzMoney->setFocus(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(620, 360);
}

void THY_MemZzDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // The reader setting is read once, so both slots are prepared with the same one.
    const CardReadButton reader = CardReadButton::fromSettings();
    cardSlot->prepare(reader);
    zzCardSlot->prepare(reader);
}

void THY_MemZzDlg::btnOKClick() {
    if (!zzCardSlot->recheck(QStringLiteral("请输入转账会员卡号!"),
                             QStringLiteral("转账会员卡号")) ||
        !cardSlot->recheck(QStringLiteral("请输入接收转账会员卡号!"),
                           QStringLiteral("接收转账会员卡号")))
        return;
    const framework::TypedNumber typed = framework::parseTypedNumber(
        edtZzMoney->text(), framework::moneyRule(QStringLiteral("转账金额")));
    // A blank, refused or zero amount stops here. A refusal shows the rule's own message; anything
    // else that is not a number, or is zero, gets the generic prompt.
    if (!typed.isNumber() || typed.value == 0) {
        ShowInfoMsg(typed.isRefused() ? typed.refusal : QStringLiteral("请输入转账金额!"));
        edtZzMoney->setFocus();
        return;
    }
    // The parsed value is captured here, so the posting uses exactly what was validated rather
    // than re-reading the box.
    const double amount = typed.value;
    GetBusinessDate();
    const bool done = runPosting(
        [&] {
            return transferBalance({zzCardSlot->cardCode(), cardSlot->cardCode(), amount,
                                    edtZzPwd->text(), ShiftCode, writeRight()});
        },
        this, QStringLiteral("转账失败!"), QStringLiteral("转账成功!"));
    // After a failed posting both slots are reloaded and the dialog stays open.
    if (!done) {
        zzCardSlot->refresh();
        cardSlot->refresh();
        return;
    }
    accept();
}

} // namespace vadu::members
