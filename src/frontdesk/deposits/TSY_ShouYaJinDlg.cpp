/*
 * A dialog that takes a deposit on an open bill and prints its ticket. The opener sets opvouCode
 * before showing it. FormShow fills the read-only bill fields and the deposits so far, and the
 * LineGatherer collects payment lines whose type comes from btnCheckoutTypeClick's pick list.
 * btnOKClick turns those lines into a DepositInput, calls takeDeposit, keeps the new number, may
 * print the ticket from depositSlipLines, and closes the dialog. btnDetailsClick lists the bill's
 * existing deposit rows, and every action returns at once while opvouCode is blank.
 */
#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/lines/LineGatherer.h"
#include "framework/numbers/Money.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/BusinessDate.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/lockers/SlipPrinter.h"
#include "frontdesk/tickets/TicketWriter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::frontdesk {

namespace {

QString money(double v) {
    return framework::moneyText(v);
}

} // namespace

// The initial list holds 11 lines, each payment adds 2 and the footer adds 6, so with two payments
// the ticket has 21 lines.
QStringList depositSlipLines(const QString& companyName, const QString& depositVouCode,
                             const QString& wristband, double total,
                             const std::vector<DepositPayment>& payments, const QString& createUser,
                             const QDateTime& created) {
    // Every second line carries text; the blank ones keep the ticket's spacing.
    QStringList lines{
        QStringLiteral("  ") + companyName,
        QString(),
        QStringLiteral("  押金收缴单"),
        QString(),
        QString(52, QLatin1Char('-')),
        QString(),
        QStringLiteral("押金单号:") + depositVouCode,
        QString(),
        QStringLiteral("手牌号:") + wristband,
        QString(),
        ticketField(QStringLiteral("收缴押金:"), QStringLiteral("CheckoutMoney"), total)};
    // A blank line goes before each payment's line, so text and blank lines keep alternating.
    for (const DepositPayment& p : payments)
        lines << QString()
              << ticketField(p.CheckoutTypeName + QLatin1Char(':'), QStringLiteral("CheckoutMoney"),
                             p.CheckoutMoney);
    lines << QString() << QStringLiteral("操作用户:") + createUser << QString()
          << QStringLiteral("操作时间:") + created.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
          << QString() << QStringLiteral("客人签名:");
    return lines;
}

TSY_ShouYaJinDlg::TSY_ShouYaJinDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_ShouYaJinDlg"));
    setWindowTitle(QStringLiteral("收缴押金"));
    // Every widget is placed on RzPanel1, the base dialog's panel above its own buttons.
    auto* layout = new QVBoxLayout(RzPanel1);

    auto* grpBill = new QGroupBox(QStringLiteral("开单信息"), RzPanel1);
    auto* billForm = new QFormLayout(grpBill);
    // The lambda captures grpBill and billForm by reference; it is only called within this
    // constructor, while both are still in scope.
    auto readOnly = [&](const QString& label) {
        auto* e = new QLineEdit(grpBill);
        e->setReadOnly(true);
        billForm->addRow(label, e);
        return e;
    };
    edtvouCode = readOnly(QStringLiteral("开单单号"));
    edtShouPaiCode = readOnly(QStringLiteral("手牌号"));
    edtYiJiaoYaJin = readOnly(QStringLiteral("已交押金"));
    edtvouDate = readOnly(QStringLiteral("开单日期"));
    layout->addWidget(grpBill);

    // The ready check keeps payment lines from being added until a bill number is set, and the
    // picker opens the payment type list.
    payments = new framework::LineGatherer(framework::LineGatherer::paymentSetup(), RzPanel1);
    payments->setReadyCheck([this] { return !opvouCode.trimmed().isEmpty(); });
    payments->setPicker([this] { btnCheckoutTypeClick(); });
    layout->addWidget(payments, 1);
    auto* buttons = new QHBoxLayout;
    btnDetails = new QPushButton(QStringLiteral("押金明细"), RzPanel1);
    buttons->addWidget(btnDetails);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* grpMemo = new QGroupBox(QStringLiteral("备注"), RzPanel1);
    edtMemo = new QPlainTextEdit(grpMemo);
    edtMemo->setFixedHeight(50);
    (new QVBoxLayout(grpMemo))->addWidget(edtMemo);
    layout->addWidget(grpMemo);
    resize(480, 580);

    connect(btnDetails, &QPushButton::clicked, this, &TSY_ShouYaJinDlg::btnDetailsClick);
    // OK is neither default nor autoDefault, so pressing Enter while typing an amount does not
    // trigger the deposit through the dialog's default button.
    connect(btnOK, &QPushButton::clicked, this, &TSY_ShouYaJinDlg::btnOKClick);
    btnOK->setAutoDefault(false);
    btnOK->setDefault(false);
}

void TSY_ShouYaJinDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // The gatherer is emptied on each show, so lines from an earlier showing are not carried over.
    payments->clearLines();
    try {
        const auto bill = db::firstRow(
            QStringLiteral(
                "SELECT vouCode, vouDate, ShouPaiCode FROM SY_OpenOrder WHERE vouCode = :v"),
            {{"v", opvouCode.trimmed()}});
        // When the bill is not found the fields keep their earlier text, but the deposit total is
        // still read.
        if (bill) {
            edtvouCode->setText(bill->value(QStringLiteral("vouCode")).toString());
            edtvouDate->setText(db::readDate(bill->value(QStringLiteral("vouDate")))
                                    .toString(QStringLiteral("yyyy-MM-dd")));
            edtShouPaiCode->setText(bill->value(QStringLiteral("ShouPaiCode")).toString());
        }
        edtYiJiaoYaJin->setText(money(depositsOfBill(opvouCode)));
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    // Focus moves to the payment chooser even after a database error.
    payments->focusChooser();
}

void TSY_ShouYaJinDlg::btnCheckoutTypeClick() {
    if (opvouCode.trimmed().isEmpty())
        return;
    // The CzCard and GuaZhang types are left out, and NULLS FIRST lists types without an OrderID
    // first; the chosen code and name go to the gatherer.
    if (PickFromSql(
            QStringLiteral(
                "select CheckoutTypeCode,CheckoutTypeName from Sys_CheckoutType "
                "where CheckoutTypeCode not in ('CzCard','GuaZhang') order by OrderID NULLS FIRST"),
            {QStringLiteral("结账方式编码"), QStringLiteral("结账方式名称")}, {0, 1}))
        payments->choose(PickValues.value(0).toString(), PickValues.value(1).toString());
}

void TSY_ShouYaJinDlg::btnDetailsClick() {
    // Nothing to list while the bill holds no deposit (the box shows it as "0.00").
    if (opvouCode.trimmed().isEmpty() ||
        framework::wholeCents(depositsOfBill(opvouCode.trimmed())) == 0)
        return;
    // Detail rows are grouped by deposit and listed in RowNo order, and a row whose type is
    // missing from Sys_CheckoutType still appears, with an empty name.
    PickFromSql(
        QStringLiteral("select d.vouCode, t.CheckoutTypeName, d.CheckoutMoney from "
                       "SY_OrderDepositaDetail d join SY_OrderDeposita h on h.vouCode = d.vouCode "
                       "left join Sys_CheckoutType t on t.CheckoutTypeCode = d.CheckoutTypeCode "
                       "where h.opvouCode = :v order by d.vouCode, d.RowNo"),
        {QStringLiteral("押金单"), QStringLiteral("结账方式"), QStringLiteral("结账金额")},
        {0, 1, 2}, {{"v", opvouCode.trimmed()}});
}

void TSY_ShouYaJinDlg::btnOKClick() {
    if (opvouCode.trimmed().isEmpty())
        return;
    const auto lines = payments->takeLines();
    // Nothing is written when the gatherer yields no lines.
    if (!lines)
        return;
    std::vector<DepositPayment> rows;
    for (const framework::GatheredLine& l : *lines)
        rows.push_back({l.code, l.name, l.amount});
    DepositInput in;
    in.opvouCode = opvouCode.trimmed();
    in.payments = rows;
    in.Memo = edtMemo->toPlainText();
    // takeDeposit asks for this right inside its transaction, not here.
    in.right = writeRight();
    try {
        // The shift and machine come from the business day record.
        const BusinessDay day = readBusinessDay();
        in.BanCiCode = day.shiftCode;
        in.MachineName = day.machineName;
    } catch (const db::DbError&) {
        // The shift and workstation stay empty; the deposit itself does not depend on them.
    }
    const DeskOutcome out = takeDeposit(in);
    // When showOutcome returns true, the dialog stays open and no ticket prints.
    if (framework::showOutcome(out, this, QStringLiteral("收缴押金失败!")))
        return;
    saved_ = out.vouCode;
    // The ticket follows the workstation's setting and needs a default printer.
    const TPubDM* dm = PubDM();
    // Without PubDM the setting reads as empty, which is not "n", so the ticket prints; only an
    // explicit "n" turns it off.
    const QString print =
        dm ? dm->qrySys_LocalConfig().value(QStringLiteral("isDYYJD")).toString() : QString();
    if (print != QLatin1String("n")) {
        // The ticket's total is added up from the same rows that were passed to takeDeposit.
        double total = 0;
        for (const DepositPayment& p : rows)
            total += p.CheckoutMoney;
        const QString company = ticketCompanyName();
        // The ticket time comes from a new Clock reading, not from the one takeDeposit stored.
        printSlip(depositSlipLines(company, out.vouCode, edtShouPaiCode->text(), total, rows,
                                   LoginUserId(), Clock::now()));
    }
    // The dialog closes only after the deposit was written.
    accept();
}

} // namespace vadu::frontdesk
