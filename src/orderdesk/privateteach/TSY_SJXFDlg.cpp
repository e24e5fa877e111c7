/*
 * Books private-training hours against a member card. The card slot loads the card and fills the
 * member displays. Each load or clear runs the purchase query again, and that query lists only the
 * card's purchases with hours left. On OK, btnOKClick checks the card box, the selected purchase
 * and the typed hours, then has checkConsumption vet the input. It then asks for confirmation,
 * books through ConsumePrivateTeach, prints a slip when a default printer exists, and closes.
 */
#include "orderdesk/privateteach/TSY_SJXFDlg.h"

#include "db/DbError.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/pages/GridFooter.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/services/DatabaseServices.h"
#include "members/cards/CardSlot.h"
#include "members/cards/EditKeys.h"
#include "members/dialogs/DialogParts.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"
#include "orderdesk/privateteach/TrainingSlips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

using members::addDisplayRow;
using members::addLabel;

TSY_SJXFDlg::TSY_SJXFDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_SJXFDlg"));
    setWindowTitle(QStringLiteral("私教消费"));
    auto* outer = new QVBoxLayout(RzPanel1);

    auto* member = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    auto* mgrid = new QGridLayout(member);
    cardSlot = new members::CardSlot(members::anyCardQuery(), member);
    addLabel(mgrid, 0, 0, QStringLiteral("会员卡号"), member);
    mgrid->addWidget(cardSlot, 0, 1);
    edtMemberName = addDisplayRow(mgrid, 0, 2, QStringLiteral("会员姓名"), member,
                                  QStringLiteral("edtMemberName"));
    edtCardType =
        addDisplayRow(mgrid, 1, 0, QStringLiteral("卡类型"), member, QStringLiteral("edtCardType"));
    edtCardYuE =
        addDisplayRow(mgrid, 1, 2, QStringLiteral("卡余额"), member, QStringLiteral("edtCardYuE"));
    mgrid->setColumnStretch(1, 1);
    mgrid->setColumnStretch(3, 1);
    cardSlot->addDisplay(QStringLiteral("MemberName"), edtMemberName);
    cardSlot->addDisplay(QStringLiteral("CardTypeName"), edtCardType);
    cardSlot->addDisplay(QStringLiteral("CardYuE"), edtCardYuE);
    outer->addWidget(member);

    auto* bought = new QGroupBox(QStringLiteral("购买记录"), RzPanel1);
    auto* blayout = new QVBoxLayout(bought);
    qrySJGM = new framework::DataSet(this, QStringLiteral("qrySJGM"));
    // Remaining hours are NumberTotal minus UseNumber, with nulls read as 0. For example, 10
    // bought and 10 used leaves 0, so that purchase drops out of the list.
    qrySJGM->setSql(QStringLiteral(
        "SELECT a.vouCode, b.Pname, COALESCE(a.NumberTotal, 0) - COALESCE(a.UseNumber, 0) AS "
        "wUseNumber FROM SY_PrivateTeach a LEFT JOIN HR_Personnel b ON b.pnl = a.pnl WHERE "
        "a.CardCode = :CardCode AND COALESCE(a.NumberTotal, 0) - COALESCE(a.UseNumber, 0) > 0 "
        "ORDER BY a.vouCode"));
    qrySJGM->setReadOnly(true);
    gridSJGM = new framework::DataGrid(qrySJGM, bought);
    gridSJGM->setObjectName(QStringLiteral("gridSJGM"));
    blayout->addWidget(gridSJGM, 1);
    footerSJGM = new framework::GridFooter(gridSJGM);
    outer->addWidget(bought, 1);

    auto* grid = new QGridLayout;
    addLabel(grid, 0, 0, QStringLiteral("消费时数"), RzPanel1);
    edtUseNumber = new QLineEdit(RzPanel1);
    edtUseNumber->setObjectName(QStringLiteral("edtUseNumber"));
    // No validator: what is typed is read by the one parse of typed numbers on OK, which
    // names a refused text instead of dropping keys silently.
    edtUseNumber->setAlignment(Qt::AlignRight);
    grid->addWidget(edtUseNumber, 0, 1);
    addLabel(grid, 0, 2, QStringLiteral("密码"), RzPanel1);
    edtZzPwd = new QLineEdit(RzPanel1);
    edtZzPwd->setObjectName(QStringLiteral("edtZzPwd"));
    edtZzPwd->setEchoMode(QLineEdit::Password);
    grid->addWidget(edtZzPwd, 0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    // Enter in the hours box moves focus to the password box.
    members::onEnter(edtUseNumber, [this] { edtZzPwd->setFocus(); });

    // After a load, the grid shows that card's purchases and focus goes to the hours box.
    connect(cardSlot, &members::CardSlot::cardLoaded, this, [this] {
        openPurchases(cardSlot->cardCode());
        edtUseNumber->setFocus();
    });
    // A cleared card runs the query again with an empty code in place of the previous card's.
    connect(cardSlot, &members::CardSlot::cardCleared, this, [this] { openPurchases(QString()); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(620, 460);
}

void TSY_SJXFDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    GetBusinessDate();
    cardSlot->prepare();
    openPurchases(QString());
    cardSlot->edtCardCode->setFocus();
}

void TSY_SJXFDlg::openPurchases(const QString& cardCode) {
    try {
        qrySJGM->close();
        qrySJGM->setParam(QStringLiteral("CardCode"), cardCode);
        qrySJGM->open();
        qrySJGM->setDisplayLabels(
            {{"vouCode", "单号"}, {"Pname", "私教姓名"}, {"wUseNumber", "剩余时数"}});
        if (footerSJGM) {
            footerSJGM->clearSummaries();
            footerSJGM->addSum(QStringLiteral("wUseNumber"), QStringLiteral("###.##"));
            footerSJGM->refresh();
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

// The number is written into the card box first, because btnOKClick refuses when the box text
// differs from the loaded card code.
bool TSY_SJXFDlg::LookupConsumeCard(const QString& number) {
    cardSlot->edtCardCode->setText(number);
    return cardSlot->load(number);
}

void TSY_SJXFDlg::btnOKClick() {
    QLineEdit* cardBox = cardSlot->edtCardCode;
    const QString typed = cardBox->text().trimmed();
    // Each refusal shows a message (info unless error is set) and moves focus to the field to
    // correct. Callers return its result to stop at the first failed check.
    auto refuse = [](QLineEdit* focus, const QString& text, bool error = false) {
        error ? ShowErrorMsg(text) : ShowInfoMsg(text);
        focus->setFocus();
    };
    if (typed.isEmpty())
        return refuse(cardBox, enterCardCodeText());
    // Typed text alone is not enough; a card must have been loaded.
    if (!cardSlot->card())
        return refuse(cardBox, QStringLiteral("请输入会员卡号后按回车键!"));
    // This refuses when the box was edited after loading. For example, if 1001 was loaded and then
    // 1002 was typed without Enter, the booking cannot go to a card other than the one whose
    // details are shown.
    if (cardSlot->cardCode() != typed)
        return refuse(cardBox, QStringLiteral("请输入会员卡号按回车键!"));
    // The purchase that is booked is the grid's current row.
    if (qrySJGM->isEmpty() || !qrySJGM->hasCurrent())
        return refuse(cardBox, QStringLiteral("请先购买私教!"));
    const QString hoursTyped = edtUseNumber->text().trimmed();
    // The hours are parsed under the quantity rule, so an empty box and a refused text each get
    // their own message.
    const framework::TypedNumber hours = framework::parseTypedNumber(
        hoursTyped, framework::quantityRule(QStringLiteral("消费时数")));
    if (hours.isEmpty())
        return refuse(edtUseNumber, QStringLiteral("请输入消费时数!"));
    if (hours.isRefused())
        return refuse(edtUseNumber, hours.refusal);

    ConsumptionInput in;
    in.CardCode = cardSlot->cardCode();
    in.sjvouCode = qrySJGM->text(QStringLiteral("vouCode"));
    in.hours = hours.value;
    in.password = edtZzPwd->text();
    GetBusinessDate();
    in.MC_NM = MachineName;
    in.BanCiCode = ShiftCode;
    in.right = writeRight();
    const QString pname = qrySJGM->text(QStringLiteral("Pname"));

    if (framework::refuses([&] { return checkConsumption(in); }, this))
        return;
    if (!ConfirmMsg(QStringLiteral("确认要消费私教[%1][%2]小时吗?")
                        .arg(pname, framework::columnText(QStringLiteral("UseNumber"), in.hours))))
        return;
    // A DbError raised before the booking's transaction becomes the result's error text, so it is
    // reported through the same showOutcome call as a refusal.
    ConsumptionResult booked;
    try {
        booked = ConsumePrivateTeach(in);
    } catch (const db::DbError& e) {
        // A read before the booking's transaction failed.
        booked.error = framework::errorText(e);
    }
    // After a refusal the purchase list is read again, so the remaining hours on screen come fresh
    // from the database.
    if (booked.refused())
        openPurchases(in.CardCode);
    // When showOutcome returns true the dialog stays open and no slip is printed.
    if (framework::showOutcome(booked, this, QStringLiteral("私教消费失败!")))
        return;
    // Without a default printer no slip is printed, but the dialog still closes.
    if (!GetDefaultPrinter().isEmpty())
        PrintConsumeSlip(consumeSlipFor(in, booked));
    accept();
}

} // namespace vadu::orderdesk
