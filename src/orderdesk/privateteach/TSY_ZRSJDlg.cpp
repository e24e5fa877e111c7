/*
 * Moves a private-training purchase from one member card to another. The caller fills vouCode,
 * CardCode, MemberName, Pname and wUseNumber, and FormShow copies them into the display rows for
 * the giving card. Enter in the new card box runs LookupTransferCard, which keeps the found card
 * code in foundCard_ and shows that member's details. btnOKClick hands the found code and the box
 * text to checkTransfer, asks for confirmation, and only then runs TransferPurchase.
 */
#include "orderdesk/privateteach/TSY_ZRSJDlg.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/refusal/ShowRefusal.h"
#include "members/cards/EditKeys.h"
#include "members/cards/FindCard.h"
#include "members/dialogs/DialogParts.h"
#include "orderdesk/privateteach/PurchaseChanges.h"
#include "orderdesk/privateteach/TrainingSlips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

using members::addDisplayRow;
using members::addLabel;

// Only the codes "1", "2" and "3" have names; any other code yields an empty name.
QString memberTypeName(const QString& memberType) {
    if (memberType == QLatin1String("1"))
        return QStringLiteral("储值卡");
    if (memberType == QLatin1String("2"))
        return QStringLiteral("计次卡");
    if (memberType == QLatin1String("3"))
        return QStringLiteral("时段卡");
    return {};
}

TSY_ZRSJDlg::TSY_ZRSJDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_ZRSJDlg"));
    setWindowTitle(QStringLiteral("私教转让"));
    auto* outer = new QVBoxLayout(RzPanel1);

    auto* old = new QGroupBox(QStringLiteral("原会员卡号"), RzPanel1);
    auto* ogrid = new QGridLayout(old);
    edtOldCardCode = addDisplayRow(ogrid, 0, 0, QStringLiteral("会员卡号"), old,
                                   QStringLiteral("edtOldCardCode"));
    edtOldMemberName = addDisplayRow(ogrid, 0, 2, QStringLiteral("会员姓名"), old,
                                     QStringLiteral("edtOldMemberName"));
    edtOldUseNumber = addDisplayRow(ogrid, 1, 0, QStringLiteral("剩余时数"), old,
                                    QStringLiteral("edtOldUseNumber"));
    edtOldPname =
        addDisplayRow(ogrid, 1, 2, QStringLiteral("私教姓名"), old, QStringLiteral("edtOldPname"));
    ogrid->setColumnStretch(1, 1);
    ogrid->setColumnStretch(3, 1);
    outer->addWidget(old);

    auto* to = new QGroupBox(QStringLiteral("转让给..."), RzPanel1);
    auto* tgrid = new QGridLayout(to);
    addLabel(tgrid, 0, 0, QStringLiteral("会员卡号"), to);
    edtCardCode = new QLineEdit(to);
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    edtCardCode->setMaxLength(16);
    tgrid->addWidget(edtCardCode, 0, 1);
    edtMemberName =
        addDisplayRow(tgrid, 0, 2, QStringLiteral("会员姓名"), to, QStringLiteral("edtMemberName"));
    edtCardType =
        addDisplayRow(tgrid, 1, 0, QStringLiteral("卡类型"), to, QStringLiteral("edtCardType"));
    edtMemberType =
        addDisplayRow(tgrid, 1, 2, QStringLiteral("会员类型"), to, QStringLiteral("edtMemberType"));
    tgrid->setColumnStretch(1, 1);
    tgrid->setColumnStretch(3, 1);
    outer->addWidget(to);

    auto* pgrid = new QGridLayout;
    addLabel(pgrid, 0, 0, QStringLiteral("密码"), RzPanel1);
    edtZRPwd = new QLineEdit(RzPanel1);
    edtZRPwd->setObjectName(QStringLiteral("edtZRPwd"));
    edtZRPwd->setEchoMode(QLineEdit::Password);
    pgrid->addWidget(edtZRPwd, 0, 1);
    pgrid->setColumnStretch(1, 1);
    pgrid->setColumnStretch(2, 1);
    outer->addLayout(pgrid);
    outer->addStretch(1);

    // The lookup runs only on Enter. Typing alone leaves foundCard_ from the last lookup, so the
    // transfer input carries both that code and the box text.
    members::onEnter(edtCardCode, [this] { LookupTransferCard(edtCardCode->text().trimmed()); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(560, 320);
}

void TSY_ZRSJDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    edtOldCardCode->setText(CardCode);
    edtOldMemberName->setText(MemberName);
    edtOldUseNumber->setText(hoursText(wUseNumber));
    edtOldPname->setText(Pname);
    edtCardCode->setFocus();
}

void TSY_ZRSJDlg::clearFound() {
    foundCard_.clear();
    edtMemberName->clear();
    edtCardType->clear();
    edtMemberType->clear();
}

bool TSY_ZRSJDlg::LookupTransferCard(const QString& number) {
    // Clearing first means a failed lookup leaves neither the previous card in foundCard_ nor its
    // details on screen.
    clearFound();
    members::CardLookupResult found;
    try {
        found = members::findCard(number, members::anyCardQuery());
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
    framework::Check refused = found.refusal;
    // A found card equal to the giving card becomes a refusal, so a purchase cannot be transferred
    // to the card it is already on.
    if (found.loaded() && found.card->cardCode() == CardCode)
        refused = sameCardRefusal(number);
    if (refused) {
        framework::showRefusal(*refused);
        edtCardCode->setFocus();
        // Focus returns to the box with its text selected, so the next number typed replaces it.
        edtCardCode->selectAll();
        return false;
    }
    foundCard_ = found.card->cardCode();
    edtMemberName->setText(found.card->text(QStringLiteral("MemberName")));
    edtMemberType->setText(memberTypeName(found.card->text(QStringLiteral("MemberType"))));
    edtCardType->setText(found.card->text(QStringLiteral("CardTypeName")));
    edtZRPwd->setFocus();
    return true;
}

void TSY_ZRSJDlg::btnOKClick() {
    // Fields in order: purchase, giving card, trainer name, found card code, raw box text,
    // password and write right.
    const TransferPurchaseInput in{
        vouCode, CardCode, Pname, foundCard_, edtCardCode->text(), edtZRPwd->text(), writeRight()};
    // Everything but the database step is checked by the operation before it writes; the
    // question comes between, so the operation runs twice: once as the check.
    framework::Outcome transferred;
    try {
        transferred.refusal = checkTransfer(in);
        if (transferred.ok()) {
            // Declining the question returns with nothing written and the dialog still open.
            if (!ConfirmMsg(QStringLiteral("确定要将私教[%1]转让给[%2]吗?")
                                .arg(Pname, edtMemberName->text())))
                return;
            // The transfer's own outcome replaces the check's outcome, so anything refused or
            // failing at write time is reported as well.
            transferred = TransferPurchase(in);
        }
    } catch (const db::DbError& e) {
        // A read before the transfer's transaction failed.
        transferred.error = framework::errorText(e);
    }
    // When showOutcome returns false the transfer succeeded, and the dialog closes with accept.
    if (!framework::showOutcome(transferred, this, QStringLiteral("转让私教失败!"))) {
        accept();
        return;
    }
    // After a failure that is not a refusal, focus goes back to the new card box.
    if (!transferred.refused())
        edtCardCode->setFocus();
}

} // namespace vadu::orderdesk
