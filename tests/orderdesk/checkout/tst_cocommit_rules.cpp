/*
 * Checks the pure checkout rules with fixed numbers and no database: rounding, summing order lines
 * into totals, recalculating amounts from those totals and the adjustment editors, the checks
 * before commit, splitting payments into rows, card cover, commission, line edits, and parsing
 * typed texts. Each slot ending in _data builds a table of rows, and its partner slot reads one
 * row at a time with QFETCH. It then calls one rule function and compares every output the row
 * names. The small helpers below build the minimal LineTotals and CheckoutLine inputs the rule
 * functions take.
 */
#include "PaymentEntries.h"
#include "members/ledger/CardMovement.h"
#include "orderdesk/checkout/rules/CheckoutInputChecks.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"
#include "orderdesk/checkout/rules/CommitRules.h"
#include "orderdesk/checkout/rules/LineEditRules.h"
#include "orderdesk/checkout/rules/RoundingRules.h"
#include "support/Refusals.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu::orderdesk;

using Payments = std::vector<double>;
using Entries = std::vector<PaymentEntry>;
// Registering these types lets QTest::addColumn and QFETCH carry payment lists and editor values
// as table columns.
Q_DECLARE_METATYPE(Payments)
Q_DECLARE_METATYPE(CheckoutEditor)

namespace {

using vadu::test::refusalText;

// Gives an empty string when the check holds no refusal, so a passing check can be compared
// against the field expected for CheckoutEditor::None.
QString refusalField(const vadu::framework::Check& check) {
    return check ? check->field : QString();
}

// Line totals of a bill whose only line is a plain item of `amount`.
LineTotals plainTotals(double amount) {
    // Only ItemMoney is set; every other total keeps its default, and recalc also sets HWFBase to
    // the same amount.
    LineTotals t;
    t.ItemMoney = amount;
    return t;
}

// Sets quantity, list price, selling price, discount rate and line total; every flag keeps its
// default, and each test turns on only the flags its case needs.
CheckoutLine line(double number, double itemPrice, double price, double discount,
                  double moneyTotal) {
    CheckoutLine l;
    l.number = number;
    l.Itemprice = itemPrice;
    l.price = price;
    l.Discount = discount;
    l.MoneyTotal = moneyTotal;
    return l;
}

} // namespace

// Each data-driven slot runs once per row of its _data partner, and the row name appears in any
// failure.
class TstCocommitRules : public QObject {
    Q_OBJECT

private slots:
    // The rows spell out each rule by example: 1 cuts to tens, 2 cuts to tens only below five in
    // the ones place, 3 cuts to whole yuan, 4 rounds half up to yuan, 5 rounds up to yuan, 6
    // rounds half up to the tenth, and 7 rounds up to the tenth from a whole cent above. An index
    // outside 0..7 behaves like 0.
    void rounding_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0 keeps") << 123.45 << 0 << 123.45;
        QTest::newRow("1 tens") << 129.99 << 1 << 120.0;
        // 400 - 400 * 0.55 is not exactly 180 in double arithmetic, yet the row expects 180 rather
        // than 170 from cutting down to tens.
        QTest::newRow("1 float noise of 400 x 0.55") << 400 - 400 * 0.55 << 1 << 180.0;
        QTest::newRow("2 below five cut") << 123.50 << 2 << 120.0;
        QTest::newRow("2 five and above kept") << 127.50 << 2 << 127.50;
        QTest::newRow("3 yuan") << 125.99 << 3 << 125.0;
        QTest::newRow("3 float noise") << 400 - 400 * 0.55 << 3 << 180.0;
        QTest::newRow("4 half up") << 125.50 << 4 << 126.0;
        QTest::newRow("4 below half") << 125.49 << 4 << 125.0;
        QTest::newRow("4 whole") << 125.0 << 4 << 125.0;
        QTest::newRow("5 up") << 12.30 << 5 << 13.0;
        QTest::newRow("5 whole stays") << 100 - 100 * 0.45 << 5 << 55.0;
        QTest::newRow("5 noise of 330 x 0.3") << 330 * 0.3 << 5 << 99.0;
        QTest::newRow("6 up") << 12.35 << 6 << 12.40;
        QTest::newRow("6 down") << 12.34 << 6 << 12.30;
        QTest::newRow("6 exact tenth") << 12.30 << 6 << 12.30;
        QTest::newRow("7 a cent above") << 12.31 << 7 << 12.40;
        QTest::newRow("7 exact tenth") << 12.30 << 7 << 12.30;
        // 12.305 is less than a cent above 12.30, so rule 7 leaves it unrounded.
        QTest::newRow("7 below a cent") << 12.305 << 7 << 12.305;
        QTest::newRow("out of range is 0") << 12.34 << 9 << 12.34;
        QTest::newRow("negative index is 0") << 12.34 << -1 << 12.34;
    }
    void rounding() {
        QFETCH(double, a);
        QFETCH(int, rule);
        QFETCH(double, rounded);
        // Rounding the result to six decimals first keeps binary residue, as in 12.40, from
        // failing an exact compare.
        QCOMPARE(std::round(applyRoundingRule(a, rule) * 1e6) / 1e6, rounded);
    }

    // The text is trimmed before parsing; empty text, a non-number and "8" all give index 0.
    void ruleIndex_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("number") << "4" << 4;
        QTest::newRow("spaces") << " 7 " << 7;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "x" << 0;
        QTest::newRow("out of range") << "8" << 0;
    }
    void ruleIndex() {
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(roundingRuleIndex(text), index);
        // Eight names means valid indices run 0..7, which is why "8" above falls back to 0.
        QCOMPARE(roundingRuleNames().size(), 8);
    }

    // Every total of the summing over one table of lines of different kinds.
    void sumOrderLines() {
        std::vector<CheckoutLine> lines;
        CheckoutLine plain = line(2, 10, 8, 0.5, 4); // neither discountable nor editable
        plain.CbPrice = 3;
        plain.isHWF = true;
        plain.isJiFen = true;
        lines.push_back(plain);
        CheckoutLine disc = line(1, 50, 50, 0.8, 40); // card discount
        disc.isDiscount = true;
        disc.isCanGive = true;
        disc.isJiFen = true;
        lines.push_back(disc);
        CheckoutLine gift = line(3, 5, 5, 1, 15);
        gift.isGive = true;
        gift.isCanGive = true;
        gift.isDiscount = true;
        gift.isHWF = true;
        gift.CbPrice = 1;
        lines.push_back(gift);
        CheckoutLine special = line(1, 30, 20, 1, 20); // special price in force
        special.isSpecialPrice = true;
        lines.push_back(special);
        CheckoutLine timed = line(1, 95, 95, 1, 95);
        timed.isPriceRule = true;
        timed.isEditPrice = true;
        lines.push_back(timed);

        // Worked numbers: ItemMoney is quantity times list price, 20 + 50 + 15 + 30 + 95.
        // DiscountMoney is 10 from the card-discounted line plus 10 from the special price.
        // HWFBase is only the plain line's 20, because the gift's fee flag does not count. Cost is
        // 2 × 3 + 3 × 1.
        const LineTotals t = SumOrderLines(lines);
        QCOMPARE(t.ItemMoney, 20.0 + 50 + 15 + 30 + 95);
        QCOMPARE(t.CanGiveMoney, 50.0 + 15);
        QCOMPARE(t.GiveMoney, 15.0);
        QCOMPARE(t.DiscountableMoney, 50.0 + 30 + 95);
        QCOMPARE(t.DiscountMoney, 10.0 + 10);
        QCOMPARE(t.HWFBase, 20.0);
        // The plain line adds 8, that is 2 × 8 × 0.5, and not its MoneyTotal of 4; the discounted
        // line adds 40.
        QCOMPARE(t.PointsBase, 8.0 + 40);
        QCOMPARE(t.PriceRuleMoney, 95.0);
        QCOMPARE(t.Cost, 6.0 + 3);
    }

    void onlyGiftLines() {
        CheckoutLine gift = line(2, 10, 10, 1, 20);
        gift.isGive = true;
        gift.isHWF = true;
        const LineTotals t = SumOrderLines({gift});
        CheckoutAdjustments adj;
        adj.HWFMoney = 5;
        // A gift line with the fee flag adds nothing to HWFBase, so only the fixed fee of 5
        // reaches TotalMoney.
        const RecalcResult r = RecalcCheckout(t, adj, 0, {});
        QVERIFY(r.ok());
        QCOMPARE(t.HWFBase, 0.0);
        QCOMPARE(r.amounts.TotalMoney, 5.0);
    }

    // Outputs: TotalMoney is the subtotal plus fees; rounded is after the discount and the
    // rounding rule; LtGiveMoney is the amount rounded away; RealMoney is rounded minus deposits;
    // ZLMoney is paid minus due, negative while payment falls short.
    void recalc_data() {
        QTest::addColumn<double>("item");
        QTest::addColumn<double>("hwfRate");
        QTest::addColumn<double>("hwfMoney");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("money");
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("deposits");
        QTest::addColumn<Payments>("paid");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<CheckoutEditor>("focus");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("rounded");
        QTest::addColumn<double>("lt");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("change");
        using E = CheckoutEditor;
        QTest::newRow("plain") << 100.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0 << 0.0 << Payments{100}
                               << "" << E::None << 100.0 << 100.0 << 0.0 << 100.0 << 0.0;
        // 400 × 0.45 is 180 under rule 1. Nothing is paid, so the change is -180.
        QTest::newRow("400 at 0.45 rule 1")
            << 400.0 << 0.0 << 0.0 << 0.45 << 0.0 << 1 << 0.0 << Payments{} << "" << E::None
            << 400.0 << 180.0 << 0.0 << 180.0 << -180.0;
        // 123.5 cuts to 120, leaving 3.5 rounded away; the deposit of 20 brings the due to 100,
        // which the two payments meet exactly.
        QTest::newRow("rule 2 with deposit")
            << 123.5 << 0.0 << 0.0 << 1.0 << 0.0 << 2 << 20.0 << Payments{50, 50} << "" << E::None
            << 123.5 << 120.0 << 3.5 << 100.0 << 0.0;
        // Rounding up makes the rounded-away amount negative: 125.5 becomes 126, so LtGiveMoney is
        // -0.5.
        QTest::newRow("rule 4 rounds up")
            << 125.5 << 0.0 << 0.0 << 1.0 << 0.0 << 4 << 0.0 << Payments{} << "" << E::None << 125.5
            << 126.0 << -0.5 << 126.0 << -126.0;
        // 123.45 × (1 − 0.88) is 14.814: the subtotal discount is taken to cents before it
        // comes off, so nothing is left over for the rounding amount under 不抹零.
        QTest::newRow("rate 0.88, no rounding")
            << 123.45 << 0.0 << 0.0 << 0.88 << 0.0 << 0 << 0.0 << Payments{108.64} << "" << E::None
            << 123.45 << 108.64 << 0.0 << 108.64 << 0.0;
        // The discount of 14.81 gives 108.64, rule 6 takes that to 108.6 with 0.04 rounded away,
        // and 110 paid leaves 1.4 change.
        QTest::newRow("rate 0.88 to the tenth")
            << 123.45 << 0.0 << 0.0 << 0.88 << 0.0 << 6 << 0.0 << Payments{110} << "" << E::None
            << 123.45 << 108.6 << 0.04 << 108.6 << 1.4;
        // The fee of 10 × 0.3333 is 3.333, kept to cents as 3.33, so the total is 13.33.
        QTest::newRow("fee of a third")
            << 10.0 << 0.3333 << 0.0 << 1.0 << 0.0 << 0 << 0.0 << Payments{} << "" << E::None
            << 13.33 << 13.33 << 0.0 << 13.33 << -13.33;
        QTest::newRow("rule 5 rounds up")
            << 12.3 << 0.0 << 0.0 << 1.0 << 0.0 << 5 << 0.0 << Payments{13} << "" << E::None << 12.3
            << 13.0 << -0.7 << 13.0 << 0.0;
        // The total is 200 + 20 + 5 = 225. The rate applies to that total: 225 × 0.9 = 202.5, and
        // taking off 3 gives 199.5.
        QTest::newRow("service fee and money off")
            << 200.0 << 0.1 << 5.0 << 0.9 << 3.0 << 0 << 0.0 << Payments{200} << "" << E::None
            << 225.0 << 199.5 << 0.0 << 199.5 << 0.5;
        // Deposits above the total make the due negative, here 50 - 80 = -30, paid back by a -30
        // payment.
        QTest::newRow("deposit above total refunds")
            << 50.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0 << 80.0 << Payments{-30} << "" << E::None
            << 50.0 << 50.0 << 0.0 << -30.0 << 0.0;
        // A zero rate with a money discount is refused, while a zero rate alone is accepted with
        // everything at 0.
        QTest::newRow("rate 0 and money")
            << 100.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0 << 0.0 << Payments{}
            << "总金额小于总金额的折扣金额,请查证!" << E::None << 100.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("rate 0 alone") << 100.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << Payments{}
                                      << "" << E::None << 100.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // In the rows refused for their own input, TotalMoney stays 0, so editor values are
        // checked before any amount is worked out. The rate-and-money and negative-subtotal
        // refusals keep the computed total.
        QTest::newRow("fee rate below 0")
            << 100.0 << -0.1 << 0.0 << 1.0 << 0.0 << 0 << 0.0 << Payments{}
            << "服务费率不允许输入小于0的数值,请重新输入!" << E::HWFRate << 0.0 << 0.0 << 0.0 << 0.0
            << 0.0;
        QTest::newRow("fee below 0") << 100.0 << 0.0 << -1.0 << 1.0 << 0.0 << 0 << 0.0 << Payments{}
                                     << "服务费不允许输入小于0的数值,请重新输入!" << E::HWFMoney
                                     << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("rate above 1")
            << 100.0 << 0.0 << 0.0 << 1.01 << 0.0 << 0 << 0.0 << Payments{}
            << "总额折扣率只允许输入大于0且小于1的数值,请重新输入!" << E::DiscountRate << 0.0 << 0.0
            << 0.0 << 0.0 << 0.0;
        QTest::newRow("money below 0") << 100.0 << 0.0 << 0.0 << 1.0 << -1.0 << 0 << 0.0
                                       << Payments{} << "金额折扣不允许输入小于0的数!"
                                       << E::DiscountMoney << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative subtotal")
            << -5.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0 << 0.0 << Payments{} << "总金额小于0,请查证!"
            << E::None << -5.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void recalc() {
        QFETCH(double, item);
        QFETCH(double, hwfRate);
        QFETCH(double, hwfMoney);
        QFETCH(double, rate);
        QFETCH(double, money);
        QFETCH(int, rule);
        QFETCH(double, deposits);
        QFETCH(Payments, paid);
        QFETCH(QString, refusal);
        QFETCH(CheckoutEditor, focus);
        QFETCH(double, total);
        QFETCH(double, rounded);
        QFETCH(double, lt);
        QFETCH(double, due);
        QFETCH(double, change);
        LineTotals t = plainTotals(item);
        t.HWFBase = item;
        const RecalcResult r = RecalcCheckout(
            t, CheckoutAdjustments{hwfRate, hwfMoney, rate, money, rule}, deposits, paid);
        QCOMPARE(r.refusalText(), refusal);
        QCOMPARE(refusalField(r.refusal), adjustmentField(focus));
        QCOMPARE(r.amounts.TotalMoney, total);
        // On a refusal, only the refusal, its field and TotalMoney are compared.
        if (!r.ok())
            return;
        QCOMPARE(r.amounts.rounded, rounded);
        QCOMPARE(r.amounts.LtGiveMoney, lt);
        QCOMPARE(r.amounts.RealMoney, due);
        QCOMPARE(r.amounts.ZLMoney, change);
        // Every amount is whole cents: what the head stores adds up to the cent.
        const CheckoutAmounts& a = r.amounts;
        for (const double amount : {a.HWFTotal, a.TotalMoney, a.SubtotalDiscount, a.beforeRounding,
                                    a.rounded, a.LtGiveMoney, a.RealMoney, a.DiscountTotal})
            QVERIFY2(std::round(amount * 100) / 100 == amount, qPrintable(QString::number(amount)));
        // Whole cents avoid float sums. For the 0.88 row: 123.45 - 14.81 - 0.04 = 108.6.
        QCOMPARE(wholeCents(a.TotalMoney) - wholeCents(a.SubtotalDiscount) -
                     wholeCents(a.LtGiveMoney),
                 wholeCents(a.rounded));
    }

    // The discount total adds line discounts, gifts, the subtotal discount and the rounding.
    void discountTotal() {
        LineTotals t;
        t.ItemMoney = 300;
        t.GiveMoney = 20;
        t.DiscountMoney = 30.5;
        // The adjustments are no fee rate, no fee, rate 0.9, 2 off, and rounding rule 3.
        // TotalMoney is ItemMoney 300 less the gift's 20 and the line discounts of 30.5. Rule 3
        // cuts 222.55 to 222, and DiscountTotal includes the 0.55 cut.
        const RecalcResult r = RecalcCheckout(t, CheckoutAdjustments{0, 0, 0.9, 2, 3}, 0, {});
        QVERIFY(r.ok());
        // subtotal 249.50, discount 24.95 + 2, before rounding 222.55, rounded 222
        QCOMPARE(r.amounts.TotalMoney, 249.5);
        QCOMPARE(r.amounts.SubtotalDiscount, 26.95);
        QCOMPARE(r.amounts.rounded, 222.0);
        QCOMPARE(r.amounts.DiscountTotal, 30.5 + 20 + 26.95 + 0.55);
    }

    // Any shortfall, down to one cent, is an error box and sends focus to the payment grid.
    // Overpaying is accepted and becomes change.
    void commitChecks_data() {
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("money");
        QTest::addColumn<Payments>("paid");
        QTest::addColumn<QString>("box"); // the refusal's: "info", "error", or none
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("toPayments"); // the payment grid takes the focus
        const QString mismatch = QStringLiteral("账务有误,[实收金额]不等于[应收金额]+[找零]");
        // clang-format off
        QTest::newRow("paid exactly") << 100.0 << 1.0 << 0.0 << Payments{100} << "" << "" << false;
        QTest::newRow("three cents short") << 100.0 << 1.0 << 0.0 << Payments{99.97} << "error" << mismatch << true;
        QTest::newRow("one cent short") << 100.0 << 1.0 << 0.0 << Payments{99.99} << "error" << mismatch << true;
        QTest::newRow("five cents short") << 100.0 << 1.0 << 0.0 << Payments{99.95} << "error" << mismatch << true;
        QTest::newRow("ten cents short") << 100.0 << 1.0 << 0.0 << Payments{99.90} << "error" << mismatch << true;
        QTest::newRow("nothing paid") << 100.0 << 1.0 << 0.0 << Payments{} << "error" << mismatch << true;
        QTest::newRow("overpaid") << 86.0 << 1.0 << 0.0 << Payments{50, 50} << "" << "" << false;
        // 0.1 + 0.2 is not exactly 0.3 as doubles, yet the row expects the payment accepted.
        QTest::newRow("split in noise") << 0.3 << 1.0 << 0.0 << Payments{0.1, 0.2} << "" << "" << false;
        // The commit's own rate check refuses above 1 with an info box and a text different from
        // recalc's.
        QTest::newRow("rate above 1") << 100.0 << 1.5 << 0.0 << Payments{100} << "info" << "总额折扣率不能小于0或大于1!" << false;
        QTest::newRow("recalculation refuses") << 100.0 << 1.0 << -2.0 << Payments{100} << "info" << "金额折扣不允许输入小于0的数!" << false;
        QTest::newRow("negative subtotal") << -10.0 << 1.0 << 0.0 << Payments{} << "info" << "优惠后总金额不能小于0!" << false;
        // clang-format on
    }
    void commitChecks() {
        QFETCH(double, due);
        QFETCH(double, rate);
        QFETCH(double, money);
        QFETCH(Payments, paid);
        QFETCH(QString, box);
        QFETCH(QString, message);
        QFETCH(bool, toPayments);
        using Box = vadu::framework::Refusal::Box;
        const CommitCheck c =
            checkCommit(plainTotals(due), CheckoutAdjustments{0, 0, rate, money, 0}, 0, paid);
        // Any box other than Error or Info is shown as "warning", which no row expects.
        const QString shownBox = !c.refusal                     ? QString()
                                 : c.refusal->box == Box::Error ? QStringLiteral("error")
                                 : c.refusal->box == Box::Info  ? QStringLiteral("info")
                                                                : QStringLiteral("warning");
        QCOMPARE(shownBox, box);
        QCOMPARE(refusalText(c.refusal), message);
        QCOMPARE(c.focusPayments, toPayments);
        // The check counts as passed only when there is no refusal and focus stays where it is.
        QCOMPARE(c.ok(), box.isEmpty() && !toPayments);
        if (c.ok())
            QCOMPARE(c.amounts.RealMoney, due);
    }

    // Change comes out of the cash row, which may go negative when the card overpays. Zero rows
    // are dropped, the cash row absorbs leftover cents, and a negative refund row is kept.
    void payments_data() {
        QTest::addColumn<Entries>("grid");
        QTest::addColumn<double>("due");
        QTest::addColumn<Entries>("rows");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("card");
        const QString card = kCardPayment, cash = kCashPayment, bank = QStringLiteral("Bank");
        // clang-format off
        QTest::newRow("card and cash with change")
            << Entries{{card, 50}, {cash, 50}} << 86.0 << Entries{{card, 50}, {cash, 36}} << 14.0
            << 50.0;
        QTest::newRow("card only above due") << Entries{{card, 100}, {cash, 0}} << 86.0
                                             << Entries{{card, 100}, {cash, -14}} << 14.0 << 100.0;
        QTest::newRow("exact, zero rows dropped") << Entries{{cash, 0}, {bank, 86}, {card, 0}} << 86.0 << Entries{{bank, 86}} << 0.0 << 0.0;
        // 99.97 due with 0.1 in the bank row leaves the cash row 99.87 and change of 0.13 from the
        // 100 given.
        QTest::newRow("cash row takes cents") << Entries{{cash, 100}, {bank, 0.1}} << 99.97
                                              << Entries{{cash, 99.87}, {bank, 0.1}} << 0.13 << 0.0;
        QTest::newRow("negative refund row") << Entries{{cash, -30}} << -30.0 << Entries{{cash, -30}} << 0.0 << 0.0;
        QTest::newRow("nothing paid, nothing due") << Entries{{cash, 0}} << 0.0 << Entries{} << 0.0 << 0.0;
        // clang-format on
    }
    void payments() {
        QFETCH(Entries, grid);
        QFETCH(double, due);
        QFETCH(Entries, rows);
        QFETCH(double, change);
        QFETCH(double, card);
        const PaymentPlan plan = planPayments(grid, due);
        QCOMPARE(plan.rows, rows);
        QCOMPARE(plan.change, change);
        QCOMPARE(plan.cardAmount, card);
        QCOMPARE(plan.hasCard, card != 0);
        double sum = 0;
        for (const PaymentEntry& e : plan.rows)
            sum += e.amount;
        // The rows must add up to the due once shown to cents; an empty plan only arises here with
        // nothing due.
        if (!plan.rows.empty())
            QCOMPARE(shownMoney(sum), due);
    }

    // With the overdraft flag "y", an Overdraft of 0 sets no limit; with 200, a balance of 50
    // covers up to 250. Without the flag, the allowance is ignored.
    void cover_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("isOverdraft");
        QTest::addColumn<double>("overdraft");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("balance covers") << 100.0 << 100.0 << "n" << 0.0 << "";
        QTest::newRow("a cent short") << 100.0 << 100.01 << "n" << 0.0 << "会员卡号[C1]卡中余额[100]不足[100.01], 请及时充值!";
        QTest::newRow("overdraft without limit") << 10.0 << 5000.0 << "y" << 0.0 << "";
        QTest::newRow("overdraft 200, balance 50, 250") << 50.0 << 250.0 << "y" << 200.0 << "";
        QTest::newRow("overdraft 200, balance 50, 260") << 50.0 << 260.0 << "y" << 200.0 << "会员卡号[C1]卡中余额[50]不足[260], 请及时充值!";
        QTest::newRow("allowance ignored without the flag") << 50.0 << 60.0 << "n" << 200.0 << "会员卡号[C1]卡中余额[50]不足[60], 请及时充值!";
        // clang-format on
    }
    void cover() {
        QFETCH(double, balance);
        QFETCH(double, amount);
        QFETCH(QString, isOverdraft);
        QFETCH(double, overdraft);
        QFETCH(QString, refusal);
        vadu::members::CardBalances card;
        card.CardYuE = balance;
        card.isOverdraft = isOverdraft;
        card.Overdraft = overdraft;
        QCOMPARE(refusalText(cardCoverRefusal(QStringLiteral("C1"), card, amount)), refusal);
    }

    void commission_data() {
        QTest::addColumn<bool>("give");
        QTest::addColumn<bool>("pnl");
        QTest::addColumn<bool>("tc");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("tc_money");
        QTest::newRow("by rate") << false << true << true << 0.1 << 3.0 << 8.0;
        QTest::newRow("by money per unit") << false << true << true << 0.0 << 3.0 << 6.0;
        QTest::newRow("gift earns none") << true << true << true << 0.1 << 3.0 << 0.0;
        QTest::newRow("no salesperson") << false << false << true << 0.1 << 3.0 << 0.0;
        QTest::newRow("item without commission") << false << true << false << 0.1 << 3.0 << 0.0;
    }
    // The last two fields feed the amounts: by rate, 0.1 × 80 = 8; with rate 0, the per-unit money
    // gives 3 × 2 = 6. A gift line, a missing salesperson or an item without commission each give
    // 0.
    void commission() {
        QFETCH(bool, give);
        QFETCH(bool, pnl);
        QFETCH(bool, tc);
        QFETCH(double, rate);
        QFETCH(double, money);
        QFETCH(double, tc_money);
        QCOMPARE(lineCommission(CommissionLine{give, pnl, tc, rate, money, 80, 2}), tc_money);
    }

    void lineEdits() {
        // Price editing needs the first flag set and the second clear.
        QVERIFY(canEditLinePrice(true, false));
        QVERIFY(!canEditLinePrice(true, true));
        QVERIFY(!canEditLinePrice(false, false));
        // Discount editing also needs the two amounts equal, so 10 against 12.5 is refused.
        QVERIFY(canEditLineDiscount(true, 12.5, 12.5, false));
        QVERIFY(!canEditLineDiscount(true, 10, 12.5, false));
        QVERIFY(!canEditLineDiscount(true, 12.5, 12.5, true));
        QVERIFY(!canEditLineDiscount(false, 12.5, 12.5, false));

        const vadu::framework::NumberRule price =
            vadu::framework::moneyRule(QStringLiteral("单价"));
        QCOMPARE(keypadNumber(QStringLiteral("12.5"), price).value, 12.5);
        // Empty text and "n" read as empty rather than refused, while "nan" is refused as text.
        QVERIFY(keypadNumber(QStringLiteral(""), price).isEmpty());
        QVERIFY(keypadNumber(QStringLiteral("n"), price).isEmpty());
        QCOMPARE(keypadNumber(QStringLiteral("abc"), price).refusal,
                 QStringLiteral("[单价]中输入的[abc]不是有效的数值,请重新输入!"));
        QCOMPARE(keypadNumber(QStringLiteral("nan"), price).refusal,
                 QStringLiteral("[单价]中输入的[nan]不是有效的数值,请重新输入!"));
        // Zero is an accepted hand price; negative, NaN and out-of-range prices each have their
        // own text.
        QCOMPARE(refusalText(handPriceRefusal(-1)), QStringLiteral("项目单价不能小于0!"));
        QCOMPARE(refusalText(handPriceRefusal(0)), QString());
        QCOMPARE(refusalText(handPriceRefusal(std::nan(""))),
                 QStringLiteral("[单价]不是有效的数值,请重新输入!"));
        QCOMPARE(refusalText(handPriceRefusal(1e308)),
                 QStringLiteral("[单价]只能在-999999999.99到999999999.99之间,请重新输入!"));
        // NaN shares the range text, and both ends, 0 and 1, are accepted.
        QCOMPARE(refusalText(handDiscountRefusal(std::nan(""))),
                 QStringLiteral("折扣率不能小于0或大于1!"));
        QCOMPARE(refusalText(handDiscountRefusal(1.5)), QStringLiteral("折扣率不能小于0或大于1!"));
        QCOMPARE(refusalText(handDiscountRefusal(-0.1)), QStringLiteral("折扣率不能小于0或大于1!"));
        QCOMPARE(refusalText(handDiscountRefusal(0)), QString());
        QCOMPARE(refusalText(handDiscountRefusal(1)), QString());

        // The edit memo and the two log memos each keep their own formatting of the old and new
        // values.
        QCOMPARE(editPriceMemo(20, 15.5), QStringLiteral("修改单价：[20]->[15.5]"));
        QCOMPARE(handPriceLogMemo("KD1", "000001", 20, 15.5),
                 QStringLiteral("单号[KD1]项目编码[000001]修改单价[20]->15.5"));
        QCOMPARE(handDiscountLogMemo("KD1", "000001", 1, 0.85),
                 QStringLiteral("单号[KD1]项目编码[000001]修改折扣率[1]->0.85"));
    }

    void paymentTexts() {
        // Unreadable text reads as 0, and empty or negative texts raise no refusal.
        QCOMPARE(paymentAmount(QStringLiteral("12.5")), 12.5);
        QCOMPARE(paymentAmount(QStringLiteral("")), 0.0);
        QCOMPARE(paymentAmount(QStringLiteral("abc")), 0.0);
        QCOMPARE(paymentAmount(QStringLiteral("-3")), -3.0);
        QVERIFY(!paymentTextRefusal(QStringLiteral("")));
        QVERIFY(!paymentTextRefusal(QStringLiteral("-1.5")));
    }

    // Texts typed in a payment cell and in the adjustment editors: only plain
    // decimal numbers within range count, each refusal names its field; nothing else becomes
    // an amount, and a refused editor is never read as its neutral value.
    void typedPaymentsAndAdjustments_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("amount"); // the cell's and the editors' value
        // Each of these texts is refused in the cell and in every editor, and the cell reads it as
        // 0.
        for (const char* t : {"nan", "inf", "-inf", "1e308", "1e12", "7e", "0x10", "1,5", "abc"})
            QTest::newRow(t) << QString(t) << false << 0.0;
        QTest::newRow(" 7 ") << " 7 " << true << 7.0;
        // Full-width digits and a full-width point are accepted as 0.5.
        QTest::newRow("full-width") << QStringLiteral("\uFF10\uFF0E\uFF15") << true << 0.5;
    }
    void typedPaymentsAndAdjustments() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, amount);
        const QString notANumber = QStringLiteral("[%1]中输入的[%2]不是有效的数值,请重新输入!");
        QCOMPARE(refusalText(paymentTextRefusal(text)),
                 number ? QString() : notANumber.arg(QStringLiteral("实收金额"), text.trimmed()));
        QCOMPARE(paymentAmount(text), amount);
        const std::pair<CheckoutEditor, const char*> editors[] = {
            {CheckoutEditor::HWFRate, "服务费率"},
            {CheckoutEditor::HWFMoney, "+服务费"},
            {CheckoutEditor::DiscountRate, "折扣率"},
            {CheckoutEditor::DiscountMoney, "+金额"}};
        for (const auto& [editor, field] : editors) {
            // The editors start neutral, and the indexing relies on HWFRate..DiscountMoney being
            // 1..4 in this order.
            AdjustmentTexts texts{"0", "0", "1", "0"};
            QString* typed[] = {&texts.HWFRate, &texts.HWFMoney, &texts.DiscountRate,
                                &texts.DiscountMoney};
            *typed[int(editor) - 1] = text;
            const AdjustmentsRead read = readAdjustments(texts, 3);
            const QString refusal = number ? QString() : notANumber.arg(field, text.trimmed());
            QCOMPARE(read.refusalText(), refusal);
            // The entry check accepts every number here except one above 1 in the rate editor. So
            // " 7 " is refused there on Enter, yet readAdjustments still reads it as 7.
            QCOMPARE(!adjustmentEntryRefusal(editor, text),
                     number && (editor != CheckoutEditor::DiscountRate || amount <= 1));
            if (!number) {
                QCOMPARE(refusalField(read.refusal), adjustmentField(editor));
                QCOMPARE(refusalText(adjustmentEntryRefusal(editor, text)), refusal);
                QCOMPARE(refusalField(adjustmentEntryRefusal(editor, text)),
                         adjustmentField(editor));
                continue;
            }
            const double values[] = {read.adjustments.HWFRate, read.adjustments.HWFMoney,
                                     read.adjustments.DiscountRate, read.adjustments.DiscountMoney};
            QCOMPARE(values[int(editor) - 1], amount);
            // The rounding rule passed in comes back unchanged.
            QCOMPARE(read.adjustments.roundingRule, 3);
        }
    }

    // Decimals and range of the cell and of the editors, and empty editors: neutral when read,
    // refused on Enter with the texts of the dialog.
    void typedLimits_data() {
        QTest::addColumn<int>("editor"); // CheckoutEditor; None is the payment cell
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // on Enter (in the cell: when the edit ends)
        // -99 marks a row where readAdjustments refuses, so no value is compared.
        QTest::addColumn<double>("read");     // the value the recalculation takes, -99 refused
        using E = CheckoutEditor;
        // clang-format off
        QTest::newRow("cell 0.005") << int(E::None) << "0.005" << "[实收金额]最多只能有2位小数,请重新输入!" << -99.0;
        QTest::newRow("cell twelve digits") << int(E::None) << "1000000000000" << "[实收金额]只能在-999999999.99到999999999.99之间,请重新输入!" << -99.0;
        QTest::newRow("+金额 0.005") << int(E::DiscountMoney) << "0.005" << "[+金额]最多只能有2位小数,请重新输入!" << -99.0;
        QTest::newRow("折扣率 five decimals") << int(E::DiscountRate) << "0.88888" << "[折扣率]最多只能有4位小数,请重新输入!" << -99.0;
        // Range-only faults are refused on Enter, but read as typed.
        QTest::newRow("折扣率 above 1") << int(E::DiscountRate) << "1.5" << "折扣率不能小于0或大于1!" << 1.5;
        QTest::newRow("折扣率 0.8888") << int(E::DiscountRate) << "0.8888" << "" << 0.8888;
        QTest::newRow("服务费率 below 0") << int(E::HWFRate) << "-0.1" << "服务费率不能小于0!" << -0.1;
        QTest::newRow("+服务费 below 0") << int(E::HWFMoney) << "-1" << "服务费不能小于0!" << -1.0;
        QTest::newRow("+金额 below 0") << int(E::DiscountMoney) << "-1" << "金额折扣不能小于0!" << -1.0;
        // Empty editors read as neutral (0, or 1 for the rate) yet are refused on Enter.
        QTest::newRow("empty 服务费率") << int(E::HWFRate) << "" << "服务费率不能小于0!" << 0.0;
        QTest::newRow("empty +服务费") << int(E::HWFMoney) << "  " << "服务费不能小于0!" << 0.0;
        QTest::newRow("empty 折扣率") << int(E::DiscountRate) << "" << "折扣率不能小于0或大于1!" << 1.0;
        QTest::newRow("empty +金额") << int(E::DiscountMoney) << "" << "金额折扣不能小于0!" << 0.0;
        // clang-format on
    }
    void typedLimits() {
        QFETCH(int, editor);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(double, read);
        const auto e = CheckoutEditor(editor);
        if (e == CheckoutEditor::None) {
            QCOMPARE(refusalText(paymentTextRefusal(text)), refusal);
            // In the payment cell, every text in these rows reads as 0.
            QCOMPARE(paymentAmount(text), 0.0);
            return;
        }
        QCOMPARE(refusalText(adjustmentEntryRefusal(e, text)), refusal);
        AdjustmentTexts texts{"0", "0", "1", "0"};
        QString* typed[] = {&texts.HWFRate, &texts.HWFMoney, &texts.DiscountRate,
                            &texts.DiscountMoney};
        *typed[editor - 1] = text;
        // Rule 0 is passed because only the four editor values matter here.
        const AdjustmentsRead r = readAdjustments(texts, 0);
        QCOMPARE(r.ok(), read != -99.0);
        if (!r.ok()) {
            QCOMPARE(r.refusalText(), refusal);
            return;
        }
        const double values[] = {r.adjustments.HWFRate, r.adjustments.HWFMoney,
                                 r.adjustments.DiscountRate, r.adjustments.DiscountMoney};
        QCOMPARE(values[editor - 1], read);
    }

    // The commit's own check of what it is handed: nothing that is not finite or in range.
    void commitInputChecks_data() {
        QTest::addColumn<double>("payment");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("refusal");
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        QTest::newRow("fine") << 50.0 << 1.0 << QString();
        QTest::newRow("NaN payment") << std::nan("") << 1.0 << "[实收金额]不是有效的数值,请重新输入!";
        QTest::newRow("infinite payment") << inf << 1.0 << "[实收金额]不是有效的数值,请重新输入!";
        QTest::newRow("payment sum beyond range") << 600000000.0 << 1.0 << "[实收金额]只能在-999999999.99到999999999.99之间,请重新输入!";
        QTest::newRow("NaN rate") << 50.0 << std::nan("") << "[折扣率]不是有效的数值,请重新输入!";
        // clang-format on
    }
    void commitInputChecks() {
        QFETCH(double, payment);
        QFETCH(double, rate);
        QFETCH(QString, refusal);
        CheckoutAdjustments adj;
        adj.DiscountRate = rate;
        // The same amount is put in both payment rows, so 600000000 in each sums to 1.2e9, beyond
        // 999999999.99, and the refusal is for the sum.
        QCOMPARE(refusalText(checkoutInputRefusal(adj, {{"Cash", payment}, {"Card", payment}})),
                 refusal);
    }
};

// Runs under QCoreApplication, as these rules need no widgets.
QTEST_GUILESS_MAIN(TstCocommitRules)
#include "tst_cocommit_rules.moc"
