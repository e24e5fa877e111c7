/*
 * Table-driven checks of the card rules that need no database. They cover recharge tier choice and
 * amounts, recharge commission, the share a correction takes back, overdraft cover, short amount
 * forms and transfer memos, half-even rounding, and the refusals, memos and names of card
 * maintenance. Each _data slot lists named rows, and its paired slot fetches one row at a time and
 * compares the result of a single call. Nothing here builds a widget, so the test runs without an
 * application object.
 */
#include "members/rules/CardStatusRules.h"
#include "members/rules/PointsRounding.h"
#include "members/rules/RechargeRules.h"

#include <QtTest>

#include <cmath>

using namespace vadu::members;

using Tiers = std::vector<RechargeTier>;
// Registers the tier list as a metatype so QTest can use it as a column type.
Q_DECLARE_METATYPE(Tiers)

class TstCardRules : public QObject {
    Q_OBJECT

private slots:
    // Gift and commission: the tier by |d| (ties to the first entered), the amount by sign(d).
    void tierAmounts_data() {
        QTest::addColumn<Tiers>("tiers");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("amount");
        // The rows read the first three fields as threshold, rate and fixed amount. 1100 picks the
        // 1000 tier: 1100 × 0.1 + 50 = 160. 600 picks the 500 tier: 600 × 0.05 = 30. Exactly 1000
        // already counts as reaching the higher tier: 100 + 50 = 150.
        const Tiers two{{500, 0.05, 0, 1}, {1000, 0.1, 50, 2}};
        // clang-format off
        QTest::newRow("worked example") << two << 1100.0 << 160.0;
        QTest::newRow("lower tier") << two << 600.0 << 30.0;
        QTest::newRow("exactly on a tier") << two << 1000.0 << 150.0;
        QTest::newRow("below every tier") << two << 499.99 << 0.0;
        QTest::newRow("correction takes back its gift") << two << -1100.0 << -160.0;
        // The tier is chosen by |−100| and the sign applied afterwards: −(100 × 0.1 + 5) = −15.
        QTest::newRow("zero tier on a correction") << Tiers{{0, 0.1, 5, 1}} << -100.0 << -15.0;
        // Both tiers start at 100, and the expected 10 is the second tier's 100 × 0.1, not the
        // first tier's 20. So the tie is not settled by list position; the tier that wins carries
        // the smaller fourth field, 3 against 7.
        QTest::newRow("tie: first entered") << Tiers{{100, 0.2, 0, 7}, {100, 0.1, 0, 3}} << 100.0 << 10.0;
        // 10.5 × 0.033 = 0.3465, which is stored to the cent as 0.35.
        QTest::newRow("cents") << Tiers{{0, 0.033, 0, 1}} << 10.5 << 0.35;
        QTest::newRow("no tiers") << Tiers{} << 100.0 << 0.0;
        // clang-format on
    }
    void tierAmounts() {
        QFETCH(Tiers, tiers);
        QFETCH(double, d);
        QFETCH(double, amount);
        // With no tiers, chooseTier gives tierAmount nothing to apply, and the amount is 0.
        QCOMPARE(tierAmount(d, chooseTier(tiers, d)), amount);
    }

    // The commission a recharge of d carries, its tier giving `tier`, with `standing` left by
    // the card's earlier commissions on `money` recharged.
    void commission_data() {
        // Under rule "y" the commission is paid only while nothing is standing, and a correction
        // takes back a share of what stands. Under "x" every recharge pays the full tier amount. A
        // blank salesperson, rule "n" or an empty rule pays nothing.
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("tier");
        QTest::addColumn<double>("standing");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("commission");
        // clang-format off
        QTest::newRow("first only, first") << "S1" << "y" << 100.0 << 10.0 << 0.0 << 0.0 << 10.0;
        QTest::newRow("first only, later") << "S1" << "y" << 100.0 << 10.0 << 10.0 << 100.0 << 0.0;
        // 1e-9 left by an earlier full correction counts as nothing standing, so the first-time
        // commission is paid again.
        QTest::newRow("first only, after a full correction") << "S1" << "y" << 100.0 << 10.0 << 1e-9 << 0.0 << 10.0;
        QTest::newRow("first only, correction takes back") << "S1" << "y" << -100.0 << 0.0 << 10.0 << 100.0 << -10.0;
        // Correcting 100 of 600 recharged takes back 10 × 100 / 600 = 1.666…, stored as −1.67.
        QTest::newRow("first only, correction of a part") << "S1" << "y" << -100.0 << 0.0 << 10.0 << 600.0 << -1.67;
        // A correction of 600 against 100 recharged takes back no more than the 10 that stands.
        QTest::newRow("first only, correction beyond the money") << "S1" << "y" << -600.0 << 0.0 << 10.0 << 100.0 << -10.0;
        QTest::newRow("first only, correction with nothing standing") << "S1" << "y" << -100.0 << 0.0 << 0.0 << 100.0 << 0.0;
        QTest::newRow("every time") << "S1" << "x" << 100.0 << 10.0 << 10.0 << 100.0 << 10.0;
        // Under "x" a correction follows the same share: 100 of 200 takes back half of the 20
        // standing.
        QTest::newRow("every time, correction of a half") << "S1" << "x" << -100.0 << 0.0 << 20.0 << 200.0 << -10.0;
        QTest::newRow("every time, correction with nothing standing") << "S1" << "x" << -100.0 << 0.0 << 0.0 << 100.0 << 0.0;
        // A salesperson code of a single space is treated like having none, for a recharge and for
        // a correction alike.
        QTest::newRow("no salesperson") << " " << "x" << 100.0 << 10.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no salesperson, correction") << " " << "x" << -100.0 << 0.0 << 10.0 << 100.0 << 0.0;
        QTest::newRow("no commission") << "S1" << "n" << 100.0 << 10.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("unknown rule") << "S1" << "" << 100.0 << 10.0 << 0.0 << 0.0 << 0.0;
        // clang-format on
    }
    void commission() {
        QFETCH(QString, sale);
        QFETCH(QString, rule);
        QFETCH(double, d);
        QFETCH(double, tier);
        QFETCH(double, standing);
        QFETCH(double, money);
        QFETCH(double, commission);
        // The brace pair passes the standing commission first, then the money recharged that it
        // was earned on.
        QCOMPARE(rechargeCommission(sale, rule, d, tier, {standing, money}), commission);
    }

    // A correction takes back of what stands the part its amount is of the standing money, in
    // cents and never more than stands; reaching all the money takes back all that stands,
    // whatever cents earlier pieces rounded away.
    void correctionTakeBack_data() {
        // Given is the commission standing and money is what it was earned on. A row's take-back
        // is −given × |d| / money rounded to the cent, capped at −given.
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("takeBack");
        // clang-format off
        QTest::newRow("whole") << -500.0 << 50.0 << 500.0 << -50.0;
        QTest::newRow("half") << -250.0 << 50.0 << 500.0 << -25.0;
        // 50 × 1 / 500 = 0.1, even though an amount of 1 would reach no gift tier.
        QTest::newRow("below every tier") << -1.0 << 50.0 << 500.0 << -0.1;
        QTest::newRow("a cent rounds to nothing") << -0.01 << 50.0 << 500.0 << 0.0;
        // 50 × 0.05 / 500 = 0.005, which rounds away from zero to −0.01, while 0.001 in the row
        // above rounds to 0.
        QTest::newRow("half a cent rounds away from zero") << -0.05 << 50.0 << 500.0 << -0.01;
        QTest::newRow("a third") << -100.0 << 50.0 << 300.0 << -16.67;
        // The last piece reaches all the remaining money, so it takes back the full 16.66 standing
        // rather than a recomputed share.
        QTest::newRow("the rest after rounded pieces") << -166.66 << 16.66 << 166.66 << -16.66;
        QTest::newRow("beyond the money") << -800.0 << 50.0 << 500.0 << -50.0;
        // With no money, or negative money, standing, any correction takes back everything given.
        QTest::newRow("no money standing") << -10.0 << 50.0 << 0.0 << -50.0;
        QTest::newRow("money standing below zero") << -10.0 << 50.0 << -30.0 << -50.0;
        QTest::newRow("nothing stands") << -100.0 << 0.0 << 500.0 << 0.0;
        // A negative amount given yields no take-back rather than a positive one.
        QTest::newRow("more taken back than given") << -100.0 << -5.0 << 500.0 << 0.0;
        QTest::newRow("not a correction") << 100.0 << 50.0 << 500.0 << 0.0;
        // Both sums are 0.30000000000000004, so |d| falls just short of the money; it still counts
        // as reaching it, and the result is exactly −0.3.
        QTest::newRow("float noise in the sums") << -0.3 << 0.1 + 0.2 << 0.1 + 0.2 << -0.3;
        // clang-format on
    }
    void correctionTakeBack() {
        QFETCH(double, d);
        QFETCH(double, given);
        QFETCH(double, money);
        QFETCH(double, takeBack);
        const double got = vadu::members::correctionTakeBack(d, {given, money});
        QCOMPARE(got, takeBack);
        // A zero result must also be a positive zero: the sign bit is tolerated only on non-zero
        // take-backs.
        QVERIFY(!std::signbit(got) || got != 0);
    }

    void balanceAllowance_data() {
        QTest::addColumn<QString>("isOverdraft");
        QTest::addColumn<double>("overdraft");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("change");
        QTest::addColumn<bool>("covers");
        // A positive change is always covered, even from a balance of −50.
        QTest::newRow("rise always") << "n" << 0.0 << -50.0 << 10.0 << true;
        // Without the overdraft flag the balance may reach exactly 0, and one cent further is
        // refused.
        QTest::newRow("to zero") << "n" << 0.0 << 100.0 << -100.0 << true;
        QTest::newRow("below zero") << "n" << 0.0 << 100.0 << -100.01 << false;
        // With the flag and an allowance of 50, the balance may fall to −50: 100 − 150 is covered,
        // 100 − 150.01 is not.
        QTest::newRow("within allowance") << "y" << 50.0 << 100.0 << -150.0 << true;
        QTest::newRow("beyond allowance") << "y" << 50.0 << 100.0 << -150.01 << false;
        // With the flag set, an allowance of 0 means no limit at all.
        QTest::newRow("allowance 0: no limit") << "y" << 0.0 << 0.0 << -99999.0 << true;
        // An allowance without the flag counts for nothing.
        QTest::newRow("allowance without flag") << "n" << 50.0 << 0.0 << -1.0 << false;
    }
    void balanceAllowance() {
        QFETCH(QString, isOverdraft);
        QFETCH(double, overdraft);
        QFETCH(double, balance);
        QFETCH(double, change);
        QFETCH(bool, covers);
        QCOMPARE(balanceCovers(balance, change, overdraftAllowance(isOverdraft, overdraft)),
                 covers);
    }

    void shortForms() {
        // shortAmount drops trailing zeros and snaps float noise to the nearest short form: 0.1 +
        // 0.2 gives "0.3", 179.99999999999997 gives "180", and −0.001 gives "0" with no sign.
        QCOMPARE(shortAmount(100), QStringLiteral("100"));
        QCOMPARE(shortAmount(12.5), QStringLiteral("12.5"));
        QCOMPARE(shortAmount(0.1 + 0.2), QStringLiteral("0.3"));
        QCOMPARE(shortAmount(-0.001), QStringLiteral("0"));
        QCOMPARE(shortAmount(179.99999999999997), QStringLiteral("180"));
        // The transfer memos put the amount in that short form, followed by the other card's code
        // and member name.
        QCOMPARE(transferOutMemo(100, "B1", "王五"), QStringLiteral("转账[100]至[B1 王五]"));
        QCOMPARE(transferInMemo(12.5, "A1", "张三"), QStringLiteral("接收转账[12.5]从[A1 张三]"));
        // Exact halves round to the even neighbour on both sides of zero; 2.6 is not a half and
        // rounds normally to 3.
        QCOMPARE(roundSnappedHalfEven(2.5), 2.0);
        QCOMPARE(roundSnappedHalfEven(3.5), 4.0);
        QCOMPARE(roundSnappedHalfEven(-2.5), -2.0);
        QCOMPARE(roundSnappedHalfEven(2.6), 3.0);
    }

    // Which statuses each maintenance operation refuses, and with which words.
    void maintenanceStatus_data() {
        // An empty refusal means the operation is allowed. Freeze refuses frozen and lost cards,
        // activate refuses active cards and a missing status, lose refuses only lost cards, and
        // extend refuses frozen and lost cards.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("freeze active") << "DJ" << "1" << "";
        // Freezing a frozen card has its own wording, unlike the refusal that extension gives for
        // the same status.
        QTest::newRow("freeze frozen") << "DJ" << "2" << "会员卡号[X]已冻结!";
        QTest::newRow("freeze lost") << "DJ" << "3" << "会员卡号[X]已挂失,暂不能使用!";
        QTest::newRow("activate active") << "JH" << "1" << "会员卡号[X]已是激活状态!";
        QTest::newRow("activate without status") << "JH" << "" << "会员卡号[X]已是激活状态!";
        QTest::newRow("activate frozen") << "JH" << "2" << "";
        QTest::newRow("activate lost") << "JH" << "3" << "";
        QTest::newRow("lose active") << "GS" << "1" << "";
        QTest::newRow("lose frozen") << "GS" << "2" << "";
        QTest::newRow("lose lost") << "GS" << "3" << "会员卡号[X]已挂失!";
        QTest::newRow("extend active") << "XQ" << "1" << "";
        QTest::newRow("extend frozen") << "XQ" << "2" << "会员卡号[X]已冻结,暂不能使用!";
        QTest::newRow("extend lost") << "XQ" << "3" << "会员卡号[X]已挂失,暂不能使用!";
        // clang-format on
    }
    void maintenanceStatus() {
        QFETCH(QString, op);
        QFETCH(QString, status);
        QFETCH(QString, refusal);
        // "X" is the card code, which each refusal shows between the brackets.
        QCOMPARE(maintenanceStatusRefusal(op, status, "X"), refusal);
    }

    void maintenanceTexts() {
        // Status "2" and status "3" each get a refusal that names the card; status "1" gets none.
        QCOMPARE(cardStatusRefusal("2", "A"), QStringLiteral("会员卡号[A]已禁用,暂不能使用!"));
        QCOMPARE(cardStatusRefusal("3", "A"), QStringLiteral("会员卡号[A]已挂失,暂不能使用!"));
        QCOMPARE(cardStatusRefusal("1", "A"), QString());
        QCOMPARE(activationMemo("2"), QStringLiteral("冻结-->激活"));
        QCOMPARE(activationMemo("3"), QStringLiteral("挂失-->激活"));
        QCOMPARE(extensionMemo("2026-01-31", "2027-01-31"),
                 QStringLiteral("原有效期[2026-01-31]-->现有效期[2027-01-31]"));
        // Codes "01" to "08" map in order onto these names; any other code, including an empty
        // one, gets the fallback name.
        const QStringList names{"冻结", "激活", "挂失",     "补卡",
                                "换卡", "续期", "加减积分", "积分清零"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(maintenanceName(QStringLiteral("0%1").arg(i + 1)), names[i]);
        QCOMPARE(maintenanceName("09"), QStringLiteral("其它"));
        QCOMPARE(maintenanceName(""), QStringLiteral("其它"));
        // Extension logs as "06", the sixth name in the list above. Losing a card sets status "3",
        // the status that losing again refuses. "BK" has no log code.
        QCOMPARE(maintenanceKind("XQ").logCode, QStringLiteral("06"));
        QCOMPARE(maintenanceKind("GS").newStatus, QStringLiteral("3"));
        QVERIFY(maintenanceKind("BK").logCode.isEmpty());
    }
};

// The rules need no application object, so QTEST_APPLESS_MAIN is enough.
QTEST_APPLESS_MAIN(TstCardRules)
#include "tst_card_rules.moc"
