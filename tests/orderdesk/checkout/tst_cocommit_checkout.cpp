/*
 * Exercises the checkout operations against a seeded database: each slot builds a Fixture, adds
 * cards, bills, lines and deposits through the fixture helpers, usually takes a commit input from
 * the figures on file, and reads the written tables back. CommitCheckout is checked for payments,
 * points, groups, leaving and lockers, stock, commissions, head amounts and day and month sums.
 * LoadCheckoutBills, LoadCheckoutMember, EditLinePrice, EditLineDiscount and
 * pro_CalPriceRuleItemMoney are checked on their own. A refused commit must leave no head,
 * payment, ledger or stock-move row. Sums are also compared after rebuildCheckoutDaySums runs
 * inside its own transaction.
 */
#include "CheckoutFixture.h"
#include "PaymentEntries.h"

#include "db/Sql.h"
#include "db/Transaction.h"
#include "orderdesk/checkout/BillStock.h"
#include "orderdesk/checkout/CheckoutDaySums.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/TimedLines.h"

#include <QSqlRecord>
#include <QtTest>
#include <cmath>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

using Entries = std::vector<PaymentEntry>;

namespace {

// Members are built in order, so the test database exists before the login and the seeding. The
// destructor body runs before they are torn down and hands the clock an empty QDateTime, so a time
// a slot sets, as itemMonthSums does, does not reach the next slot.
struct Fixture {
    TestDatabase db;
    TPubDM dm;
    Fixture() {
        // The login comes before seeding; "admin" is the user expected as CheckOutUser and as
        // editPriceUser.
        dm.openLogin(QStringLiteral("admin"));
        seedClub();
    }
    ~Fixture() { Clock::setFixed(QDateTime()); }
};

// Bill B1 on its own, with an empty merge code.
const CheckoutScope kB1{QStringLiteral("B1"), QString()};

PaymentEntry cash(double m) {
    return {QStringLiteral("Cash"), m};
}
// "CzCard" rows are the ones payments expects to carry the card's code and type; the other rows
// carry empty card columns.
PaymentEntry card(double m) {
    return {QStringLiteral("CzCard"), m};
}

// The stored payment rows of the only checkout, in type order.
Entries storedPayments() {
    // Sorting by type code puts "Cash" before "CzCard", the order the expected lists are written
    // in.
    Entries rows;
    db::Sql q(QStringLiteral("SELECT CheckoutTypeCode, CheckoutMoney FROM SY_CheckDetail ORDER BY "
                             "CheckoutTypeCode"));
    q.exec();
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toDouble()});
    return rows;
}

// Nothing of a checkout is written and bill B1 is still open.
void verifyNothingWritten() {
    // Head, payment rows, card ledger and stock moves stay empty, and B1 and every line stay
    // unchecked; only fits tests whose only bill is B1.
    QCOMPARE(count("SY_CheckOrder"), 0);
    QCOMPARE(count("SY_CheckDetail"), 0);
    QCOMPARE(count("HY_Cardio"), 0);
    QCOMPARE(count("Sp_StockMove"), 0);
    QCOMPARE(text("SELECT isCheckOut FROM SY_OpenOrder WHERE vouCode = 'B1'"), QStringLiteral("n"));
    QCOMPARE(value("SELECT COUNT(*) FROM SY_OrderDetail WHERE isCheckOut = 'y'"), 0.0);
}

} // namespace

class TstCocommitCheckout : public QObject {
    Q_OBJECT

private slots:
    // A bill of 86.00 of member C1, paid in different ways from cards of different cover.
    void payments_data() {
        // grid is what the cashier entered, refusal the expected message (empty when the commit
        // goes through), stored the payment rows written, and balanceAfter the card balance after,
        // refused or not.
        QTest::addColumn<Entries>("grid");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("overdraft");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<double>("balanceAfter");
        // clang-format off
        QTest::newRow("card 50 and cash 50")
            << Entries{cash(50), card(50)} << 500.0 << "n" << 0.0 << "1"
            << "" << Entries{cash(36), card(50)} << 450.0;
        // Change comes off the cash row: 50 + 50 = 100 against 86 stores cash 36, and card 100
        // alone stores cash 0 - 14 = -14. In the cash-only row the card entry of 0 is not stored.
        QTest::newRow("card 100 alone") << Entries{cash(0), card(100)} << 500.0 << "n" << 0.0 << "1"
                                        << "" << Entries{cash(-14), card(100)} << 400.0;
        QTest::newRow("cash only") << Entries{cash(86), card(0)} << 500.0 << "n" << 0.0 << "1" << "" << Entries{cash(86)} << 500.0;
        QTest::newRow("balance exactly") << Entries{card(86)} << 86.0 << "n" << 0.0 << "1" << "" << Entries{card(86)} << 0.0;
        // Overdraft on with a limit of 0 takes the card below zero here: 10 - 86 = -76 is
        // accepted.
        QTest::newRow("overdraft without limit") << Entries{card(86)} << 10.0 << "y" << 0.0 << "1" << "" << Entries{card(86)} << -76.0;
        // A limit of 200 on a balance of 50 covers 250, ten short of 260; the message names the
        // balance and the amount.
        QTest::newRow("overdraft 200, balance 50, 260")
            << Entries{card(260)} << 50.0 << "y" << 200.0 << "1"
            << "会员卡号[C1]卡中余额[50]不足[260], 请及时充值!" << Entries{} << 50.0;
        // The cover check is exact: 85.99 against 86 is refused for one cent.
        QTest::newRow("a cent short of the balance")
            << Entries{card(86)} << 85.99 << "n" << 0.0 << "1"
            << "会员卡号[C1]卡中余额[85.99]不足[86], 请及时充值!" << Entries{} << 85.99;
        // Status "2" is refused even though the balance covers the bill.
        QTest::newRow("frozen card") << Entries{card(86)} << 500.0 << "n" << 0.0 << "2" << "会员卡号[C1]已禁用,暂不能使用!" << Entries{} << 500.0;
        // Cash 80 against a due of 86 fails the check that paid equals due plus change, and
        // nothing is written.
        QTest::newRow("paid short") << Entries{cash(80)} << 500.0 << "n" << 0.0 << "1" << "账务有误,[实收金额]不等于[应收金额]+[找零]" << Entries{} << 500.0;
        // clang-format on
    }
    void payments() {
        QFETCH(Entries, grid);
        QFETCH(double, balance);
        QFETCH(QString, overdraft);
        QFETCH(double, limit);
        QFETCH(QString, status);
        QFETCH(QString, refusal);
        QFETCH(Entries, stored);
        QFETCH(double, balanceAfter);
        Fixture f;
        // Card type "02" has rate 1, so the line keeps its 86 and each row's figures follow from
        // the payments alone.
        addCheckoutCard({"C1", balance, "02", "1", overdraft, limit, status});
        addBill({"B1", "C1", "S01"});
        addLine({"L1", "B1", "000001", 1, 86});

        // commitInput figures the due as 86 from line L1; the grid may pay more or less than that.
        const CheckoutCommitResult r = CommitCheckout(commitInput(kB1, grid, "C1"));
        QCOMPARE(r.message(), refusal);
        // The balance is checked before branching, so a refused row shows the card was not
        // debited.
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), balanceAfter);
        if (!r.ok()) {
            verifyNothingWritten();
            return;
        }
        QCOMPARE(storedPayments(), stored);
        // The rows other than the card's carry empty card columns, not NULL.
        QCOMPARE(value("SELECT COUNT(*) FROM SY_CheckDetail WHERE CardCode IS NULL OR "
                       "MemberType IS NULL OR CardTypeCode IS NULL"),
                 0.0);
        // Card 50 of 500 leaves 450, a debit of 50. Cash only leaves 500, a debit of 0 and no
        // ledger row.
        const double debit = balance - balanceAfter;
        QCOMPARE(count("HY_Cardio"), debit != 0 ? 1 : 0);
        // XFMoneyTotal starts at 0 in addCheckoutCard, so after one checkout it equals the debit.
        QCOMPARE(value("SELECT XFMoneyTotal FROM HY_Member WHERE CardCode = 'C1'"), debit);
        if (debit != 0) {
            // The ledger row holds the balance before, the debit as a negative AddMoney and the
            // balance after (500, -50, 450 in the first row), tied to the checkout's voucher.
            const auto l = db::firstRow("SELECT bill_no, lvouCode, lCardYuE, AddMoney, CardYuE, "
                                        "Memo FROM HY_Cardio");
            QCOMPARE(l->value(0).toString(), QStringLiteral("XF"));
            QCOMPARE(l->value(1).toString(), r.vouCode);
            QCOMPARE(l->value(2).toDouble(), balance);
            QCOMPARE(l->value(3).toDouble(), -debit);
            QCOMPARE(l->value(4).toDouble(), balanceAfter);
            QCOMPARE(l->value(5).toString(), QStringLiteral("结账支付金额"));
            // The posting service fills the uses and points triples (unchanged) and stamps
            // the member's last spending time with the program clock.
            const auto t = db::firstRow("SELECT lCardTime, AddTime, CardTime, lCardJiFen, "
                                        "AddJiFen, CardJiFen FROM HY_Cardio");
            for (int i = 0; i < 6; ++i) {
                QVERIFY2(!t->value(i).isNull(), qPrintable(t->fieldName(i)));
                QCOMPARE(t->value(i).toDouble(), 0.0);
            }
            // kNow, because seedClub fixed the program clock there.
            QCOMPARE(db::readDateTime(
                         db::scalar("SELECT LastXFDateTime FROM HY_Member WHERE CardCode = 'C1'")),
                     kNow);
            const auto row = db::firstRow("SELECT CardCode, MemberType, CardTypeCode FROM "
                                          "SY_CheckDetail WHERE CheckoutTypeCode = 'CzCard'");
            QCOMPARE(row->value(0).toString(), QStringLiteral("C1"));
            QCOMPARE(row->value(2).toString(), QStringLiteral("02"));
        } else {
            // Without a card debit the last spending time stays NULL.
            QVERIFY(
                db::scalar("SELECT LastXFDateTime FROM HY_Member WHERE CardCode = 'C1'").isNull());
        }
        const auto head = db::firstRow(
            "SELECT opvouCode, RealMoney, SSMoney, ZLMoney, CheckTimes, CheckOutUser, MC_NM, "
            "BanCiCode, CardCode FROM SY_CheckOrder WHERE vouCode = :v",
            {{"v", r.vouCode}});
        QVERIFY(head);
        // The voucher starts with "JZ". The head records B1 as the bill opened through, RealMoney
        // 86, one checkout, the logged-in user and the workstation.
        QVERIFY(r.vouCode.startsWith(QLatin1String("JZ")));
        QCOMPARE(head->value(0).toString(), QStringLiteral("B1"));
        QCOMPARE(head->value(1).toDouble(), 86.0);
        QCOMPARE(head->value(4).toDouble(), 1.0);
        QCOMPARE(head->value(5).toString(), QStringLiteral("admin"));
        QCOMPARE(head->value(6).toString(), QStringLiteral("DESK1"));
        QCOMPARE(head->value(8).toString(), QString());
        // The line carries the voucher and wristband S01 is back to "KX".
        QCOMPARE(text("SELECT ckvouCode FROM SY_OrderDetail WHERE kvouCode = 'L1'"), r.vouCode);
        QCOMPARE(text("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'S01'"),
                 QStringLiteral("KX"));
    }

    // Points of the points rule on the points base, only when the card pays; a card of member
    // type "0" keeps its balance and gets no ledger row but earns its points.
    void points_data() {
        // Under rule "0" the HY_PointRule ranges are 100→10 and 200→25: 150 earns the 200 range's
        // 25, 100 earns 10, and 250, above both, earns the top 25. Rule "1" gives JiFenRate 0.5 of
        // the base: 150 earns 75.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("memberType");
        QTest::addColumn<bool>("byCard");
        QTest::addColumn<double>("points");
        QTest::newRow("150 earns the 200 range") << "0" << 150.0 << "1" << true << 25.0;
        QTest::newRow("100 earns the 100 range") << "0" << 100.0 << "1" << true << 10.0;
        QTest::newRow("250 above every range") << "0" << 250.0 << "1" << true << 25.0;
        QTest::newRow("by rate") << "1" << 150.0 << "1" << true << 75.0;
        QTest::newRow("cash earns none") << "0" << 150.0 << "1" << false << 0.0;
        // Member type "0" earns 25 like a paying card, but its balance is not touched.
        QTest::newRow("member type 0") << "0" << 150.0 << "0" << true << 25.0;
    }
    void points() {
        QFETCH(QString, rule);
        QFETCH(double, base);
        QFETCH(QString, memberType);
        QFETCH(bool, byCard);
        QFETCH(double, points);
        Fixture f;
        // sys_Parameter is seeded with one row, so this sets the rule and rate for the whole run.
        db::execute("UPDATE sys_Parameter SET JiFenRule = :r, JiFenRate = 0.5", {{"r", rule}});
        db::execute("INSERT INTO HY_PointRule (XFMoney, JiFen) VALUES (100, 10), (200, 25)");
        addCheckoutCard({"C1", 1000, "02", memberType});
        addBill({"B1", "C1"});
        // Only L1's item 000002 has isJiFen 'y', so the base is its price alone; L2's 10 is paid
        // on top.
        addLine({"L1", "B1", "000002", 1, base});
        addLine({"L2", "B1", "000001", 1, 10}); // earns no points
        // Pays base + 10, e.g. 160, either all by card or all in cash.
        const Entries grid = byCard ? Entries{card(base + 10)} : Entries{cash(base + 10)};
        const CheckoutCommitResult r = CommitCheckout(commitInput(kB1, grid, "C1"));
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(value("SELECT CardJiFen FROM HY_Member WHERE CardCode = 'C1'"), points);
        QCOMPARE(value("SELECT JiFenTotal FROM HY_Member WHERE CardCode = 'C1'"), points);
        // A debit needs both a card payment and member type other than "0": 1000 - 150 - 10 = 840.
        const bool debited = byCard && memberType != QLatin1String("0");
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"),
                 debited ? 1000 - base - 10 : 1000.0);
        QCOMPARE(count("HY_Cardio"), debited ? 1 : 0);
        // COALESCE lets a NULL AddJiFen pass as 0.
        if (debited) // points stay out of the ledger
            QCOMPARE(value("SELECT COALESCE(AddJiFen, 0) FROM HY_Cardio"), 0.0);
    }

    // A walk-in paid in cash: no member rows, the bill left, its wristband free.
    void walkIn() {
        Fixture f;
        // An empty card makes B1 a walk-in; it is paid 2 × 10 = 20 in cash.
        addBill({"B1", "", "S01"});
        addLine({"L1", "B1", "000001", 2, 10});
        const CheckoutCommitResult r = CommitCheckout(commitInput(kB1, {cash(20)}));
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(count("HY_Cardio"), 0);
        const auto bill = db::firstRow(
            "SELECT isCheckOut, isLC, LCDateTime, ckvouCode, CheckOutUser, CheckBanCiCode FROM "
            "SY_OpenOrder WHERE vouCode = 'B1'");
        // The walk-in is marked left at kNow, and the bill takes the voucher, the cashier and
        // shift "01" from commitInput.
        QCOMPARE(bill->value(0).toString(), QStringLiteral("y"));
        QCOMPARE(bill->value(1).toString(), QStringLiteral("y"));
        QCOMPARE(db::readDateTime(bill->value(2)), kNow);
        QCOMPARE(bill->value(3).toString(), r.vouCode);
        QCOMPARE(bill->value(4).toString(), QStringLiteral("admin"));
        QCOMPARE(bill->value(5).toString(), QStringLiteral("01"));
        QCOMPARE(storedPayments(), (Entries{cash(20)}));
        QCOMPARE(text("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'S01'"),
                 QStringLiteral("KX"));
    }

    // A merge group of three bills opened through its second bill: every bill, line and
    // deposit carries the checkout; wristbands and the venue are free; a cancelled bill of
    // the group is left alone.
    void groupOfThree() {
        Fixture f;
        addCheckoutCard({"C1", 1000, "02"});
        // G1 is the main bill and the only one with a card. G2 holds venue V01. G4 has no
        // wristband and is cancelled below.
        addBill({"G1", "C1", "S01", "BD1", true});
        addBill({"G2", "", "S02", "BD1", false, "", "V01"});
        addBill({"G3", "", "S03", "BD1"});
        addBill({"G4", "", "", "BD1"});
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y' WHERE vouCode = 'G4'");
        // The main bill lists the other wristbands, which appear in the caption.
        db::execute("UPDATE SY_OpenOrder SET SubShouPaiCode = 'S02;S03' WHERE vouCode = 'G1'");
        addLine({"L1", "G1", "000001", 1, 10});
        addLine({"L2", "G2", "000001", 3, 10});
        addLine({"L3", "G3", "000002", 1, 50});
        addLine({"L4", "G4", "000002", 1, 50});
        addDeposit("YJ1", "G1", 20);
        addDeposit("YJ3", "G3", 10);
        // Opened through G2, not the main bill.
        const CheckoutScope scope{QStringLiteral("G2"), QStringLiteral("BD1")};

        const CheckoutBills bills = LoadCheckoutBills(scope);
        // Cancelled G4 is not loaded. That leaves three bills, deposits of 20 + 10 = 30, and C1 as
        // the group's card, taken from G1.
        QCOMPARE(int(bills.bills.size()), 3);
        QCOMPARE(bills.depositTotal, 30.0);
        QCOMPARE(bills.MemberCardCode, QStringLiteral("C1"));
        QCOMPARE(bills.captionText, QStringLiteral("手牌号：S01 子单手牌号：S02;S03"));

        const CheckoutCommitResult r = CommitCheckout(commitInput(scope, {cash(60)}));
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(r.amounts.YaJiMoney, 30.0);
        QCOMPARE(r.amounts.RealMoney, 60.0);
        // The head records G2, the bill the checkout was opened through.
        QCOMPARE(text("SELECT opvouCode FROM SY_CheckOrder"), QStringLiteral("G2"));
        QCOMPARE(
            value("SELECT COUNT(*) FROM SY_OpenOrder WHERE ckvouCode = :v", {{"v", r.vouCode}}),
            3.0);
        QCOMPARE(
            value("SELECT COUNT(*) FROM SY_OrderDetail WHERE ckvouCode = :v", {{"v", r.vouCode}}),
            3.0);
        // Both deposits, YJ1 on G1 and YJ3 on G3, carry the voucher.
        QCOMPARE(
            value("SELECT COUNT(*) FROM SY_OrderDeposita WHERE ckvouCode = :v", {{"v", r.vouCode}}),
            2.0);
        QCOMPARE(text("SELECT isCheckOut FROM SY_OpenOrder WHERE vouCode = 'G4'"),
                 QStringLiteral("n"));
        // All three wristbands go back to KX, and the venue loses both status and bill.
        QCOMPARE(value("SELECT COUNT(*) FROM Bas_ShouPai WHERE Status = 'KX'"), 3.0);
        QCOMPARE(text("SELECT Status FROM Bas_ChangDi WHERE ChangDiCode = 'V01'"),
                 QStringLiteral("KX"));
        QCOMPARE(text("SELECT vouCode FROM Bas_ChangDi WHERE ChangDiCode = 'V01'"), QString());
    }

    // A group one of whose bills was checked out meanwhile is refused whole.
    // The caption names the bill whichever way the checkout was opened: a group without a
    // main bill (as the card box may open one) by the bill opened through.
    void captionNamesTheBill_data() {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("merge");
        QTest::addColumn<QString>("caption");
        // A bill with a wristband is named by it, one without by its bill number.
        QTest::newRow("wristband") << "W1"
                                   << "" << QStringLiteral("手牌号：S01");
        QTest::newRow("no wristband") << "V1"
                                      << "" << QStringLiteral("开单号：V1");
        // In group BD1 the caption comes from main bill M1's wristband S03, though opened through
        // M2; M1's SubShouPaiCode is empty, so the second part is blank.
        QTest::newRow("group, main bill") << "M2"
                                          << "BD1" << QStringLiteral("手牌号：S03 子单手牌号：");
        // BD2 has no main bill, so N2's own wristband S06 is named.
        QTest::newRow("group, no main bill") << "N2"
                                             << "BD2" << QStringLiteral("手牌号：S06");
        // X9 is in no table, and the caption still names it by number.
        QTest::newRow("bill gone") << "X9"
                                   << "" << QStringLiteral("开单号：X9");
    }
    void captionNamesTheBill() {
        QFETCH(QString, bill);
        QFETCH(QString, merge);
        QFETCH(QString, caption);
        Fixture f;
        addBill({"W1", "", "S01"});
        addBill({"V1", "", "", "", false, "", "V01"});
        addBill({"M1", "", "S03", "BD1", true});
        addBill({"M2", "", "S04", "BD1"});
        addBill({"N1", "", "S05", "BD2"});
        addBill({"N2", "", "S06", "BD2"});
        QCOMPARE(LoadCheckoutBills(CheckoutScope{bill, merge}).captionText, caption);
    }

    void groupWithClosedBill() {
        Fixture f;
        addBill({"G1", "", "S01", "BD1", true});
        addBill({"G2", "", "S02", "BD1"});
        addLine({"L1", "G1", "000001", 1, 10});
        addLine({"L2", "G2", "000001", 1, 10});
        const CheckoutScope scope{QStringLiteral("G1"), QStringLiteral("BD1")};
        // The input is taken while both bills are open; G2 is closed only afterwards.
        const CheckoutCommitInput in = commitInput(scope, {cash(20)});
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'G2'");
        // The group is refused as a whole: no head, G1 still open, S01 still held.
        QCOMPARE(CommitCheckout(in).message(), QStringLiteral("此单已结账或已取消,请刷新!"));
        QCOMPARE(count("SY_CheckOrder"), 0);
        QCOMPARE(text("SELECT isCheckOut FROM SY_OpenOrder WHERE vouCode = 'G1'"),
                 QStringLiteral("n"));
        QCOMPARE(text("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'S01'"),
                 QStringLiteral("ZY"));
    }

    // Who leaves at checkout and whether the locker is freed, by the workstation's settings.
    void leaveAndLocker_data() {
        // lc goes to checkOutLC and kx to chuWuGuiSetKX. left is the expected isLC and locker the
        // locker's expected status.
        QTest::addColumn<QString>("lc");
        QTest::addColumn<QString>("kx");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("locker");
        // clang-format off
        QTest::newRow("leave on checkout, member") << "1" << "0" << "C1" << "y" << "KX";
        // Either setting at "1" frees the locker, as the first row shows for lc; with both at "0"
        // a member stays and the locker stays held.
        QTest::newRow("free lockers, member") << "0" << "1" << "C1" << "n" << "KX";
        QTest::newRow("neither, member") << "0" << "0" << "C1" << "n" << "ZY";
        // A walk-in is marked left even with both settings at "0", yet its locker stays held.
        QTest::newRow("neither, walk-in") << "0" << "0" << "" << "y" << "ZY";
        QTest::newRow("both, walk-in") << "1" << "1" << "" << "y" << "KX";
        // clang-format on
    }
    void leaveAndLocker() {
        QFETCH(QString, lc);
        QFETCH(QString, kx);
        QFETCH(QString, member);
        QFETCH(QString, left);
        QFETCH(QString, locker);
        Fixture f;
        addCheckoutCard({"C1", 100, "02"});
        addBill({"B1", member, "S01", "", false, "G01"});
        addLine({"L1", "B1", "000001", 1, 10});
        // Storage record CW1 ties locker G01 to bill B1, with no user yet.
        db::execute("INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
                    "ChuWuGuiCode, opvouCode, shUser) VALUES ('CW1', :d, '', '', '', 'G01', "
                    "'B1', '')",
                    {{"d", db::toDbDate(kNow.date())}});
        // One line of 10 paid in cash; only the two settings differ between rows.
        CheckoutCommitInput in = commitInput(kB1, {cash(10)});
        in.checkOutLC = lc;
        in.chuWuGuiSetKX = kx;
        const CheckoutCommitResult r = CommitCheckout(in);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(text("SELECT isLC FROM SY_OpenOrder WHERE vouCode = 'B1'"), left);
        QCOMPARE(text("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'G01'"), locker);
        // Freeing clears the locker's bill, signs CW1 with the cashier and unlinks it from B1;
        // otherwise all three stay as seeded.
        const bool freed = locker == QLatin1String("KX");
        QCOMPARE(text("SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'G01'"),
                 freed ? QString() : QStringLiteral("B1"));
        QCOMPARE(text("SELECT shUser FROM SY_ChuWu WHERE vouCode = 'CW1'"),
                 freed ? QStringLiteral("admin") : QString());
        QCOMPARE(text("SELECT opvouCode FROM SY_ChuWu WHERE vouCode = 'CW1'"),
                 freed ? QString() : QStringLiteral("B1"));
    }

    // A card of rate 0.8 with rates by item type (drinks 0.9) and a member price (15 for one
    // drink): each discountable line gets the last rule that applies; other lines keep theirs.
    void cardDiscounts() {
        Fixture f;
        // Type "03": flat rate 0.8 with both item-type rates and item prices on.
        seedCardType({.CardTypeCode = "03",
                      .CardTypeName = "钻石卡",
                      .DiscountRate = 0.8,
                      .isItemTypeDiscount = "y",
                      .isItemPrice = "y"});
        db::execute("INSERT INTO HY_CardTypeItemTypeDiscount (CardTypeCode, ItemTypeCode, "
                    "DiscountRate) VALUES ('03', '02', 0.9)");
        db::execute("INSERT INTO HY_CardTypeItemSalePrice (CardTypeCode, ItemCode, Price) VALUES "
                    "('03', '000003', 15)");
        // Juice is type "02" and discountable, so the item-type rate 0.9 reaches it.
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, "
                    "isDiscount) VALUES ('02', '000008', '果汁', 12, 'y')");
        addCheckoutCard({"C3", 100, "03"});
        addBill({"B1"});
        addLine({"F1", "B1", "000002", 2, 50});          // food
        addLine({"F2", "B1", "000002", 1, 50, 0.5});     // hand discount, set back
        addLine({"F3", "B1", "000002", 1, 50, 1, true}); // gift
        addLine({"J1", "B1", "000008", 1, 12});          // juice
        addLine({"D1", "B1", "000003", 2, 20});          // member price
        addLine({"P1", "B1", "000001", 1, 10});          // not discountable
        // F2 is marked as hand-discounted at 0.5; the lookup still puts it back to the card rate.
        db::execute("UPDATE SY_OrderDetail SET DiscountMemo = '手改折扣' WHERE kvouCode = 'F2'");

        // Found by chip, which addCheckoutCard set to CHIP-C3; the lookup also rewrites the bill's
        // lines.
        const MemberLookup found = LoadCheckoutMember(kB1, QStringLiteral("CHIP-C3"), {});
        QVERIFY(found.found());
        QCOMPARE(found.member->cardCode(), QStringLiteral("C3"));
        QCOMPARE(found.member->number(QStringLiteral("DiscountRate")), 0.8);
        // No HY_Photo row was added for C3.
        QVERIFY(!found.photo);

        struct Expect {
            const char* line;
            double price, discount, money;
            const char* memo;
        };
        // F1: 2 × 50 × 0.8 = 80. F2 is reset to 0.8, giving 40. F3, a gift, is untouched. J1: 12 ×
        // 0.9 = 10.8, the item-type rate over the card's. D1 is type "02" too, but its member
        // price 15 comes last: 2 × 15 = 30 at discount 1. P1 is not discountable.
        const Expect expected[] = {
            {"F1", 50, 0.8, 80, "卡折扣"}, {"F2", 50, 0.8, 40, "卡折扣"},
            {"F3", 50, 1, 50, ""},         {"J1", 12, 0.9, 10.8, "卡项目类型折扣"},
            {"D1", 15, 1, 30, "会员价"},   {"P1", 10, 1, 10, ""}};
        for (const Expect& e : expected) {
            const auto row = db::firstRow("SELECT price, Discount, MoneyTotal, "
                                          "COALESCE(DiscountMemo, '') FROM SY_OrderDetail WHERE "
                                          "kvouCode = :k",
                                          {{"k", QString::fromLatin1(e.line)}});
            // qFuzzyCompare because 12 × 0.9 is not exact in binary; no expected figure here is 0.
            QVERIFY2(qFuzzyCompare(row->value(0).toDouble(), e.price), e.line);
            QVERIFY2(qFuzzyCompare(row->value(1).toDouble(), e.discount), e.line);
            QVERIFY2(qFuzzyCompare(row->value(2).toDouble(), e.money), e.line);
            // COALESCE turns a NULL memo into "" for the lines left alone.
            QCOMPARE(row->value(3).toString(), QString::fromUtf8(e.memo));
        }
        // The totals follow: list 100 + 50 + 12 + 40 = 202 discountable, 80+40+10.8+30 charged.
        const LineTotals t = SumOrderLines(LoadCheckoutLines(kB1));
        // Gift F3 is left out and D1 counts at its list 2 × 20 = 40; the discount is 202 - 160.8 =
        // 41.2.
        QCOMPARE(t.DiscountableMoney, 202.0);
        QCOMPARE(t.DiscountMoney, 202 - 160.8);
    }

    // Cards that are not found or may not be used write no discount.
    void memberLookupRefusals_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("clear");
        // clang-format off
        QTest::newRow("unknown") << "1" << "X9" << "无效的会员卡号[X9]!" << true;
        QTest::newRow("frozen") << "2" << "C3" << "会员卡号[C3]已禁用,暂不能使用!" << false;
        QTest::newRow("lost") << "3" << "C3" << "会员卡号[C3]已挂失,暂不能使用!" << false;
        // clang-format on
    }
    void memberLookupRefusals() {
        QFETCH(QString, status);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(bool, clear);
        Fixture f;
        // Type "01" would discount F1 to 0.8, so a Discount still at 1 shows the refused lookup
        // wrote nothing.
        addCheckoutCard({"C3", 100, "01", "1", "n", 0, status});
        addBill({"B1"});
        addLine({"F1", "B1", "000002", 1, 50});
        const MemberLookup r = LoadCheckoutMember(kB1, typed, typed);
        QVERIFY(!r.found());
        QCOMPARE(r.message(), refusal);
        QCOMPARE(r.clearPanel, clear);
        QCOMPARE(value("SELECT Discount FROM SY_OrderDetail"), 1.0);
    }

    void memberPhoto() {
        Fixture f;
        addCheckoutCard({"C1", 100, "02"});
        addBill({"B1", "C1"});
        db::execute("INSERT INTO HY_Photo (CardCode, Photo1) VALUES ('C1', :p)",
                    {{"p", QByteArray("\xff\xd8jpeg")}});
        // Photo1's bytes come back unchanged.
        const MemberLookup r = LoadCheckoutMember(kB1, QStringLiteral("C1"), {});
        QVERIFY(r.photo);
        QCOMPARE(*r.photo, QByteArray("\xff\xd8jpeg"));
    }

    // Hand price and hand discount of a line, with their refusals and log rows.
    void handEdits() {
        Fixture f;
        addBill({"B1"});
        // 000006 allows a hand price; 000005 is timed by rule "01".
        addLine({"S1", "B1", "000006", 2, 30});
        addLine({"T1", "B1", "000005", 1, 0});
        // A timed line is refused a hand price even though its item has isEditPrice 'y'.
        QCOMPARE(EditLinePrice("T1", 5, kNow).message(),
                 QStringLiteral("计时项目[000005],不允许修改单价!"));
        QCOMPARE(EditLinePrice("S1", -1, kNow).message(), QStringLiteral("项目单价不能小于0!"));
        QCOMPARE(EditLineDiscount("S1", 1.5).message(), QStringLiteral("折扣率不能小于0或大于1!"));
        // None of the three refusals leaves a log row.
        QCOMPARE(count("SYS_LOG"), 0);

        // 2 × 25.5 × 1 = 51. The line records memo, user and old-to-new text, and SYS_LOG gets one
        // row.
        QCOMPARE(EditLinePrice("S1", 25.5, kNow).message(), QString());
        auto row = db::firstRow("SELECT price, Discount, MoneyTotal, DiscountMemo, editPriceUser, "
                                "editPriceMemo FROM SY_OrderDetail WHERE kvouCode = 'S1'");
        QCOMPARE(row->value(0).toDouble(), 25.5);
        QCOMPARE(row->value(1).toDouble(), 1.0);
        QCOMPARE(row->value(2).toDouble(), 51.0);
        QCOMPARE(row->value(3).toString(), QStringLiteral("手改单价"));
        QCOMPARE(row->value(4).toString(), QStringLiteral("admin"));
        QCOMPARE(row->value(5).toString(), QStringLiteral("修改单价：[30]->[25.5]"));
        QCOMPARE(text("SELECT Memo FROM SYS_LOG WHERE MA_NM = '修改单价'"),
                 QStringLiteral("单号[B1]项目编码[000006]修改单价[30]->25.5"));

        // Rate 0 is accepted at the bound and takes the money to 0.
        QCOMPARE(EditLineDiscount("S1", 0).message(), QString());
        row = db::firstRow("SELECT Discount, MoneyTotal, DiscountMemo FROM SY_OrderDetail WHERE "
                           "kvouCode = 'S1'");
        QCOMPARE(row->value(0).toDouble(), 0.0);
        QCOMPARE(row->value(1).toDouble(), 0.0);
        QCOMPARE(row->value(2).toString(), QStringLiteral("手改折扣"));
        QCOMPARE(text("SELECT Memo FROM SYS_LOG WHERE MA_NM = '修改折扣率'"),
                 QStringLiteral("单号[B1]项目编码[000006]修改折扣率[1]->0"));

        // A line of a bill checked out meanwhile is not changed.
        db::execute("UPDATE SY_OrderDetail SET isCheckOut = 'y'");
        // Refused once the line is checked out.
        QCOMPARE(EditLinePrice("S1", 20, kNow).message(),
                 QStringLiteral("此单已结账或已取消,请刷新!"));
    }

    // Timed lines are charged by their rule before the summing.
    void timeVectors_data() {
        // mode, delay, minuteMode and lower fill PriceRuleMode, DelayMinute, CalMinuteMode and
        // LowerMoney; charge is the expected price and minutes the expected MinsTotal.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("minuteMode");
        QTest::addColumn<double>("lower");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("charge");
        QTest::addColumn<int>("minutes");
        // clang-format off
        QTest::newRow("slots") << "1" << 10 << "1" << 0.0 << "2026-12-12 17:30:00" << "2026-12-12 19:10:00" << 1.0 << 125.0 << 90;
        // The figures fit 90 minutes taken up to 120 by the minute rows (remainder 30 after one
        // hour counted as 60), charged from 17:40: 20 + 100 × 1.5 = 170.
        QTest::newRow("slots by remainders") << "1" << 10 << "2" << 0.0 << "2026-12-12 17:30:00"
                                             << "2026-12-12 19:10:00" << 1.0 << 170.0 << 120;
        // The minimum lifts 125 to 200 while the minutes stay 90.
        QTest::newRow("slots with a minimum") << "1" << 10 << "1" << 200.0 << "2026-12-12 17:30:00"
                                              << "2026-12-12 19:10:00" << 1.0 << 200.0 << 90;
        // 10:00 to 12:30 is 150 minutes: the first hour at 50 and 1.5 hours at 30, 50 + 45 = 95.
        QTest::newRow("bands") << "2" << 0 << "1" << 0.0 << "2026-12-12 10:00:00" << "2026-12-12 12:30:00" << 1.0 << 95.0 << 150;
        // An empty end parses to an invalid QDateTime. The expected 90 minutes match counting to
        // kNow: 50 + 0.5 × 30 = 65.
        QTest::newRow("bands, running to now") << "2" << 0 << "1" << 0.0 << "2026-12-12 12:30:00" << "" << 1.0 << 65.0 << 90;
        // The line's rate halves MoneyTotal to 47.5; price and Itemprice stay 95.
        QTest::newRow("bands, discounted") << "2" << 0 << "1" << 0.0 << "2026-12-12 10:00:00"
                                           << "2026-12-12 12:30:00" << 0.5 << 95.0 << 150;
        // All 10 minutes fall inside the delay, so charge and minutes are 0 and the minimum is not
        // applied.
        QTest::newRow("within the delay") << "1" << 10 << "1" << 200.0 << "2026-12-12 17:30:00" << "2026-12-12 17:40:00" << 1.0 << 0.0 << 0;
        // clang-format on
    }
    void timeVectors() {
        QFETCH(QString, mode);
        QFETCH(int, delay);
        QFETCH(QString, minuteMode);
        QFETCH(double, lower);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(double, discount);
        QFETCH(double, charge);
        QFETCH(int, minutes);
        Fixture f;
        db::execute("INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, PriceRuleMode, "
                    "DelayMinute, CalMinuteMode, LowerMoney, HighMoney) VALUES ('01', '计时', "
                    ":m, :d, :cm, :low, 0)",
                    {{"m", mode}, {"d", delay}, {"cm", minuteMode}, {"low", lower}});
        // All eight price columns carry the same figure, so the charge doesn't depend on which one
        // the day picks.
        db::execute("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, EndTime, Price1, "
                    "Price2, Price3, Price4, Price5, Price6, Price7, Price8) VALUES "
                    "('01', '08:00', '18:00', 60, 60, 60, 60, 60, 60, 60, 60), "
                    "('01', '18:00', '22:00', 90, 90, 90, 90, 90, 90, 90, 90)");
        db::execute("INSERT INTO Sp_PriceRuleOfHour (PriceRuleCode, StartHour, EndHour, Price1, "
                    "Price2, Price3, Price4, Price5, Price6, Price7, Price8) VALUES "
                    "('01', 1, 1, 50, 50, 50, 50, 50, 50, 50, 50), "
                    "('01', 2, 99, 30, 30, 30, 30, 30, 30, 30, 30)");
        db::execute("INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) VALUES "
                    "('01', 15, 30), ('01', 59, 60)");
        addBill({"B1"});
        addLine({"T1", "B1", "000005", 1, 0, discount});
        addLine({"P1", "B1", "000001", 2, 10});
        // Both lines get a stale MoneyTotal of 3, so the recalculation must overwrite it; P1 then
        // loses its times and is the untimed line.
        db::execute("UPDATE SY_OrderDetail SET BegDateTime = :b, EndDateTime = :e, MoneyTotal = 3 "
                    "WHERE kvouCode IN ('T1', 'P1')",
                    {{"b", db::toDbDateTime(QDateTime::fromString(begin, "yyyy-MM-dd HH:mm:ss"))},
                     {"e", db::toDbDateTime(QDateTime::fromString(end, "yyyy-MM-dd HH:mm:ss"))}});
        db::execute("UPDATE SY_OrderDetail SET BegDateTime = NULL, EndDateTime = NULL WHERE "
                    "kvouCode = 'P1'");

        // kNow is the time an open-ended line is counted to.
        pro_CalPriceRuleItemMoney(kB1, kNow);
        const auto t = db::firstRow("SELECT price, Itemprice, MoneyTotal, MinsTotal FROM "
                                    "SY_OrderDetail WHERE kvouCode = 'T1'");
        QCOMPARE(t->value(0).toDouble(), charge);
        QCOMPARE(t->value(1).toDouble(), charge);
        QCOMPARE(t->value(2).toDouble(), charge * discount);
        QCOMPARE(t->value(3).toInt(), minutes);
        // Other lines: the receivable follows price, quantity and rate.
        QCOMPARE(value("SELECT MoneyTotal FROM SY_OrderDetail WHERE kvouCode = 'P1'"), 20.0);
        // The charge counts in the totals as the line's list price.
        const LineTotals totals = SumOrderLines(LoadCheckoutLines(kB1));
        QCOMPARE(totals.ItemMoney, charge + 20);
        QCOMPARE(totals.PriceRuleMoney, charge);
    }

    // Goods leave the workstation's stock at checkout, gifts too, even below zero; a line
    // with a salesperson earns the commission.
    void stockAndCommission() {
        Fixture f;
        addBill({"B1"});
        // Due 64: W1 10 + T1 3 × 8 + S1 30; gifts W2 and S2 are not charged.
        addLine({"W1", "B1", "000004", 2, 5});
        addLine({"W2", "B1", "000004", 1, 5, 1, true});
        addLine({"T1", "B1", "000007", 3, 8, 1, false, -1, "HR0001"});
        addLine({"S1", "B1", "000006", 1, 30, 1, false, -1, "HR0001"});
        addLine({"S2", "B1", "000006", 1, 30, 1, true, -1, "HR0001"});
        const CheckoutCommitResult r = CommitCheckout(commitInput(kB1, {cash(64)}));
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // 000004 loses 2 + 1 gift: 10 → 7. 000007 goes from 0 to -3 without a refusal.
        QCOMPARE(value("SELECT kcNumber FROM Sp_stock WHERE ItemCode = '000004'"), 7.0);
        QCOMPARE(value("SELECT kcNumber FROM Sp_stock WHERE ItemCode = '000007'"), -3.0);
        // Three sale moves, W1, W2 and T1; the shoes 000006 have no stock row.
        QCOMPARE(value("SELECT COUNT(*) FROM Sp_StockMove WHERE MoveKind = 'XS' AND vouCode = "
                       "'B1'"),
                 3.0);
        // T1: 3 per piece × 3 = 9. S1: 10% of 30 = 3. Gift S2 earns 0, and so does W1, with no
        // salesperson.
        QCOMPARE(value("SELECT TcMoney FROM SY_OrderDetail WHERE kvouCode = 'T1'"), 9.0);
        QCOMPARE(value("SELECT TcMoney FROM SY_OrderDetail WHERE kvouCode = 'S1'"), 3.0);
        QCOMPARE(value("SELECT TcMoney FROM SY_OrderDetail WHERE kvouCode = 'S2'"), 0.0);
        QCOMPARE(value("SELECT TcMoney FROM SY_OrderDetail WHERE kvouCode = 'W1'"), 0.0);
    }

    // Refusals inside the transaction leave everything as it was.
    void refusals_data() {
        // change is SQL run after the input is built; reload is the expected flag asking the
        // caller to reload.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("reload");
        // clang-format off
        QTest::newRow("no stock row") << "DELETE FROM Sp_stock WHERE ItemCode = '000004'" << "项目[000004]在本机仓库无库存记录!" << false;
        QTest::newRow("line added meanwhile")
            << "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, "
               "price, MoneyTotal) VALUES ('X1', 'B1', '000001', 1, 10, 10, 10)"
            << "账单已变更,请重新结账!" << true;
        QTest::newRow("deposit taken meanwhile")
            << "INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
               "CheckoutMoney) VALUES ('YJ1', 2, 'Cash', 5)"
            << "账单已变更,请重新结账!" << true;
        QTest::newRow("checked out elsewhere")
            << "UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'B1'"
            << "此单已结账或已取消,请刷新!" << false;
        QTest::newRow("cancelled elsewhere") << "UPDATE SY_OpenOrder SET isCancel = 'y' WHERE vouCode = 'B1'" << "此单已结账或已取消,请刷新!" << false;
        // A close row for kNow's month.
        QTest::newRow("closed month") << "INSERT INTO Sp_MonthClose (yymm) VALUES ('2026-12')" << "[2026-12]已月结,不能再变动库存!" << false;
        // clang-format on
    }
    void refusals() {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        QFETCH(bool, reload);
        Fixture f;
        addCheckoutCard({"C1", 500, "02"});
        addBill({"B1", "C1", "S01"});
        addLine({"W1", "B1", "000004", 2, 5});
        addLine({"L1", "B1", "000001", 1, 40});
        addDeposit("YJ1", "B1", 10);
        // Due 10 + 40 - 10 deposit = 40, paid by card.
        const CheckoutCommitInput in = commitInput(kB1, {card(40)}, "C1");
        QCOMPARE(in.shownDue, 40.0);
        db::execute(change);
        const CheckoutCommitResult r = CommitCheckout(in);
        QCOMPARE(r.message(), refusal);
        QCOMPARE(r.reload, reload);
        QCOMPARE(count("SY_CheckOrder"), 0);
        QCOMPARE(count("SY_CheckDetail"), 0);
        QCOMPARE(count("HY_Cardio"), 0);
        QCOMPARE(count("Sp_StockMove"), 0);
        // Balance, wristband and deposit are as before the commit.
        QCOMPARE(value("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'"), 500.0);
        QCOMPARE(text("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'S01'"),
                 QStringLiteral("ZY"));
        QCOMPARE(value("SELECT COUNT(*) FROM SY_OrderDeposita WHERE isCheckout = 'y'"), 0.0);
    }

    // Deposits above the bill give a negative due, refunded by a negative payment row.
    void depositRefund() {
        Fixture f;
        addBill({"B1"});
        // 5 × 10 = 50 against an 80 deposit gives a due of -30.
        addLine({"L1", "B1", "000001", 5, 10});
        addDeposit("YJ1", "B1", 80);
        const CheckoutCommitInput in = commitInput(kB1, {cash(-30)});
        QCOMPARE(in.shownDue, -30.0);
        const CheckoutCommitResult r = CommitCheckout(in);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(storedPayments(), (Entries{cash(-30)}));
        QCOMPARE(value("SELECT RealMoney FROM SY_CheckOrder"), -30.0);
        // The head keeps the 80 deposit, and the deposit takes the voucher.
        QCOMPARE(value("SELECT YaJiMoney FROM SY_CheckOrder"), 80.0);
        QCOMPARE(text("SELECT ckvouCode FROM SY_OrderDeposita WHERE vouCode = 'YJ1'"), r.vouCode);
    }

    // A card payment needs the loaded member, still on file.
    void cardWithoutMember() {
        Fixture f;
        addBill({"B1"});
        addLine({"L1", "B1", "000001", 1, 10});
        // A card payment with no card code in the input.
        CheckoutCommitResult r = CommitCheckout(commitInput(kB1, {card(10)}));
        QCOMPARE(r.message(), QStringLiteral("如需使用充值卡支付,请输入会员卡号按回车"));
        verifyNothingWritten();
        // A card deleted since its lookup.
        r = CommitCheckout(commitInput(kB1, {card(10)}, "C9"));
        QCOMPARE(r.message(), QStringLiteral("无效的会员卡号[C9]!"));
        verifyNothingWritten();
    }

    // The figures of a checkout with adjustments reach the head as computed.
    void headAmounts() {
        Fixture f;
        addBill({"B1"});
        addLine({"L1", "B1", "000001", 2, 100});         // service fee, 200
        addLine({"F1", "B1", "000002", 1, 50, 0.8});     // discounted to 40
        addLine({"G1", "B1", "000002", 1, 50, 1, true}); // gift
        addDeposit("YJ1", "B1", 20);
        CheckoutCommitInput in = commitInput(kB1, {});
        // By the expected head, these are fee rate 0.1, fee money 5, subtotal rate 0.9 and
        // subtotal money 3, with rounding rule 1 taking 235.5 to 230.
        in.adjustments = CheckoutAdjustments{0.1, 5, 0.9, 3, 1};
        // Recomputed because commitInput figured the due with default adjustments; 20 is the
        // deposit on file.
        const RecalcResult shown =
            RecalcCheckout(SumOrderLines(LoadCheckoutLines(kB1)), in.adjustments, 20, {});
        in.shownDue = shown.amounts.RealMoney;
        in.payments = {cash(in.shownDue)};
        const CheckoutCommitResult r = CommitCheckout(in);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // item 300, gift 50, discount 10, fee 200 × 0.1 + 5 = 25, subtotal 265,
        // subtotal discount 26.5 + 3 = 29.5, 235.5 rounded to 230, due 210.
        const auto h = db::firstRow(
            "SELECT ItemMoney, ItemMoneyisGive, ItemDiscountMoney, ItemMoneyisDiscount, "
            "ItemMoneyisHWF, HWFTotal, TotalMoney, TotalMoneyTotalDiscountMoney, LtGiveMoney, "
            "YaJiMoney, RealMoney, DiscountTotal, HWFRate, HWFMoney, TotalMoneyDiscountRate, "
            "TotalMoneyDiscountMoney FROM SY_CheckOrder");
        // DiscountTotal = item discount 10 + gift 50 + subtotal discount 29.5 + rounding 5.5 = 95.
        const double expected[] = {300, 50,   10,  50, 200, 25,
                                   265, 29.5, 5.5, 20, 210, 10 + 50 + 29.5 + 5.5,
                                   0.1, 5,    0.9, 3};
        // The 1 + offset lets qFuzzyCompare handle expected values of 0, which it cannot compare
        // directly.
        for (int i = 0; i < 16; ++i)
            QVERIFY2(qFuzzyCompare(1 + h->value(i).toDouble(), 1 + expected[i]),
                     qPrintable(QString::number(i)));
    }

    // 折扣率 0.88 on a line of 123.45: the subtotal discount 14.814 is stored as 14.81, and the
    // rounding amount is what the rule took off, 0 under 不抹零; every money column of the
    // head and of the day sums is whole cents.
    void headIsWholeCents_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("lt");
        // 123.45 × 0.12 = 14.814 stored as 14.81, and 123.45 - 14.81 = 108.64 with nothing taken
        // off.
        QTest::newRow("不抹零") << 0 << 108.64 << 0.0;
        // Rule 6 takes 108.64 to 108.6, leaving 0.04.
        QTest::newRow("四舍五入到角") << 6 << 108.6 << 0.04;
    }
    void headIsWholeCents() {
        QFETCH(int, rule);
        QFETCH(double, due);
        QFETCH(double, lt);
        Fixture f;
        // A cost of 1.111 must land in the head as 1.11.
        db::execute("UPDATE Sp_ItemDetail SET CbPrice = 1.111 WHERE ItemCode = '000001'");
        addBill({"B1"});
        addLine({"L1", "B1", "000001", 1, 123.45});
        CheckoutCommitInput in = commitInput(kB1, {});
        in.adjustments.DiscountRate = 0.88;
        in.adjustments.roundingRule = rule;
        // Recomputed with the rate and rule set, so the cash matches what the commit expects.
        in.shownDue = RecalcCheckout(SumOrderLines(LoadCheckoutLines(kB1)), in.adjustments, 0, {})
                          .amounts.RealMoney;
        QCOMPARE(in.shownDue, due);
        in.payments = {cash(due)};
        const CheckoutCommitResult r = CommitCheckout(in);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(value("SELECT LtGiveMoney FROM SY_CheckOrder"), lt);
        QCOMPARE(value("SELECT TotalMoneyTotalDiscountMoney FROM SY_CheckOrder"), 14.81);
        QCOMPARE(value("SELECT ItemChengBen FROM SY_CheckOrder"), 1.11);
        QCOMPARE(value("SELECT LtGiveMoney FROM SY_CheckDaySum"), lt);
        const auto head = db::firstRow(
            "SELECT ItemMoney, ItemChengBen, ItemMoneyisDiscount, ItemDiscountMoney, "
            "ItemMoneyisHWF, HWFTotal, ItemMoneyisGive, TotalMoney, TotalMoneyTotalDiscountMoney, "
            "LtGiveMoney, DiscountTotal, YaJiMoney, RealMoney, SSMoney, ZLMoney FROM "
            "SY_CheckOrder");
        QVERIFY(head);
        for (int i = 0; i < head->count(); ++i) {
            const double amount = head->value(i).toDouble();
            // Exact compare: a stored 14.814 or 108.636 would fail, and the message shows 17
            // digits.
            QVERIFY2(std::round(amount * 100) / 100 == amount,
                     qPrintable(head->fieldName(i) + " " + QString::number(amount, 'g', 17)));
        }
    }

    // Every checkout adds its counted lines to the item day sums: two checkouts of one day and
    // cashier share their item's row, a checkout of the next day has its own, a gift counts in
    // quantity and list price but not in the net amount, a cancelled line not at all; the
    // sums are those worked out again from all checkouts.
    void daySums() {
        Fixture f;
        addBill({"B1"});
        addLine({"L1", "B1", "000001", 2, 10});
        // L2 is a gift and L3 is cancelled below.
        addLine({"L2", "B1", "000001", 1, 10, 1, true});
        addLine({"L3", "B1", "000002", 1, 50});
        db::execute("UPDATE SY_OrderDetail SET isCancel = 'y' WHERE kvouCode = 'L3'");
        addBill({"B2"});
        addLine({"L4", "B2", "000001", 3, 10});
        addLine({"L5", "B2", "000002", 1, 50, 1, true});
        addBill({"B3"});
        addLine({"L6", "B3", "000002", 2, 50});
        // Each checkout pays exactly its freshly figured due in cash.
        const auto checkOut = [](const char* bill) {
            const CheckoutScope scope{QString::fromLatin1(bill), QString()};
            CheckoutCommitInput in = commitInput(scope, {});
            in.payments = {cash(in.shownDue)};
            const CheckoutCommitResult r = CommitCheckout(in);
            QVERIFY2(r.ok(), qPrintable(r.message()));
        };
        checkOut("B1");
        checkOut("B2");
        // Moves the clock a day, so B3 lands on the next day's rows.
        Clock::setFixed(kNow.addDays(1));
        checkOut("B3");

        const auto sums = [] {
            QStringList rows;
            db::Sql q(QStringLiteral("SELECT CheckDate, ItemCode, BanCiCode, CheckOutUser, number, "
                                     "ListMoney, NetMoney, SaleLines FROM SY_ItemDaySum ORDER BY "
                                     "CheckDate, ItemCode"));
            q.exec();
            while (q.next())
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(db::readDate(q.value(0)).toString(Qt::ISODate),
                                 q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString())
                            .arg(q.value(4).toDouble())
                            .arg(q.value(5).toDouble())
                            .arg(q.value(6).toDouble())
                            .arg(q.value(7).toInt());
            return rows;
        };
        // First day, 000001: quantity 2 + 1 + 3 = 6, list 60, net 20 + 30 = 50, two sale lines
        // without the gift. 000002 holds only gift L5: 1, 50, 0, 0. Cancelled L3 is absent.
        const QStringList expected{
            QStringLiteral("2026-12-12 000001 01 admin 6 60 50 2"),
            QStringLiteral("2026-12-12 000002 01 admin 1 50 0 0"),
            QStringLiteral("2026-12-13 000002 01 admin 2 100 100 1"),
        };
        QCOMPARE(sums(), expected);
        // The day's checkouts and payments: two checkouts of 20 + 30 paid in cash, one of 100.
        const auto all = [](const char* table) {
            QStringList rows;
            db::Sql q(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            q.exec();
            while (q.next()) {
                QStringList row;
                // Column 0 is read as a date, the rest as text, and rows are sorted so row order
                // doesn't matter.
                for (int i = 0; i < q.query().record().count(); ++i)
                    row << (i == 0 ? db::readDate(q.value(0)).toString(Qt::ISODate)
                                   : q.value(i).toString());
                rows << row.join(QLatin1Char(' '));
            }
            rows.sort();
            return rows;
        };
        // The first day takes 20 + 30 = 50 in cash, the next day 100.
        QCOMPARE(all("SY_PayDaySum"),
                 (QStringList{QStringLiteral("2026-12-12 01 admin Cash 50"),
                              QStringLiteral("2026-12-13 01 admin Cash 100")}));
        QCOMPARE(value("SELECT Checkouts FROM SY_CheckDaySum WHERE CheckDate = :d",
                       {{"d", db::toDbDate(kNow.date())}}),
                 2.0);
        QCOMPARE(value("SELECT RealMoney FROM SY_CheckDaySum WHERE CheckDate = :d",
                       {{"d", db::toDbDate(kNow.date())}}),
                 50.0);
        // Gifts of the first day: 10 + 50 = 60.
        QCOMPARE(value("SELECT ItemMoneyisGive FROM SY_CheckDaySum WHERE CheckDate = :d",
                       {{"d", db::toDbDate(kNow.date())}}),
                 60.0);
        const QStringList heads = all("SY_CheckDaySum");
        const QStringList payments = all("SY_PayDaySum");
        // The rebuild runs inside an explicit transaction that is committed before reading.
        db::Transaction tx;
        rebuildCheckoutDaySums();
        tx.commit();
        QCOMPARE(sums(), expected);
        QCOMPARE(all("SY_CheckDaySum"), heads);
        QCOMPARE(all("SY_PayDaySum"), payments);
    }

    // Every checkout adds its counted lines' net amounts to its month's item sums: checkouts
    // of the last day of a month and the first of the next fall in their own months, two of
    // one month share the item's row, a gift adds nothing but keeps its item's row, a
    // cancelled line adds nothing; the sums are those worked out again from the day sums.
    void itemMonthSums() {
        Fixture f;
        addBill({"B1"});
        addLine({"L1", "B1", "000001", 2, 10});
        addLine({"L2", "B1", "000002", 1, 50, 1, true});
        addBill({"B2"});
        addLine({"L3", "B2", "000001", 1, 10});
        addLine({"L4", "B2", "000002", 1, 50});
        db::execute("UPDATE SY_OrderDetail SET isCancel = 'y' WHERE kvouCode = 'L4'");
        addBill({"B3"});
        addLine({"L5", "B3", "000001", 3, 10});
        // The clock is set before the input is built, so both the due and the checkout fall at
        // that moment.
        const auto checkOut = [](const char* bill, const QDateTime& at) {
            Clock::setFixed(at);
            const CheckoutScope scope{QString::fromLatin1(bill), QString()};
            CheckoutCommitInput in = commitInput(scope, {});
            in.payments = {cash(in.shownDue)};
            const CheckoutCommitResult r = CommitCheckout(in);
            QVERIFY2(r.ok(), qPrintable(r.message()));
        };
        // The last second of one month and the first instant of the next.
        checkOut("B1", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        checkOut("B2", QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        checkOut("B3", QDateTime(QDate(2027, 1, 20), QTime(12, 0)));
        const auto months = [] {
            QStringList rows;
            db::Sql q(QStringLiteral("SELECT CheckMonth, ItemCode, NetMoney FROM "
                                     "SY_ItemMonthSum ORDER BY CheckMonth, ItemCode"));
            q.exec();
            while (q.next())
                rows << QStringLiteral("%1 %2 %3")
                            .arg(db::readDate(q.value(0)).toString(Qt::ISODate),
                                 q.value(1).toString())
                            .arg(q.value(2).toDouble());
            return rows;
        };
        // First month: 000001 20, and 000002 0 from gift L2. Next month: 10 + 30 = 40, with no
        // 000002 row from cancelled L4.
        const QStringList expected{QStringLiteral("2026-12-01 000001 20"),
                                   QStringLiteral("2026-12-01 000002 0"),
                                   QStringLiteral("2027-01-01 000001 40")};
        QCOMPARE(months(), expected);
        db::Transaction tx;
        rebuildCheckoutDaySums();
        tx.commit();
        QCOMPARE(months(), expected);
    }

    // The day sums add each checkout in whole cents, and quantities to their decimals: ten
    // checkouts of 0.1 of an item at 1.00 come to 1.00 and a quantity of 1 on the day, not
    // 0.99999999999999989, and so do the sums worked out again.
    void daySumsInWholeCents() {
        Fixture f;
        for (int i = 1; i <= 10; ++i) {
            const QString bill = QStringLiteral("B%1").arg(i);
            addBill({bill});
            // 0.1 of an item at 1.00 gives a due of 0.10 each time.
            addLine({QStringLiteral("L%1").arg(i), bill, "000001", 0.1, 1.0});
            CheckoutCommitInput in = commitInput(CheckoutScope{bill, QString()}, {});
            QCOMPARE(in.shownDue, 0.10);
            in.payments = {cash(in.shownDue)};
            const CheckoutCommitResult r = CommitCheckout(in);
            QVERIFY2(r.ok(), qPrintable(r.message()));
        }
        const auto exactly = [](const char* sql, double expected) {
            const double stored = value(sql);
            // Plain == on purpose: a sum of 0.99999999999999989 must fail.
            QVERIFY2(stored == expected,
                     qPrintable(QString::fromLatin1(sql) + " " + QString::number(stored, 'g', 17)));
        };
        const auto check = [&] {
            exactly("SELECT ItemMoney FROM SY_CheckDaySum", 1.0);
            exactly("SELECT TotalMoney FROM SY_CheckDaySum", 1.0);
            exactly("SELECT RealMoney FROM SY_CheckDaySum", 1.0);
            exactly("SELECT CheckoutMoney FROM SY_PayDaySum", 1.0);
            exactly("SELECT ListMoney FROM SY_ItemDaySum", 1.0);
            exactly("SELECT NetMoney FROM SY_ItemDaySum", 1.0);
            exactly("SELECT number FROM SY_ItemDaySum", 1.0);
            exactly("SELECT NetMoney FROM SY_ItemMonthSum", 1.0);
        };
        check();
        db::Transaction tx;
        rebuildCheckoutDaySums();
        tx.commit();
        check();
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstCocommitCheckout)
#include "support/MemberSeed.h"
#include "tst_cocommit_checkout.moc"
