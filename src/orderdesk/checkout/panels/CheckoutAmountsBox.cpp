/*
 * Builds the checkout amounts box and moves numbers between it and the checkout rules. The
 * constructor lays out a four-column grid of caption and value pairs, with the service-fee row and
 * the subtotal-discount row each spanning all four columns. Callers push results in through
 * showLineTotals, showDeposits, showAmounts and showPaid, and each of these only sets label texts
 * through shownAmountText. They read the typed adjustments back through adjustmentTexts and
 * roundingRule, and reach a single editor through editor(). adjustmentTexts writes neutral values
 * into any empty editor, so it changes what the cashier sees before it returns.
 */
#include "orderdesk/checkout/panels/CheckoutAmountsBox.h"

#include "framework/numbers/Money.h"
#include "orderdesk/checkout/panels/ClickLabel.h"
#include "orderdesk/checkout/rules/RoundingRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace vadu::orderdesk {

namespace {

// An adjustment editor. It takes any text: the Enter check and the recalculation read it
// by the one parse of typed numbers and refuse what is not a number with a message (a
// validator would drop keys silently, "1e5" becoming 15, and swallow Enter in an empty editor).
QLineEdit* numberEdit(CheckoutEditor editor, const QString& text, QWidget* parent) {
    // The object name comes from adjustmentField, which is the same text that refusals from
    // readAdjustments, adjustmentEntryRefusal and RecalcCheckout carry as their field. A refusal
    // can therefore be matched to this widget.
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(adjustmentField(editor));
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// Every label goes through this one helper, so all amounts in the box are formatted the same way
// by framework::moneyText.
QString shownAmountText(double amount) {
    return framework::moneyText(amount);
}

CheckoutAmountsBox::CheckoutAmountsBox(QWidget* parent)
    : QGroupBox(QStringLiteral("结账费用"), parent) {
    auto* ag = new QGridLayout(this);
    // Each amount label starts at "0.00", right-aligned and at least 70 px wide, so the figures in
    // a column line up before any totals arrive.
    auto amountLabel = [this](const char* name) {
        auto* l = new ClickLabel(QStringLiteral("0.00"), this);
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
    // The three figures the cashier acts on are 应收金额, 实收金额 and 找零. They get a bold font at 1.3
    // times the label's size, and 应收金额 is also drawn in red.
    for (ClickLabel* l : {lblYSJE, lblSSJE, lblZL}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        l->setFont(f);
    }
    lblYSJE->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Only the captions that carry formula tool tips are given an object name; the plain captions
    // stay unnamed.
    auto caption = [this](const QString& text, const char* name = nullptr) {
        auto* l = new QLabel(text, this);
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
    // put places a caption and a value on row r, in columns col and col + 1. It captures r by
    // reference, so each ++r that follows moves the next pairs down one row.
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

    // The service-fee controls share one widget, so showLineTotals can show or hide the whole row
    // with a single call. The rate starts at "0.0" and the fixed fee at "0".
    GHWF = new QWidget(this);
    GHWF->setObjectName(QStringLiteral("GHWF"));
    auto* hwf = new QHBoxLayout(GHWF);
    hwf->setContentsMargins(0, 0, 0, 0);
    edtServerRate = numberEdit(CheckoutEditor::HWFRate, QStringLiteral("0.0"), GHWF);
    edtServerMoney = numberEdit(CheckoutEditor::HWFMoney, QStringLiteral("0"), GHWF);
    hwf->addWidget(new QLabel(QStringLiteral("服务费："), GHWF));
    hwf->addWidget(new QLabel(QStringLiteral("服务费率"), GHWF));
    hwf->addWidget(edtServerRate);
    hwf->addWidget(new QLabel(QStringLiteral("+服务费"), GHWF));
    hwf->addWidget(edtServerMoney);
    hwf->addWidget(new QLabel(QStringLiteral("="), GHWF));
    hwf->addWidget(lblHWF);
    // The row spans all four columns, and r++ moves the following pairs below it.
    ag->addWidget(GHWF, r++, 0, 1, 4);

    put(0, lbl24, lblTotalMoney);
    ++r;
    auto* agio = new QHBoxLayout;
    // The rate starts at 1 and the amount at 0. These are the same neutral values that
    // adjustmentTexts writes into empty editors and that readAdjustments assumes for empty text.
    edtTotalMoneyAgioRate = numberEdit(CheckoutEditor::DiscountRate, QStringLiteral("1"), this);
    edtTotalMoneyAgioMoney = numberEdit(CheckoutEditor::DiscountMoney, QStringLiteral("0"), this);
    agio->addWidget(caption(QStringLiteral("折扣率")));
    agio->addWidget(edtTotalMoneyAgioRate);
    agio->addWidget(caption(QStringLiteral("+金额")));
    agio->addWidget(edtTotalMoneyAgioMoney);
    agio->addWidget(caption(QStringLiteral("小计折扣")));
    agio->addWidget(lblTotalMoneyTotalDiscountMoney);
    ag->addLayout(agio, r++, 0, 1, 4);
    edtLtMoney = new QComboBox(this);
    edtLtMoney->setObjectName(QStringLiteral("edtLtMoney"));
    // The entries are the rounding rules' names. roundingRule() maps the selected index back to a
    // rule through roundingRuleIndex.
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
    // Only the two value columns stretch; the caption columns keep their natural width.
    ag->setColumnStretch(1, 1);
    ag->setColumnStretch(3, 1);
}

// The service-fee row is shown only when HWFBase, taken to cents, is not zero. For example, a base
// of 0.004 becomes 0.00 and hides the row.
void CheckoutAmountsBox::showLineTotals(const LineTotals& totals) {
    lblItemMoney->setText(shownAmountText(totals.ItemMoney));
    lblItemPriceRuleMoney->setText(shownAmountText(totals.PriceRuleMoney));
    lblItemGiveMoney->setText(shownAmountText(totals.GiveMoney));
    lblItemisGiveMoney->setText(shownAmountText(totals.CanGiveMoney));
    lblZkMoney->setText(shownAmountText(totals.DiscountMoney));
    lblItemZkMoney->setText(shownAmountText(totals.DiscountableMoney));
    lblItemHWFMoney->setText(shownAmountText(totals.HWFBase));
    GHWF->setVisible(shownMoney(totals.HWFBase) != 0.0);
}

void CheckoutAmountsBox::showDeposits(double deposits) {
    lblYSYJ->setText(shownAmountText(deposits));
}

// Sets the derived amounts: 项目小计 from TotalMoney, 应收合计 from rounded, 应收金额 from RealMoney (after
// deposits) and 优惠合计 from DiscountTotal. Deposits and payments are shown by their own methods.
void CheckoutAmountsBox::showAmounts(const CheckoutAmounts& a) {
    lblHWF->setText(shownAmountText(a.HWFTotal));
    lblTotalMoney->setText(shownAmountText(a.TotalMoney));
    lblTotalMoneyTotalDiscountMoney->setText(shownAmountText(a.SubtotalDiscount));
    lblMLMoney->setText(shownAmountText(a.LtGiveMoney));
    lblYSMoney->setText(shownAmountText(a.rounded));
    lblYSJE->setText(shownAmountText(a.RealMoney));
    lblZKJE->setText(shownAmountText(a.DiscountTotal));
}

// Sets only 实收金额 and 找零, so a change in payments can be shown without touching the other labels.
void CheckoutAmountsBox::showPaid(const CheckoutAmounts& a) {
    lblSSJE->setText(shownAmountText(a.SSMoney));
    lblZL->setText(shownAmountText(a.ZLMoney));
}

// Only the service fee rate and the amount discount are reset. The fixed service fee, the discount
// rate and the rounding choice keep their values. The 可优惠项目金额 and 找零 labels are also set to zero.
void CheckoutAmountsBox::resetAdjustments() {
    edtServerRate->setText(QStringLiteral("0"));
    edtTotalMoneyAgioMoney->setText(QStringLiteral("0"));
    lblItemZkMoney->setText(shownAmountText(0));
    lblZL->setText(shownAmountText(0));
}

// An editor that is empty or holds only spaces gets its neutral value written back, so the
// returned texts match the screen. Any other text is returned untrimmed, exactly as typed. A combo
// with no selection (index −1) is moved to its first rule.
AdjustmentTexts CheckoutAmountsBox::adjustmentTexts() {
    const std::pair<QLineEdit*, const char*> neutral[] = {{edtServerRate, "0"},
                                                          {edtServerMoney, "0"},
                                                          {edtTotalMoneyAgioRate, "1"},
                                                          {edtTotalMoneyAgioMoney, "0"}};
    for (const auto& [edit, value] : neutral)
        if (edit->text().trimmed().isEmpty())
            edit->setText(QString::fromLatin1(value));
    if (edtLtMoney->currentIndex() < 0)
        edtLtMoney->setCurrentIndex(0);
    return {.HWFRate = edtServerRate->text(),
            .HWFMoney = edtServerMoney->text(),
            .DiscountRate = edtTotalMoneyAgioRate->text(),
            .DiscountMoney = edtTotalMoneyAgioMoney->text()};
}

// Maps the combo's current index to the rule that applyRoundingRule expects, through
// roundingRuleIndex.
int CheckoutAmountsBox::roundingRule() const {
    return roundingRuleIndex(edtLtMoney->currentIndex());
}

// Returns nullptr for CheckoutEditor::None, so callers must check the result before using it.
QLineEdit* CheckoutAmountsBox::editor(CheckoutEditor editor) const {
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

} // namespace vadu::orderdesk
