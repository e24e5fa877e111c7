#include "members/cards/PaymentLines.h"

#include "framework/MessageBox.h"
#include "framework/numbers/Money.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/screens/TBase_frm.h"
#include "members/cards/EditKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace vadu::members {

PaymentLines::PaymentLines(TBase_frm* owner, QWidget* parent, const QString& prefix)
    : QWidget(parent), owner_(owner) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    edtJZFS = new QLineEdit(this);
    edtJZFS->setObjectName(QStringLiteral("edt%1JZFS").arg(prefix));
    edtJZFS->setReadOnly(true);
    edtJZFS->setMaximumWidth(90);
    btnJZFS = new QToolButton(this);
    btnJZFS->setText(QStringLiteral("…"));
    edtJZFSM = new QLineEdit(this);
    edtJZFSM->setObjectName(QStringLiteral("edt%1JZFSM").arg(prefix));
    edtJZFSM->setEnabled(false);
    edtCZJE = new QLineEdit(QStringLiteral("0"), this);
    edtCZJE->setObjectName(QStringLiteral("edt%1CZJE").arg(prefix));
    edtCZJE->setAlignment(Qt::AlignRight);
    btnAdd = new QPushButton(QStringLiteral("增加"), this);
    btnAdd->setObjectName(QStringLiteral("btn%1Add").arg(prefix));
    btnAdd->hide();
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    btnDel->setObjectName(QStringLiteral("btn%1Del").arg(prefix));
    for (QPushButton* b : {btnAdd, btnDel})
        b->setAutoDefault(false);

    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(2);
    typeRow->addWidget(edtJZFS);
    typeRow->addWidget(btnJZFS);
    typeRow->addWidget(edtJZFSM, 1);
    layout->addWidget(new QLabel(QStringLiteral("结账方式"), this), 0, 0);
    layout->addLayout(typeRow, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("结账金额"), this), 0, 2);
    layout->addWidget(edtCZJE, 0, 3);
    layout->addWidget(btnAdd, 0, 4);
    layout->addWidget(btnDel, 0, 5);

    grid = new QTableWidget(0, 3, this);
    grid->setObjectName(prefix.isEmpty() ? QStringLiteral("mtmoreCheck")
                                         : QStringLiteral("mt%1moreCheck").arg(prefix));
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("结账方式编码"), QStringLiteral("结账方式"), QStringLiteral("结账金额")});
    grid->setColumnHidden(0, true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->hide();
    grid->setMinimumHeight(110);
    layout->addWidget(grid, 1, 0, 1, 6);
    lblFooter = new QLabel(this);
    lblFooter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lblFooter, 2, 0, 1, 6);
    layout->setColumnStretch(1, 1);
    updateFooter();

    framework::openPickerByKeys(edtJZFS, btnJZFS);
    connect(btnJZFS, &QToolButton::clicked, this, [this] { pickPaymentType(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { addLine(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { deleteLine(); });
    onEnter(
        edtCZJE, [this] { addLine(); }, /*noContextMenu=*/true);
}

void PaymentLines::pickPaymentType() {
    if (cardCheck_ && !cardCheck_())
        return;
    const bool picked = owner_->PickFromSql(
        QStringLiteral("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType WHERE "
                       "CheckoutTypeCode <> 'CzCard' ORDER BY OrderID, CheckoutTypeCode"),
        {QStringLiteral("结账方式编码"), QStringLiteral("结账方式名称")}, {0, 1});
    if (picked)
        choosePaymentType(owner_->PickValues.value(0).toString(),
                          owner_->PickValues.value(1).toString());
}

void PaymentLines::choosePaymentType(const QString& code, const QString& name) {
    edtJZFS->setText(code);
    edtJZFSM->setText(name);
    edtCZJE->setFocus();
    edtCZJE->selectAll();
}

framework::TypedNumber PaymentLines::typedAmount() const {
    framework::TypedNumber n = framework::parseTypedNumber(
        edtCZJE->text(), framework::moneyRule(QStringLiteral("结账金额")));
    if (n.isNumber())
        n.value = roundMoney(n.value);
    return n;
}

bool PaymentLines::appendTypedLine(const QString& noAmount) {
    if (edtJZFS->text().trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入结账方式!"));
        btnJZFS->setFocus();
        return false;
    }
    const framework::TypedNumber amount = typedAmount();
    if (!amount.isNumber() || amount.value == 0) {
        ShowInfoMsg(amount.isRefused() ? amount.refusal : noAmount);
        edtCZJE->setFocus();
        return false;
    }
    appendRow({edtJZFS->text().trimmed(), edtJZFSM->text(), amount.value});
    edtJZFS->clear();
    edtJZFSM->clear();
    edtCZJE->setText(QStringLiteral("0"));
    return true;
}

bool PaymentLines::addLine() {
    if (cardCheck_ && !cardCheck_())
        return false;
    if (!appendTypedLine(QStringLiteral("请输入结帐金额后按回车键!")))
        return false;
    btnJZFS->setFocus();
    emit lineAdded();
    return true;
}

bool PaymentLines::hasTypedLine() const {
    if (!edtJZFS->text().trimmed().isEmpty())
        return true;
    const framework::TypedNumber amount = typedAmount();
    return amount.isRefused() || (amount.isNumber() && amount.value != 0);
}

bool PaymentLines::takeTypedLine() {
    // A line typed but not added is part of what the operator means to post, whether or not
    // lines stand in the grid already: it is taken, or refused with its message.
    if (count() > 0 && !hasTypedLine())
        return true;
    return appendTypedLine(QStringLiteral("请输入充值金额后按回车键!"));
}

void PaymentLines::deleteLine() {
    const int row = grid->currentRow();
    if (grid->rowCount() == 0)
        return;
    grid->removeRow(row >= 0 ? row : grid->rowCount() - 1);
    updateFooter();
}

std::vector<PaymentLine> PaymentLines::lines() const {
    std::vector<PaymentLine> out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out.push_back({grid->item(r, 0)->text(), grid->item(r, 1)->text(),
                       grid->item(r, 2)->data(Qt::UserRole).toDouble()});
    return out;
}

int PaymentLines::count() const {
    return grid->rowCount();
}

void PaymentLines::clearLines() {
    grid->setRowCount(0);
    updateFooter();
}

void PaymentLines::appendRow(const PaymentLine& line) {
    const int r = grid->rowCount();
    grid->insertRow(r);
    grid->setItem(r, 0, new QTableWidgetItem(line.CheckoutTypeCode));
    grid->setItem(r, 1, new QTableWidgetItem(line.CheckoutTypeName));
    auto* money = new QTableWidgetItem(framework::moneyText(line.CheckoutMoney));
    money->setData(Qt::UserRole, line.CheckoutMoney);
    money->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(r, 2, money);
    grid->setCurrentCell(r, 1);
    updateFooter();
}

void PaymentLines::updateFooter() {
    lblFooter->setText(
        QStringLiteral("行数：%1    合计：%2").arg(count()).arg(framework::moneyText(sum())));
}

} // namespace vadu::members
