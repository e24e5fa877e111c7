#include "orderdesk/checkout/TSY_ItemJZDlg.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridFooter.h"
#include "framework/pickers/TFrmPub_Keyboard.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/lines/LineView.h"
#include "frontdesk/lines/TimedLineDelegate.h"
#include "members/cards/CardReadButton.h"
#include "orderdesk/checkout/CheckoutPaymentGrid.h"
#include "orderdesk/checkout/CheckoutReceipt.h"
#include "orderdesk/checkout/CommitGuard.h"
#include "orderdesk/checkout/TimedLines.h"
#include "orderdesk/checkout/rules/CommitRules.h"
#include "orderdesk/checkout/rules/LineEditRules.h"
#include "orderdesk/checkout/rules/RoundingRules.h"
#include "shell/ScreenCatalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vadu::orderdesk {

namespace {

QString money(double value) {
    return QString::number(shownMoney(value), 'f', 2);
}

// The line grid: time-charged lines pale blue, the discount column on the info colour.
class LineGridDelegate : public frontdesk::TimedLineDelegate {
public:
    using TimedLineDelegate::TimedLineDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        TimedLineDelegate::initStyleOption(option, index);
        if (index.model()->headerData(index.column(), Qt::Horizontal).toString() ==
            QStringLiteral("折扣率"))
            option->backgroundBrush = QBrush(QApplication::palette().color(QPalette::ToolTipBase));
    }
};

QLineEdit* readOnlyEdit(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// An adjustment editor. It takes any text: the Enter check and the recalculation read it
// by the one parse of typed numbers and refuse what is not a number with a message (a
// validator would drop keys silently, "1e5" becoming 15, and swallow Enter in an empty editor).
QLineEdit* numberEdit(const QString& name, const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString memberCard(const std::optional<CheckoutMember>& member) {
    return member ? member->cardCode().trimmed() : QString();
}

// Enter in a line edit.
void onEnter(QLineEdit* edit, std::function<void()> handler) {
    QObject::connect(edit, &QLineEdit::returnPressed, edit, std::move(handler));
}

} // namespace

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}

TSY_ItemJZDlg::TSY_ItemJZDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_ItemJZDlg"));
    setWindowTitle(QStringLiteral("项目结账 - %s"));
    btnOK->setText(QStringLiteral("结账(F5)"));
    btnCancel->setText(QStringLiteral("退出"));
    askKeypad = [this](const QString& prompt) {
        framework::TFrmPub_Keyboard keypad(this);
        keypad.Prompt = prompt;
        keypad.exec();
        return keypad.InputText;
    };

    auto* outer = new QVBoxLayout(RzPanel1);

    // Lines, with the line actions on the right and the timing fields below.
    auto* top = new QHBoxLayout;
    auto* linesBox = new QVBoxLayout;
    qryOrderDetail = new framework::DataSet(this, QStringLiteral("qryOrderDetail"));
    qryOrderDetail->setReadOnly(true);
    // The grid sits alone in its panel, so that its footer goes right under it.
    auto* gridPanel = new QWidget(RzPanel1);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    DataGridDBTableView4 = new framework::DataGrid(qryOrderDetail, gridPanel);
    DataGridDBTableView4->setObjectName(QStringLiteral("DataGridDBTableView4"));
    DataGridDBTableView4->setItemDelegate(new LineGridDelegate(qryOrderDetail, this));
    gridLayout->addWidget(DataGridDBTableView4, 1);
    linesBox->addWidget(gridPanel, 1);
    auto* timing = new QHBoxLayout;
    lbl18 = new QLabel(QStringLiteral("计时项目->计时时间"), RzPanel1);
    edtBegTime = readOnlyEdit(QStringLiteral("edtBegTime"), RzPanel1);
    lbl19 = new QLabel(QStringLiteral("—"), RzPanel1);
    edtEndTime = readOnlyEdit(QStringLiteral("edtEndTime"), RzPanel1);
    lbl20 = new QLabel(QStringLiteral("时长(分)"), RzPanel1);
    edtMinsTotal = readOnlyEdit(QStringLiteral("edtMinsTotal"), RzPanel1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbl18, edtBegTime, lbl19, edtEndTime, lbl20, edtMinsTotal})
        timing->addWidget(w);
    timing->addStretch(1);
    linesBox->addLayout(timing);
    footer_ = new framework::GridFooter(DataGridDBTableView4);
    top->addLayout(linesBox, 1);
    auto* lineActions = new QVBoxLayout;
    btnXGDJ = new QPushButton(QStringLiteral("修改单价"), RzPanel1);
    btnXGDJ->setObjectName(QStringLiteral("btnXGDJ"));
    btnXMZK = new QPushButton(QStringLiteral("项目打折"), RzPanel1);
    btnXMZK->setObjectName(QStringLiteral("btnXMZK"));
    lineActions->addWidget(btnXGDJ);
    lineActions->addWidget(btnXMZK);
    lineActions->addStretch(1);
    top->addLayout(lineActions);
    outer->addLayout(top, 3);

    auto* bottom = new QHBoxLayout;

    // 会员信息
    auto* memberBox = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    auto* mg = new QGridLayout(memberBox);
    edtCardCode = new QLineEdit(memberBox);
    edtCardCode->setObjectName(QStringLiteral("edtCardCode"));
    btnReadCard = new QPushButton(QStringLiteral("读卡"), memberBox);
    btnReadCard->setObjectName(QStringLiteral("btnReadCard"));
    edtMemberName = readOnlyEdit(QStringLiteral("edtMemberName"), memberBox);
    edtCardYuE = readOnlyEdit(QStringLiteral("edtCardYuE"), memberBox);
    edtCardType = readOnlyEdit(QStringLiteral("edtCardType"), memberBox);
    edtCardZk = readOnlyEdit(QStringLiteral("edtCardZk"), memberBox);
    imgMember = new QLabel(memberBox);
    imgMember->setObjectName(QStringLiteral("imgMember"));
    imgMember->setFixedSize(96, 120);
    imgMember->setFrameShape(QFrame::StyledPanel);
    imgMember->setAlignment(Qt::AlignCenter);
    imgMember->setScaledContents(false);
    int row = 0;
    mg->addWidget(new QLabel(QStringLiteral("会员卡号"), memberBox), row, 0);
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(edtCardCode, 1);
    cardRow->addWidget(btnReadCard);
    mg->addLayout(cardRow, row++, 1);
    for (const auto& [caption, edit] :
         {std::pair{"会员姓名", edtMemberName}, std::pair{"卡余额", edtCardYuE},
          std::pair{"卡类型", edtCardType}, std::pair{"卡折扣", edtCardZk}}) {
        mg->addWidget(new QLabel(QString::fromUtf8(caption), memberBox), row, 0);
        mg->addWidget(edit, row++, 1);
    }
    mg->addWidget(imgMember, 0, 2, row, 1, Qt::AlignTop);
    bottom->addWidget(memberBox, 3);

    // 结账费用
    auto* amountsBox = new QGroupBox(QStringLiteral("结账费用"), RzPanel1);
    auto* ag = new QGridLayout(amountsBox);
    auto amountLabel = [&](const char* name) {
        auto* l = new ClickLabel(QStringLiteral("0.00"), amountsBox);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(70);
        return l;
    };
    lblItemMoney = amountLabel("lblItemMoney");
    lblItemisGiveMoney = amountLabel("lblItemisGiveMoney");
    lblItemGiveMoney = amountLabel("lblItemGiveMoney");
    lblItemZkMoney = amountLabel("lblItemZkMoney");
    lblZkMoney = amountLabel("lblZkMoney");
    lblItemHWFMoney = amountLabel("lblItemHWFMoney");
    lblItemPriceRuleMoney = amountLabel("lblItemPriceRuleMoney");
    lblHWF = amountLabel("lblHWF");
    lblTotalMoney = amountLabel("lblTotalMoney");
    lblTotalMoneyTotalDiscountMoney = amountLabel("lblTotalMoneyTotalDiscountMoney");
    lblMLMoney = amountLabel("lblMLMoney");
    lblYSMoney = amountLabel("lblYSMoney");
    lblYSYJ = amountLabel("lblYSYJ");
    lblYSJE = amountLabel("lblYSJE");
    lblZKJE = amountLabel("lblZKJE");
    lblSSJE = amountLabel("lblSSJE");
    lblZL = amountLabel("lblZL");
    for (ClickLabel* l : {lblYSJE, lblSSJE, lblZL}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        l->setFont(f);
    }
    lblYSJE->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto caption = [&](const QString& text, const char* name = nullptr) {
        auto* l = new QLabel(text, amountsBox);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lbl24 = caption(QStringLiteral("项目小计"), "lbl24");
    lbl24->setToolTip(QStringLiteral("项目小计 = 项目金额 - 赠送金额 - 优惠金额 +服务费"));
    lbl30 = caption(QStringLiteral("应收合计"), "lbl30");
    lbl30->setToolTip(QStringLiteral("应收合计 = 项目小计 - 小计折扣 -抹零金额"));
    lbl12 = caption(QStringLiteral("优惠合计"), "lbl12");
    lbl12->setToolTip(
        QStringLiteral("优惠合计  = 项目赠送金额 +项目优惠金额 + 总额折扣 +抹零金额"));
    lbl8 = caption(QStringLiteral("找零"), "lbl8");
    lbl8->setToolTip(QStringLiteral("找零 = 押金 + 实收  - 应收"));

    // Left column: the line totals; right column: the adjustments and the results.
    int r = 0;
    auto put = [&](int col, QWidget* name, QWidget* value) {
        ag->addWidget(name, r, col);
        ag->addWidget(value, r, col + 1);
    };
    put(0, caption(QStringLiteral("项目金额")), lblItemMoney);
    put(2, caption(QStringLiteral("服务费项目")), lblItemHWFMoney);
    ++r;
    put(0, caption(QStringLiteral("赠送金额")), lblItemGiveMoney);
    put(2, caption(QStringLiteral("计时项目金额")), lblItemPriceRuleMoney);
    ++r;
    put(0, caption(QStringLiteral("可赠送项目金额")), lblItemisGiveMoney);
    put(2, caption(QStringLiteral("可优惠项目金额")), lblItemZkMoney);
    ++r;
    put(0, caption(QStringLiteral("优惠金额")), lblZkMoney);
    ++r;

    GHWF = new QWidget(amountsBox);
    GHWF->setObjectName(QStringLiteral("GHWF"));
    auto* hwf = new QHBoxLayout(GHWF);
    hwf->setContentsMargins(0, 0, 0, 0);
    edtServerRate = numberEdit(QStringLiteral("edtServerRate"), QStringLiteral("0.0"), GHWF);
    edtServerMoney = numberEdit(QStringLiteral("edtServerMoney"), QStringLiteral("0"), GHWF);
    hwf->addWidget(new QLabel(QStringLiteral("服务费："), GHWF));
    hwf->addWidget(new QLabel(QStringLiteral("服务费率"), GHWF));
    hwf->addWidget(edtServerRate);
    hwf->addWidget(new QLabel(QStringLiteral("+服务费"), GHWF));
    hwf->addWidget(edtServerMoney);
    hwf->addWidget(new QLabel(QStringLiteral("="), GHWF));
    hwf->addWidget(lblHWF);
    ag->addWidget(GHWF, r++, 0, 1, 4);

    put(0, lbl24, lblTotalMoney);
    ++r;
    auto* agio = new QHBoxLayout;
    edtTotalMoneyAgioRate =
        numberEdit(QStringLiteral("edtTotalMoneyAgioRate"), QStringLiteral("1"), amountsBox);
    edtTotalMoneyAgioMoney =
        numberEdit(QStringLiteral("edtTotalMoneyAgioMoney"), QStringLiteral("0"), amountsBox);
    agio->addWidget(caption(QStringLiteral("折扣率")));
    agio->addWidget(edtTotalMoneyAgioRate);
    agio->addWidget(caption(QStringLiteral("+金额")));
    agio->addWidget(edtTotalMoneyAgioMoney);
    agio->addWidget(caption(QStringLiteral("小计折扣")));
    agio->addWidget(lblTotalMoneyTotalDiscountMoney);
    ag->addLayout(agio, r++, 0, 1, 4);
    edtLtMoney = new QComboBox(amountsBox);
    edtLtMoney->setObjectName(QStringLiteral("edtLtMoney"));
    edtLtMoney->addItems(roundingRuleNames());
    put(0, caption(QStringLiteral("抹零规则")), edtLtMoney);
    put(2, caption(QStringLiteral("抹零金额")), lblMLMoney);
    ++r;
    put(0, lbl30, lblYSMoney);
    put(2, caption(QStringLiteral("已收押金")), lblYSYJ);
    ++r;
    put(0, lbl12, lblZKJE);
    put(2, caption(QStringLiteral("应收金额")), lblYSJE);
    ++r;
    put(0, caption(QStringLiteral("实收金额")), lblSSJE);
    put(2, lbl8, lblZL);
    ++r;
    ag->setColumnStretch(1, 1);
    ag->setColumnStretch(3, 1);
    bottom->addWidget(amountsBox, 5);

    VE = new CheckoutPaymentGrid(RzPanel1);
    bottom->addWidget(VE, 3);
    outer->addLayout(bottom, 2);

    // The other buttons, left of 结账(F5) and 退出.
    auto* buttonRow = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout());
    btnBingDan = new QPushButton(QStringLiteral("并单(F3)"), this);
    btnBingDan->setObjectName(QStringLiteral("btnBingDan"));
    btnChaiDan = new QPushButton(QStringLiteral("拆单(F4)"), this);
    btnChaiDan->setObjectName(QStringLiteral("btnChaiDan"));
    btnZDSJ = new QPushButton(QStringLiteral("账单设计"), this);
    btnZDSJ->setObjectName(QStringLiteral("btnZDSJ"));
    btnTQX = new QPushButton(QStringLiteral("弹钱箱(F2)"), this);
    btnTQX->setObjectName(QStringLiteral("btnTQX"));
    int at = 0;
    for (QPushButton* b : {btnBingDan, btnChaiDan, btnZDSJ, btnTQX}) {
        b->setAutoDefault(false);
        if (buttonRow)
            buttonRow->insertWidget(at++, b);
    }

    // Behaviour.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnReadCard, &QPushButton::clicked, this, [this] { btnReadCardClick(); });
    onEnter(edtCardCode, [this] { edtCardCodeKeyDown(); });
    connect(btnXGDJ, &QPushButton::clicked, this, [this] { btnXGDJClick(); });
    connect(btnXMZK, &QPushButton::clicked, this, [this] { btnXMZKClick(); });
    connect(btnBingDan, &QPushButton::clicked, this, [this] { btnBingDanClick(); });
    connect(btnChaiDan, &QPushButton::clicked, this, [this] { btnChaiDanClick(); });
    connect(btnZDSJ, &QPushButton::clicked, this, [this] { btnZDSJClick(); });
    connect(btnTQX, &QPushButton::clicked, this, [this] { btnTQXClick(); });
    connect(qryOrderDetail, &framework::DataSet::currentChanged, this,
            [this] { qryOrderDetailAfterScroll(); });
    connect(VE, &CheckoutPaymentGrid::amountsTyped, this, [this] {
        FillSuppressed = true;
        RecalcCheckout();
        FillSuppressed = false;
    });
    // Enter in an adjustment editor: checked, then the amounts follow.
    for (const CheckoutEditor editor :
         {CheckoutEditor::HWFRate, CheckoutEditor::HWFMoney, CheckoutEditor::DiscountRate,
          CheckoutEditor::DiscountMoney})
        onEnter(editorOf(editor), [this, editor] { adjustmentEntered(editor); });
    connect(edtLtMoney, &QComboBox::activated, this, [this] { RecalcCheckout(); });
    // The sub-totals open the lines behind them, 已收押金 the deposits.
    const std::pair<ClickLabel*, const char*> drillDowns[] = {
        {lblItemGiveMoney, "ItemGiveMoney"}, {lblItemisGiveMoney, "ItemCanGiveMoney"},
        {lblItemZkMoney, "ItemZkMoney"},     {lblZkMoney, "ZkMoney"},
        {lblItemHWFMoney, "HWFMoney"},       {lblItemPriceRuleMoney, "ItemPriceRuleMoney"}};
    for (const auto& [label, mode] : drillDowns)
        connect(label, &ClickLabel::clicked, this, [this, label = label, mode = mode] {
            openDrillDown(label, QStringLiteral("TSY_ItemDetailDlg"), QString::fromLatin1(mode));
        });
    connect(lblYSYJ, &ClickLabel::clicked, this,
            [this] { openDrillDown(lblYSYJ, QStringLiteral("TSY_YaJinDetailDlg"), QString()); });

    // Drill-downs and merge/split are dialogs of the order desk list; without them the
    // buttons stay disabled.
    const auto& catalogue = shell::ScreenCatalogue::instance();
    btnBingDan->setEnabled(bool(catalogue.billDialogFactory(QStringLiteral("TSY_BingDanDlg"))));
    resize(1100, 720);
}

TSY_ItemJZDlg::~TSY_ItemJZDlg() = default;

CheckoutScope TSY_ItemJZDlg::scope() const {
    CheckoutScope s;
    s.CheckVouCode = CheckVouCode;
    s.CheckMergevouCode = CheckMergevouCode;
    return s;
}

void TSY_ItemJZDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    GetBusinessDateOrEndProgram();
    const auto& catalogue = shell::ScreenCatalogue::instance();
    btnChaiDan->setEnabled(!CheckMergevouCode.isEmpty() &&
                           bool(catalogue.billDialogFactory(QStringLiteral("TSY_ChaiDanDlg"))));
    edtLtMoney->setCurrentIndex(roundingRuleIndex(GetIniSetValue(QStringLiteral("100160"))));
    CardMedium = GetIniSetValue(QStringLiteral("200100"));
    members::CardReadButton(CardMedium).setUp(btnReadCard);
    try {
        // The opener normally holds the lock; a dialog opened without it takes it.
        if (!frontdesk::isBillLocked(CheckVouCode))
            frontdesk::lockBill(CheckVouCode);
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    devices_ = currentCheckoutDevices();
    OpenCustomerDisplay(devices_);
    std::vector<CheckoutPaymentGrid::PaymentType> types;
    try {
        db::Sql q(QStringLiteral("SELECT CheckoutTypeCode, CheckoutTypeName FROM "
                                 "Sys_CheckoutType WHERE isStop = 'n' ORDER BY OrderID"));
        q.exec();
        while (q.next())
            types.push_back({q.value(0).toString(), q.value(1).toString()});
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    VE->setPaymentTypes(types);
    FillSuppressed = false;
    LoadCheckoutBills();
    PrepareCheckOrder();
    SumOrderLines();
    RecalcCheckout();
    ReloadCheckoutLines();
    isCommitting = QStringLiteral("n");
    VE->focusAmounts();
}

void TSY_ItemJZDlg::LoadCheckoutBills() {
    try {
        const CheckoutBills bills = orderdesk::LoadCheckoutBills(scope());
        deposits_ = bills.depositTotal;
        lblYSYJ->setText(money(deposits_));
        if (!bills.captionText.isEmpty())
            setWindowTitle(QStringLiteral("项目结账 - ") + bills.captionText);
        if (bills.memberKnown)
            MemberCardCode = bills.MemberCardCode;
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    if (!MemberCardCode.isEmpty())
        LoadCheckoutMember(MemberCardCode);
}

void TSY_ItemJZDlg::clearMember() {
    MemberCardCode.clear();
    for (QLineEdit* e : {edtMemberName, edtCardYuE, edtCardType, edtCardZk})
        e->clear();
    imgMember->clear();
}

void TSY_ItemJZDlg::showMember(const CheckoutMember& member,
                               const std::optional<QByteArray>& photo) {
    MemberCardCode = member.cardCode().trimmed();
    edtCardCode->setText(MemberCardCode);
    edtMemberName->setText(member.text(QStringLiteral("MemberName")));
    edtCardYuE->setText(QString::number(member.number(QStringLiteral("CardYuE")), 'f', 2));
    edtCardType->setText(member.text(QStringLiteral("CardTypeName")));
    edtCardZk->setText(QString::number(member.number(QStringLiteral("DiscountRate")), 'g', 6));
    if (photo) {
        QPixmap picture;
        if (photo->isEmpty())
            imgMember->clear();
        else if (picture.loadFromData(*photo))
            imgMember->setPixmap(
                picture.scaled(imgMember->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void TSY_ItemJZDlg::LoadCheckoutMember(const QString& text) {
    MemberLookup lookup;
    try {
        lookup = orderdesk::LoadCheckoutMember(scope(), text, edtCardCode->text().trimmed());
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    if (!lookup.found()) {
        member_.reset();
        if (lookup.clearPanel)
            clearMember();
        if (!lookup.refusal.isEmpty())
            ShowInfoMsg(lookup.refusal);
        edtCardCode->setFocus();
        edtCardCode->selectAll();
        return;
    }
    member_ = lookup.member;
    showMember(*lookup.member, lookup.photo);
    // The card's discounts are on the lines now.
    ReloadCheckoutLines();
    SumOrderLines();
    RecalcCheckout();
    VE->focusAmounts();
}

void TSY_ItemJZDlg::showLineTotals() {
    lblItemMoney->setText(money(lineTotals_.ItemMoney));
    lblItemPriceRuleMoney->setText(money(lineTotals_.PriceRuleMoney));
    lblItemGiveMoney->setText(money(lineTotals_.GiveMoney));
    lblItemisGiveMoney->setText(money(lineTotals_.CanGiveMoney));
    lblZkMoney->setText(money(lineTotals_.DiscountMoney));
    lblItemZkMoney->setText(money(lineTotals_.DiscountableMoney));
    lblItemHWFMoney->setText(money(lineTotals_.HWFBase));
    GHWF->setVisible(shownMoney(lineTotals_.HWFBase) != 0.0);
}

void TSY_ItemJZDlg::SumOrderLines() {
    try {
        pro_CalPriceRuleItemMoney(scope(), Clock::now());
        lineTotals_ = orderdesk::SumOrderLines(LoadCheckoutLines(scope()));
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    showLineTotals();
}

AdjustmentsRead TSY_ItemJZDlg::adjustments() {
    // Empty editors take their neutral values.
    const std::pair<QLineEdit*, const char*> neutral[] = {{edtServerRate, "0"},
                                                          {edtServerMoney, "0"},
                                                          {edtTotalMoneyAgioRate, "1"},
                                                          {edtTotalMoneyAgioMoney, "0"}};
    for (const auto& [edit, value] : neutral)
        if (edit->text().trimmed().isEmpty())
            edit->setText(QString::fromLatin1(value));
    if (edtLtMoney->currentIndex() < 0)
        edtLtMoney->setCurrentIndex(0);
    return readAdjustments({.HWFRate = edtServerRate->text(),
                            .HWFMoney = edtServerMoney->text(),
                            .DiscountRate = edtTotalMoneyAgioRate->text(),
                            .DiscountMoney = edtTotalMoneyAgioMoney->text()},
                           roundingRuleIndex(edtLtMoney->currentIndex()));
}

QLineEdit* TSY_ItemJZDlg::editorOf(CheckoutEditor editor) const {
    switch (editor) {
    case CheckoutEditor::HWFRate:
        return edtServerRate;
    case CheckoutEditor::HWFMoney:
        return edtServerMoney;
    case CheckoutEditor::DiscountRate:
        return edtTotalMoneyAgioRate;
    case CheckoutEditor::DiscountMoney:
        return edtTotalMoneyAgioMoney;
    case CheckoutEditor::None:
        break;
    }
    return nullptr;
}

void TSY_ItemJZDlg::focusEditor(CheckoutEditor editor) {
    if (QLineEdit* e = editorOf(editor))
        e->setFocus();
}

void TSY_ItemJZDlg::adjustmentEntered(CheckoutEditor editor) {
    QLineEdit* e = editorOf(editor);
    if (const QString refusal = adjustmentEntryRefusal(editor, e->text()); !refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        e->setFocus();
        return;
    }
    if (RecalcCheckout())
        VE->focusAmounts();
}

bool TSY_ItemJZDlg::RecalcCheckout() {
    const AdjustmentsRead read = adjustments();
    if (!read.ok()) {
        ShowInfoMsg(read.refusal);
        focusEditor(read.focus);
        return false;
    }
    const CheckoutAdjustments& adj = read.adjustments;
    RecalcResult result = orderdesk::RecalcCheckout(lineTotals_, adj, deposits_, VE->amounts());
    if (!result.ok()) {
        ShowInfoMsg(result.refusal);
        focusEditor(result.focus);
        return false;
    }
    const CheckoutAmounts& a = result.amounts;
    lblHWF->setText(money(a.HWFTotal));
    lblTotalMoney->setText(money(a.TotalMoney));
    lblTotalMoneyTotalDiscountMoney->setText(money(a.SubtotalDiscount));
    lblMLMoney->setText(money(a.LtGiveMoney));
    lblYSMoney->setText(money(a.rounded));
    lblYSJE->setText(money(a.RealMoney));
    lblZKJE->setText(money(a.DiscountTotal));
    // The default payment: the whole due amount in the first row, unless the cashier typed.
    if (LocalConfigText("isDefaultCheckMoney") == QLatin1String("y") && !FillSuppressed) {
        VE->fillDefault(lblYSJE->text());
        result = orderdesk::RecalcCheckout(lineTotals_, adj, deposits_, VE->amounts());
    }
    amounts_ = result.amounts;
    lblSSJE->setText(money(amounts_.SSMoney));
    lblZL->setText(money(amounts_.ZLMoney));
    ShowDueOnCustomerDisplay(devices_, lblYSJE->text());
    return true;
}

void TSY_ItemJZDlg::ReloadCheckoutLines() {
    const QString current =
        qryOrderDetail->hasCurrent() ? qryOrderDetail->text(QStringLiteral("kvouCode")) : QString();
    {
        const QSignalBlocker blocker(qryOrderDetail);
        try {
            frontdesk::OpenLineView(*qryOrderDetail, CheckVouCode, CheckMergevouCode);
            qryOrderDetail->fetchAll();
            linesShown_ = receiptLineData(scope());
        } catch (const db::DbError& e) {
            ShowErrorMsg(e.message());
        }
    }
    if (qryOrderDetail->isActive())
        DataGridDBTableView4->dataModel()->showFields(
            {"isGive", "ItemName", "UnitName", "Itemprice", "price", "number", "Discount",
             "MoneyTotal", "DiscountMemo", "ChangDiName", "SaleName", "CreateDateTime", "Memo"},
            {"赠送", "项目名称", "单位", "原单价", "现单价", "数量", "折扣率", "金额", "优惠原因",
             "场地", "销售员", "下单时间", "备注"});
    if (auto* give = qryOrderDetail->findField(QStringLiteral("isGive")))
        give->setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    for (const char* f : {"Itemprice", "price", "MoneyTotal"})
        if (auto* field = qryOrderDetail->findField(QString::fromLatin1(f)))
            field->setNumberFormat(2);
    if (footer_) {
        footer_->clearSummaries();
        footer_->addSum(QStringLiteral("MoneyTotal"), QStringLiteral("####.##"));
        footer_->refresh();
    }
    DataGridDBTableView4->fitColumns();
    if (!current.isEmpty())
        qryOrderDetail->locate(QStringLiteral("kvouCode"), current);
    qryOrderDetailAfterScroll();
}

void TSY_ItemJZDlg::qryOrderDetailAfterScroll() {
    const bool hasLine = qryOrderDetail->isActive() && qryOrderDetail->hasCurrent();
    const bool timed =
        hasLine && qryOrderDetail->text(QStringLiteral("isPriceRule")) == QLatin1String("y");
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbl18, lbl19, lbl20, edtBegTime, edtEndTime, edtMinsTotal})
        w->setVisible(timed);
    if (timed) {
        auto time = [this](const char* field) {
            const QDateTime t = qryOrderDetail->value(QString::fromLatin1(field)).toDateTime();
            return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
        };
        edtBegTime->setText(time("BegDateTime"));
        edtEndTime->setText(time("EndDateTime"));
        edtMinsTotal->setText(qryOrderDetail->text(QStringLiteral("MinsTotal")));
    }
    const bool isGive =
        hasLine && qryOrderDetail->text(QStringLiteral("isGive")) == QLatin1String("y");
    btnXGDJ->setEnabled(hasLine && canEditLinePrice(qryOrderDetail->text(QStringLiteral(
                                                        "isEditPrice")) == QLatin1String("y"),
                                                    isGive));
    btnXMZK->setEnabled(
        hasLine && canEditLineDiscount(
                       qryOrderDetail->text(QStringLiteral("isDiscount")) == QLatin1String("y"),
                       qryOrderDetail->number(QStringLiteral("price")),
                       qryOrderDetail->number(QStringLiteral("Itemprice")), isGive));
}

void TSY_ItemJZDlg::PrepareCheckOrder(bool resetEditors) {
    committed_ = CheckoutCommitResult{};
    if (resetEditors) {
        edtServerRate->setText(QStringLiteral("0"));
        edtTotalMoneyAgioMoney->setText(QStringLiteral("0"));
        lblItemZkMoney->setText(QStringLiteral("0"));
        lblZL->setText(QStringLiteral("0"));
    }
}

void TSY_ItemJZDlg::btnOKClick() {
    if (!HasFunctionRight(QStringLiteral("isCheckOut"))) {
        ShowInfoMsg(QStringLiteral("没有此功能的操作权限"));
        return;
    }
    const QString typed = edtCardCode->text().trimmed();
    if (member_ && memberCard(member_) != typed) {
        ShowWarningMsg(QStringLiteral("会员卡号[") + memberCard(member_) +
                       QStringLiteral("]已更改为[") + edtCardCode->text() +
                       QStringLiteral("],请查证!"));
        return;
    }
    if (VE->cardRow() >= 0 && !member_) {
        ShowInfoMsg(QStringLiteral("如需使用充值卡支付,请输入会员卡号按回车"));
        edtCardCode->setFocus();
        return;
    }
    if (!CommitCheckout())
        return;
    // The checkout is written: the dialog closes even when the drawer or the receipt fails.
    try {
        OpenCashDrawer(devices_, false);
        PrintCheckReceipt(this);
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    accept();
}

bool TSY_ItemJZDlg::CommitCheckout() {
    // A request while a commit runs or after it was made does nothing and is not "done"; any
    // way out of this function other than a written checkout sets the flag back to 'n'.
    CommitGuard guard(isCommitting);
    if (!guard.entered())
        return false;
    const AdjustmentsRead read = adjustments();
    if (!read.ok()) {
        ShowInfoMsg(read.refusal);
        focusEditor(read.focus);
        return false;
    }
    const CheckoutAdjustments& adj = read.adjustments;
    const CommitCheck check = checkCommit(lineTotals_, adj, deposits_, VE->amounts());
    if (!check.ok()) {
        if (check.kind == CommitCheck::Kind::Info)
            ShowInfoMsg(check.message);
        else if (check.kind == CommitCheck::Kind::Error)
            ShowErrorMsg(check.message);
        if (check.focus != CheckoutEditor::None)
            focusEditor(check.focus);
        else if (check.focusPayments || check.kind == CommitCheck::Kind::FocusPayments)
            VE->focusAmounts();
        return false;
    }

    CheckoutCommitInput in;
    in.scope = scope();
    in.adjustments = adj;
    in.payments = VE->entries();
    in.memberCardCode = memberCard(member_);
    in.typedCardCode = edtCardCode->text().trimmed();
    in.shownDue = shownMoney(amounts_.RealMoney);
    in.shownDeposits = shownMoney(deposits_);
    in.userId = PubDM() ? PubDM()->qryLogin().value(QStringLiteral("SU_ID")).toString() : QString();
    in.checkOutLC = LocalConfigText("isCheckOutLC");
    in.chuWuGuiSetKX = LocalConfigText("isChuWuGuiSetKX");
    CheckoutCommitResult result;
    try {
        // The business date and shift of the moment; a start time that is not usable ends
        // the program once the checkout has run.
        GetBusinessDateOrEndProgram();
        in.machineName = MachineName;
        in.shiftCode = ShiftCode;
        result = orderdesk::CommitCheckout(in);
    } catch (const db::DbError& e) {
        // Nothing of the checkout stays (the transaction rolled back, or never began); the
        // cashier sees why.
        PrepareCheckOrder(false);
        ShowErrorMsg(e.message());
        return false;
    }
    if (!result.ok()) {
        PrepareCheckOrder(false);
        ShowInfoMsg(result.refusal);
        // The payment grid stays as the cashier typed it: a default fill here would offer
        // the next 结账 money that was never taken (a refused card row turned into cash).
        const QScopedValueRollback<bool> keepPayments(FillSuppressed, true);
        if (result.reload)
            reloadCheckout();
        else if (member_) {
            // The card is read again from the database before the next attempt.
            LoadCheckoutMember(memberCard(member_));
        }
        return false;
    }
    committed_ = result;
    guard.done();
    return true;
}

report::ReportDataSets TSY_ItemJZDlg::reportDataSets() const {
    report::ReportDataSets sets;
    const CheckoutScope bills = scope();
    try {
        sets.push_back(receiptHeadData(committed_.vouCode));
        sets.push_back(receiptPaymentData(committed_.vouCode));
        sets.push_back(receiptBillData(bills));
        sets.push_back(linesShown_ ? linesShown_ : receiptLineData(bills));
        sets.push_back(receiptDepositData(bills));
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    return sets;
}

void TSY_ItemJZDlg::btnReadCardClick() {
    const members::CardReadButton reader(CardMedium);
    const QString number = reader.reads() ? reader.read() : edtCardCode->text().trimmed();
    if (reader.reads() && !number.isEmpty())
        edtCardCode->setText(number);
    LoadCheckoutMember(number);
}

void TSY_ItemJZDlg::edtCardCodeKeyDown() {
    LoadCheckoutMember(edtCardCode->text().trimmed());
}

void TSY_ItemJZDlg::btnXGDJClick() {
    if (!qryOrderDetail->hasCurrent())
        return;
    if (!HasFunctionRight(QStringLiteral("isEditPrice"))) {
        ShowInfoMsg(QStringLiteral("没有此功能的操作权限!"));
        return;
    }
    const QString item = qryOrderDetail->text(QStringLiteral("ItemCode"));
    if (qryOrderDetail->text(QStringLiteral("isPriceRule")) == QLatin1String("y")) {
        ShowInfoMsg(QStringLiteral("计时项目[") + item + QStringLiteral("],不允许修改单价!"));
        return;
    }
    const framework::TypedNumber price = keypadNumber(askKeypad(QStringLiteral("请输入单价")),
                                                      framework::moneyRule(QStringLiteral("单价")));
    if (price.isRefused())
        ShowInfoMsg(price.refusal);
    if (!price.isNumber())
        return;
    const QString refusal = handPriceRefusal(price.value);
    if (!refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        return;
    }
    runLineEdit([&] {
        return EditLinePrice(qryOrderDetail->text(QStringLiteral("kvouCode")), price.value,
                             Clock::now());
    });
}

void TSY_ItemJZDlg::btnXMZKClick() {
    if (!qryOrderDetail->hasCurrent())
        return;
    // The role dialog offers the right 修改项目折扣: a discount by hand obeys it.
    if (!HasFunctionRight(QStringLiteral("isDiscount"))) {
        ShowInfoMsg(QStringLiteral("没有此功能的操作权限!"));
        return;
    }
    const framework::TypedNumber rate =
        keypadNumber(askKeypad(QStringLiteral("请输入折扣率")),
                     // Read as a number here; 0 to 1 is the hand discount's own refusal.
                     framework::NumberRule{.field = QStringLiteral("折扣率"),
                                           .decimals = 4,
                                           .minimum = -framework::kMoneyLimit,
                                           .maximum = framework::kMoneyLimit});
    if (rate.isRefused())
        ShowInfoMsg(rate.refusal);
    if (!rate.isNumber())
        return;
    const QString refusal = handDiscountRefusal(rate.value);
    if (!refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        VE->focusAmounts();
        return;
    }
    if (runLineEdit([&] {
            return EditLineDiscount(qryOrderDetail->text(QStringLiteral("kvouCode")), rate.value);
        }))
        VE->focusAmounts();
}

bool TSY_ItemJZDlg::runLineEdit(const std::function<QString()>& write) {
    try {
        if (const QString refusal = write(); !refusal.isEmpty()) {
            ShowInfoMsg(refusal);
            return false;
        }
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return false;
    }
    ReloadCheckoutLines();
    SumOrderLines();
    RecalcCheckout();
    return true;
}

std::unique_ptr<QDialog> TSY_ItemJZDlg::createBillDialog(const QString& className,
                                                         const QVariantMap& inputs) {
    const shell::BillDialogFactory factory =
        shell::ScreenCatalogue::instance().billDialogFactory(className);
    return std::unique_ptr<QDialog>(factory ? factory(this, inputs) : nullptr);
}

void TSY_ItemJZDlg::reloadCheckout() {
    LoadCheckoutBills();
    SumOrderLines();
    RecalcCheckout();
    ReloadCheckoutLines();
}

bool TSY_ItemJZDlg::runMergeDialog(const QString& className, const QVariantMap& inputs,
                                   bool split) {
    const std::unique_ptr<QDialog> dialog = createBillDialog(className, inputs);
    if (!dialog)
        return false;
    bool accepted = false;
    if (dialog->exec() == QDialog::Accepted) {
        accepted = true;
        if (split) {
            const QString bill = dialog->property("ResultVouCode").toString();
            if (!bill.isEmpty())
                CheckVouCode = bill;
        }
        CheckMergevouCode = dialog->property("ResultMergevouCode").toString();
        btnChaiDan->setEnabled(!CheckMergevouCode.isEmpty() &&
                               bool(shell::ScreenCatalogue::instance().billDialogFactory(
                                   QStringLiteral("TSY_ChaiDanDlg"))));
        reloadCheckout();
    }
    VE->focusAmounts();
    return accepted;
}

void TSY_ItemJZDlg::btnBingDanClick() {
    runMergeDialog(QStringLiteral("TSY_BingDanDlg"),
                   {{QStringLiteral("BillVouCode"), CheckVouCode},
                    {QStringLiteral("GroupMergevouCode"), CheckMergevouCode}},
                   false);
}

void TSY_ItemJZDlg::btnChaiDanClick() {
    if (CheckMergevouCode.isEmpty())
        return;
    runMergeDialog(QStringLiteral("TSY_ChaiDanDlg"),
                   {{QStringLiteral("BillVouCode"), CheckVouCode},
                    {QStringLiteral("GroupMergevouCode"), CheckMergevouCode}},
                   true);
}

void TSY_ItemJZDlg::openDrillDown(ClickLabel* label, const QString& className,
                                  const QString& mode) {
    if (label->text().toDouble() == 0.0)
        return;
    QVariantMap inputs{{QStringLiteral("BillVouCode"), CheckVouCode},
                       {QStringLiteral("GroupMergevouCode"), CheckMergevouCode}};
    if (!mode.isEmpty())
        inputs.insert(QStringLiteral("DetailMode"), mode);
    if (const std::unique_ptr<QDialog> dialog = createBillDialog(className, inputs))
        dialog->exec();
}

void TSY_ItemJZDlg::btnZDSJClick() {
    ShowCheckReceiptTemplates(this);
}

void TSY_ItemJZDlg::btnTQXClick() {
    OpenCashDrawer(devices_, true);
}

void TSY_ItemJZDlg::unlockOnce() {
    if (unlocked_ || CheckVouCode.isEmpty())
        return;
    unlocked_ = true;
    try {
        frontdesk::unlockBill(CheckVouCode);
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
}

void TSY_ItemJZDlg::btnCancelClick() {
    unlockOnce();
    reject();
}

void TSY_ItemJZDlg::done(int result) {
    // However the dialog closes, the bill is given back.
    unlockOnce();
    TBaseDialog_frm::done(result);
}

void TSY_ItemJZDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F2:
        btnTQXClick();
        return;
    case Qt::Key_F3:
        if (btnBingDan->isEnabled())
            btnBingDanClick();
        return;
    case Qt::Key_F4:
        if (btnChaiDan->isEnabled())
            btnChaiDanClick();
        return;
    case Qt::Key_F5:
        btnOKClick();
        return;
    default:
        TBaseDialog_frm::keyPressEvent(event);
    }
}

void registerCheckoutDialog() {
    shell::ScreenCatalogue::instance().registerBillDialog(
        QStringLiteral("TSY_ItemJZDlg"), [](QWidget* owner, const QVariantMap& inputs) {
            auto* dialog = new TSY_ItemJZDlg(owner);
            dialog->CheckVouCode = inputs.value(QStringLiteral("CheckVouCode")).toString();
            dialog->CheckMergevouCode =
                inputs.value(QStringLiteral("CheckMergevouCode")).toString();
            return dialog;
        });
}

} // namespace vadu::orderdesk
