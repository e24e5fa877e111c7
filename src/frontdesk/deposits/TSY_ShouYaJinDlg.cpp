#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/numbers/Money.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/BusinessDate.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/lockers/SlipPrinter.h"
#include "frontdesk/tickets/TicketWriter.h"
#include "stock/widgets/PickerEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vadu::frontdesk {

namespace {

QString money(double v) {
    return framework::moneyText(v);
}

} // namespace

QStringList depositSlipLines(const QString& companyName, const QString& depositVouCode,
                             const QString& wristband, double total,
                             const std::vector<DepositPayment>& payments, const QString& createUser,
                             const QDateTime& created) {
    // Every second line carries text; the blank ones keep the ticket's spacing.
    QStringList lines{QStringLiteral("  ") + companyName,
                      QString(),
                      QStringLiteral("  押金收缴单"),
                      QString(),
                      QString(52, QLatin1Char('-')),
                      QString(),
                      QStringLiteral("押金单号:") + depositVouCode,
                      QString(),
                      QStringLiteral("手牌号:") + wristband,
                      QString(),
                      QStringLiteral("收缴押金:") + money(total)};
    for (const DepositPayment& p : payments)
        lines << QString() << p.CheckoutTypeName + QLatin1Char(':') + money(p.CheckoutMoney);
    lines << QString() << QStringLiteral("操作用户:") + createUser << QString()
          << QStringLiteral("操作时间:") + created.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
          << QString() << QStringLiteral("客人签名:");
    return lines;
}

TSY_ShouYaJinDlg::TSY_ShouYaJinDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_ShouYaJinDlg"));
    setWindowTitle(QStringLiteral("收缴押金"));
    auto* layout = new QVBoxLayout(RzPanel1);

    auto* grpBill = new QGroupBox(QStringLiteral("开单信息"), RzPanel1);
    auto* billForm = new QFormLayout(grpBill);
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

    auto* payForm = new QFormLayout;
    edtCheckoutTypeCode = new stock::PickerEdit(RzPanel1, true);
    edtCheckoutTypeCode->edit()->setReadOnly(true);
    edtCheckoutTypeCode->edit()->installEventFilter(this);
    edtCheckoutMoney = new QLineEdit(RzPanel1);
    edtCheckoutMoney->setContextMenuPolicy(Qt::NoContextMenu);
    edtCheckoutMoney->setText(QStringLiteral("0"));
    payForm->addRow(QStringLiteral("结账方式"), edtCheckoutTypeCode);
    payForm->addRow(QStringLiteral("结账金额"), edtCheckoutMoney);
    layout->addLayout(payForm);

    grdPayments = new QTableWidget(0, 2, RzPanel1);
    grdPayments->setHorizontalHeaderLabels(
        {QStringLiteral("结账方式"), QStringLiteral("结账金额")});
    grdPayments->horizontalHeader()->setStretchLastSection(true);
    grdPayments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPayments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPayments->setMinimumHeight(130);
    layout->addWidget(grdPayments, 1);
    lblFooter = new QLabel(RzPanel1);
    layout->addWidget(lblFooter);
    auto* buttons = new QHBoxLayout;
    btnDelete = new QPushButton(QStringLiteral("删除"), RzPanel1);
    btnDetails = new QPushButton(QStringLiteral("押金明细"), RzPanel1);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnDetails);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* grpMemo = new QGroupBox(QStringLiteral("备注"), RzPanel1);
    edtMemo = new QPlainTextEdit(grpMemo);
    edtMemo->setFixedHeight(50);
    (new QVBoxLayout(grpMemo))->addWidget(edtMemo);
    layout->addWidget(grpMemo);
    resize(420, 580);
    showPayments();

    connect(edtCheckoutTypeCode, &stock::PickerEdit::buttonClicked, this,
            &TSY_ShouYaJinDlg::btnCheckoutTypeClick);
    connect(edtCheckoutMoney, &QLineEdit::returnPressed, this, &TSY_ShouYaJinDlg::addPayment);
    connect(btnDelete, &QPushButton::clicked, this, &TSY_ShouYaJinDlg::btnDeleteClick);
    connect(btnDetails, &QPushButton::clicked, this, &TSY_ShouYaJinDlg::btnDetailsClick);
    connect(btnOK, &QPushButton::clicked, this, &TSY_ShouYaJinDlg::btnOKClick);
    btnOK->setAutoDefault(false);
    btnOK->setDefault(false);
}

bool TSY_ShouYaJinDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtCheckoutTypeCode->edit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        btnCheckoutTypeClick();
        return true;
    }
    return TBaseDialog_frm::eventFilter(watched, event);
}

void TSY_ShouYaJinDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    payments_.clear();
    showPayments();
    try {
        const auto bill = db::firstRow(
            QStringLiteral(
                "SELECT vouCode, vouDate, ShouPaiCode FROM SY_OpenOrder WHERE vouCode = :v"),
            {{"v", opvouCode.trimmed()}});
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
    edtCheckoutTypeCode->edit()->setFocus();
}

void TSY_ShouYaJinDlg::btnCheckoutTypeClick() {
    if (opvouCode.trimmed().isEmpty())
        return;
    if (PickFromSql(
            QStringLiteral("select CheckoutTypeCode,CheckoutTypeName from Sys_CheckoutType "
                           "where CheckoutTypeCode not in ('CzCard','GuaZhang') order by OrderID"),
            {QStringLiteral("结账方式编码"), QStringLiteral("结账方式名称")}, {0, 1})) {
        edtCheckoutTypeCode->edit()->setText(PickValues.value(0).toString());
        edtCheckoutTypeCode->nameEdit()->setText(PickValues.value(1).toString());
        edtCheckoutMoney->setFocus();
        edtCheckoutMoney->selectAll();
    }
}

std::optional<DepositPayment> TSY_ShouYaJinDlg::typedPayment(const QString& noAmountText) {
    if (edtCheckoutTypeCode->edit()->text().trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入结账方式!"));
        edtCheckoutTypeCode->edit()->setFocus();
        return std::nullopt;
    }
    const framework::TypedNumber amount = framework::parseTypedNumber(
        edtCheckoutMoney->text(), framework::moneyRule(QStringLiteral("结账金额")));
    if (!amount.isNumber() || amount.value == 0.0) {
        ShowInfoMsg(amount.isRefused() ? amount.refusal : noAmountText);
        edtCheckoutMoney->setFocus();
        return std::nullopt;
    }
    return DepositPayment{edtCheckoutTypeCode->edit()->text().trimmed(),
                          edtCheckoutTypeCode->nameEdit()->text(), amount.value};
}

void TSY_ShouYaJinDlg::addPayment() {
    if (opvouCode.trimmed().isEmpty())
        return;
    const auto payment = typedPayment(QStringLiteral("请输入结帐金额后按回车键!"));
    if (!payment)
        return;
    payments_.push_back(*payment);
    edtCheckoutTypeCode->edit()->clear();
    edtCheckoutTypeCode->nameEdit()->clear();
    edtCheckoutMoney->setText(QStringLiteral("0"));
    edtCheckoutTypeCode->edit()->setFocus();
    showPayments();
}

void TSY_ShouYaJinDlg::btnDeleteClick() {
    const int row = grdPayments->currentRow();
    if (row < 0 || row >= static_cast<int>(payments_.size()))
        return;
    payments_.erase(payments_.begin() + row);
    showPayments();
}

void TSY_ShouYaJinDlg::showPayments() {
    grdPayments->setRowCount(static_cast<int>(payments_.size()));
    double total = 0;
    for (int r = 0; r < static_cast<int>(payments_.size()); ++r) {
        const DepositPayment& p = payments_[static_cast<size_t>(r)];
        grdPayments->setItem(r, 0, new QTableWidgetItem(p.CheckoutTypeName));
        auto* amount = new QTableWidgetItem(money(p.CheckoutMoney));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPayments->setItem(r, 1, amount);
        total += p.CheckoutMoney;
    }
    lblFooter->setText(
        QStringLiteral("行数：%1    合计：%2").arg(payments_.size()).arg(money(total)));
}

void TSY_ShouYaJinDlg::btnDetailsClick() {
    const QString paid = edtYiJiaoYaJin->text().trimmed();
    if (paid.isEmpty() || paid == QLatin1String("0"))
        return;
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
    std::vector<DepositPayment> rows = payments_;
    if (rows.empty()) {
        // A payment typed but not added with Enter is the deposit's row.
        const auto payment = typedPayment(QStringLiteral("请输入充值金额后按回车键!"));
        if (!payment)
            return;
        rows.push_back(*payment);
    }
    DepositInput in;
    in.opvouCode = opvouCode.trimmed();
    in.payments = rows;
    in.Memo = edtMemo->toPlainText();
    try {
        const BusinessDay day = readBusinessDay();
        in.BanCiCode = day.shiftCode;
        in.MachineName = day.machineName;
    } catch (const db::DbError&) {
        // The shift and workstation stay empty; the deposit itself does not depend on them.
    }
    const DeskOutcome out = takeDeposit(in);
    if (framework::showOutcome(out, this, QStringLiteral("收缴押金失败!")))
        return;
    saved_ = out.vouCode;
    // The ticket follows the workstation's setting and needs a default printer.
    const TPubDM* dm = PubDM();
    const QString print =
        dm ? dm->qrySys_LocalConfig().value(QStringLiteral("isDYYJD")).toString() : QString();
    if (print != QLatin1String("n")) {
        double total = 0;
        for (const DepositPayment& p : rows)
            total += p.CheckoutMoney;
        const QString company = ticketCompanyName();
        printSlip(depositSlipLines(company, out.vouCode, edtShouPaiCode->text(), total, rows,
                                   LoginUserId(), Clock::now()));
    }
    accept();
}

} // namespace vadu::frontdesk
