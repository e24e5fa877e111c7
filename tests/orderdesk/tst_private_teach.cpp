/*
 * Checks the private-teaching money and hours rules by calling the operation functions directly,
 * each case on a fresh database with the trainers seeded and admin logged in. A purchase debits
 * the card, adds spending and points, and writes one card-ledger row, and a refund reverses these.
 * A consumption adds used hours to the purchase without charging the card. A trainer change and a
 * transfer rewrite the purchase and write a log row, and the list filter builds bound SQL
 * conditions. Each refusal is checked both by its message text and by row counts showing that
 * nothing was written.
 */
#include "PrivateTeachFixture.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"
#include "orderdesk/privateteach/PurchaseChanges.h"
#include "orderdesk/privateteach/PurchaseOperations.h"
#include "orderdesk/privateteach/TSY_PrivateTeachXFfrm.h"
#include "orderdesk/privateteach/TrainingFilter.h"
#include "reports/procedures/ReportProcedures.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

namespace {

// A fresh database with the trainers, "admin" logged in.
struct TeachFixture {
    // Declared first so that the database exists before the constructor logs in and seeds the
    // trainers.
    TestDatabase db;
    TPubDM dm;
    TeachFixture() {
        // Purchases and consumptions record this user as CreateUser.
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
    }
};

// The text of a check's refusal; empty when it passes.
QString textOf(const framework::Check& check) {
    // A Check tests true when it holds a refusal, and the refusal's text is read through ->.
    return check ? check->text : QString();
}

// A purchase that must be saved; its number.
QString bought(const PurchaseInput& in) {
    // qFatal stops the whole run, because the setups that use this helper only make sense if the
    // purchase is saved.
    const PurchaseResult r = PurchasePrivateTeach(in);
    if (!r.ok())
        qFatal("purchase refused: %s", qPrintable(r.message()));
    return r.vouCode;
}

// Uses a fixed desk name and shift 01, which consumptionRowAndDelete reads back from the stored
// row.
ConsumptionInput consumption(const QString& card, const QString& sj, double hours,
                             const QString& password = {}) {
    ConsumptionInput in;
    in.CardCode = card;
    in.sjvouCode = sj;
    in.hours = hours;
    in.password = password;
    in.MC_NM = QStringLiteral("DESK1");
    in.BanCiCode = QStringLiteral("01");
    return in;
}

// Every digit of a stored double, so that 3.3000000000000003 is not taken for 3.3.
QString exactText(double v) {
    return QString::number(v, 'g', 17);
}

int scalarCount(const char* sql) {
    // Returns the first value of the query as an int.
    return db::scalar(QString::fromUtf8(sql)).toInt();
}

} // namespace

class TstPrivateTeach : public QObject {
    Q_OBJECT

private slots:
    // Whether the card covers the amount: balance, overdraft flag and allowance, any kind.
    void cover_data() {
        // Each row gives the card balance, card kind, overdraft flag and allowance, the price of
        // one hour, and the expected refusal, which is empty when the purchase is saved.
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("overdraft");
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("balance 100 buys 100") << 100.0 << "1" << "n" << 0.0 << 100.0 << "";
        QTest::newRow("not 100.01") << 100.0 << "1" << "n" << 0.0 << 100.01 << "卡中余额不足[100.01],请及时充值!";
        // With the flag y, an allowance of 0 means no limit, so a zero balance can buy 5000.
        QTest::newRow("overdraft 0 unlimited") << 0.0 << "1" << "y" << 0.0 << 5000.0 << "";
        // An allowance of 50 lets a balance of 100 reach exactly 150.
        QTest::newRow("overdraft 50 up to 150") << 100.0 << "1" << "y" << 50.0 << 150.0 << "";
        QTest::newRow("overdraft 50 not 150.5") << 100.0 << "1" << "y" << 50.0 << 150.5 << "卡中余额不足[150.5],请及时充值!";
        // The allowance counts only when the flag is y.
        QTest::newRow("flag n ignores the allowance") << 100.0 << "1" << "n" << 50.0 << 101.0 << "卡中余额不足[101],请及时充值!";
        QTest::newRow("count card by its balance") << 30.0 << "2" << "n" << 0.0 << 30.0 << "";
        QTest::newRow("count card short") << 30.0 << "2" << "n" << 0.0 << 31.0 << "卡中余额不足[31],请及时充值!";
        QTest::newRow("period card by its balance") << 30.0 << "3" << "n" << 0.0 << 30.0 << "";
        QTest::newRow("0 hours saves 0") << 0.0 << "1" << "n" << 0.0 << 0.0 << "";
        // clang-format on
    }
    void cover() {
        QFETCH(double, balance);
        QFETCH(QString, kind);
        QFETCH(QString, overdraft);
        QFETCH(double, limit);
        QFETCH(double, price);
        QFETCH(QString, refusal);
        TeachFixture f;
        addCard({"C1", balance, kind, overdraft, limit});
        // A zero price buys zero hours, which makes the amount zero; any other price buys one
        // hour, so the amount equals the price.
        const double hours = price > 0 ? 1 : 0;
        const PurchaseResult r = PurchasePrivateTeach(purchase("C1", price, hours));
        QCOMPARE(r.message(), refusal);
        // A saved purchase writes one purchase row and one ledger row; a refusal writes neither
        // and leaves the balance unchanged.
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM SY_PrivateTeach"), refusal.isEmpty() ? 1 : 0);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM HY_Cardio"), refusal.isEmpty() ? 1 : 0);
        QCOMPARE(cardValue("C1", "CardYuE"), refusal.isEmpty() ? balance - price * hours : balance);
    }

    // 120 × 10 + 2 gift hours: amount 1200, 12 hours; balance −1200, spending and points
    // +1200 with the ledger row saying so.
    void purchaseExample() {
        TeachFixture f;
        addCard({"C1", 2000});
        // 120 per hour for 10 hours, with 2 gift hours.
        const PurchaseResult r = PurchasePrivateTeach(purchase("C1", 120, 10, 2));
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QVERIFY(r.vouCode.startsWith(QLatin1String("SJ")));
        const auto row = db::firstRow("SELECT * FROM SY_PrivateTeach");
        QCOMPARE(row->value("MoneyTotal").toDouble(), 1200.0);
        // NumberTotal includes the gift hours (10 + 2), while MoneyTotal charges only the 10 that
        // were bought.
        QCOMPARE(row->value("NumberTotal").toDouble(), 12.0);
        // No hours have been used yet, so UseNumber stays null rather than 0.
        QVERIFY(row->value("UseNumber").isNull());
        QCOMPARE(row->value("MemberType").toString(), QStringLiteral("1"));
        QCOMPARE(row->value("CardTypeCode").toString(), QStringLiteral("01"));
        QCOMPARE(row->value("CreateUser").toString(), QStringLiteral("admin"));
        QCOMPARE(cardValue("C1", "CardYuE"), 800.0);
        QCOMPARE(cardValue("C1", "XFMoneyTotal"), 1200.0);
        // The card starts with 10 points (see lCardJiFen below), so 10 + 1200 gives 1210.
        QCOMPARE(cardValue("C1", "CardJiFen"), 1210.0);
        QCOMPARE(cardValue("C1", "JiFenTotal"), 1210.0);
        const auto l = db::firstRow("SELECT * FROM HY_Cardio");
        QCOMPARE(l->value("vouCode").toString(), r.ledgerVouCode);
        QCOMPARE(l->value("bill_no").toString(), QStringLiteral("XF"));
        // The ledger row keeps the before, change and after values for both balance and points:
        // 2000 − 1200 = 800.
        QCOMPARE(l->value("lCardYuE").toDouble(), 2000.0);
        QCOMPARE(l->value("AddMoney").toDouble(), -1200.0);
        QCOMPARE(l->value("CardYuE").toDouble(), 800.0);
        QCOMPARE(l->value("lCardJiFen").toDouble(), 10.0);
        QCOMPARE(l->value("AddJiFen").toDouble(), 1200.0);
        QCOMPARE(l->value("CardJiFen").toDouble(), 1210.0);
        QCOMPARE(l->value("ZsMoney").toDouble(), 0.0);
        QCOMPARE(l->value("Memo").toString(), QStringLiteral("私教[HR0001]购买"));
        // lvouCode links the ledger row back to the purchase.
        QCOMPARE(l->value("lvouCode").toString(), r.vouCode);
    }

    // The shift hand-over counts a purchase in the shift its card-ledger row was taken in:
    // 300.00 in shift 1 and 200.00 in shift 10 show apart, and together without a shift.
    void purchaseCountsInItsShift() {
        TeachFixture f;
        addCard({"C1", 2000});
        const QDateTime taken(QDate(2026, 12, 12), QTime(10, 0));
        // Both purchases share the same time and differ only in their shift code, so only the
        // shift can split the sums.
        for (const auto& [price, shift] : {std::pair{300.0, "1"}, std::pair{200.0, "10"}}) {
            PurchaseInput in = purchase("C1", price, 1);
            in.BanCiCode = QString::fromLatin1(shift);
            in.CreateDateTime = taken;
            bought(in);
        }
        const auto sold = [&](const QString& shift) {
            // Field130 of the hand-over report holds the purchase sum, and an empty shift sums
            // every shift.
            return reports::pro_SYJB(taken.date(), shift, {}).value(0, "Field130").toDouble();
        };
        QCOMPARE(sold(QStringLiteral("1")), 300.0);
        QCOMPARE(sold(QStringLiteral("10")), 200.0);
        QCOMPARE(sold(QString()), 500.0);
    }

    // Refusals before anything is written: the date, the trainer, the card's state now.
    void purchaseRefusals_data() {
        // Each row gives the card, the trainer number, whether a date is given, and the expected
        // refusal.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("pnl");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("no date") << "C1" << "HR0001" << false << "请输入购买日期!";
        // A blank trainer number counts as none.
        QTest::newRow("no trainer") << "C1" << " " << true << "请输入私教工号!";
        QTest::newRow("not a trainer") << "C1" << "HR0009" << true << "私教工号[HR0009]不存在,请查证!";
        QTest::newRow("unknown staff") << "C1" << "HR7777" << true << "私教工号[HR7777]不存在,请查证!";
        // F1 and L1 are added below with statuses 2 and 3; the purchase reads the card's status at
        // the time it runs.
        QTest::newRow("frozen since the lookup") << "F1" << "HR0001" << true << "会员卡号[F1]已禁用,暂不能使用!";
        QTest::newRow("lost since the lookup") << "L1" << "HR0001" << true << "会员卡号[L1]已挂失,暂不能使用!";
        // G1 is never added.
        QTest::newRow("card gone") << "G1" << "HR0001" << true << "无效的会员卡号,请重新输入!";
        // clang-format on
    }
    void purchaseRefusals() {
        QFETCH(QString, card);
        QFETCH(QString, pnl);
        QFETCH(bool, dated);
        QFETCH(QString, refusal);
        TeachFixture f;
        addCard({"C1", 500});
        addCard({"F1", 500, "1", "n", 0, "2"});
        addCard({"L1", 500, "1", "n", 0, "3"});
        PurchaseInput in = purchase(card, 100, 1, 0, pnl);
        // An invalid QDate leaves the purchase undated.
        if (!dated)
            in.vouDate = QDate();
        QCOMPARE(PurchasePrivateTeach(in).message(), refusal);
        // Every refusal comes before any write: there is no purchase row and no ledger row.
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM SY_PrivateTeach"), 0);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM HY_Cardio"), 0);
    }

    // Price and hours that are not finite or out of range never reach the purchase or card.
    void purchaseNumbersOutOfRule_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("gift");
        QTest::addColumn<QString>("refusal");
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        QTest::newRow("NaN price") << std::nan("") << 1.0 << 0.0 << "[价格/时]不是有效的数值,请重新输入!";
        QTest::newRow("infinite hours") << 100.0 << inf << 0.0 << "[购买小时]不是有效的数值,请重新输入!";
        // 1e308 is finite but lies outside the gift-hour range.
        QTest::newRow("1e308 gift") << 100.0 << 1.0 << 1e308 << "[赠送小时]只能在0.00到9999999.99之间,请重新输入!";
        // 900000000 × 2 = 1.8e9 exceeds the amount limit, even though the price and hours are each
        // finite.
        QTest::newRow("amount beyond range") << 900000000.0 << 2.0 << 0.0 << "[金额]只能在-999999999.99到999999999.99之间,请重新输入!";
        // clang-format on
    }
    void purchaseNumbersOutOfRule() {
        QFETCH(double, price);
        QFETCH(double, hours);
        QFETCH(double, gift);
        QFETCH(QString, refusal);
        TeachFixture f;
        addCard({"C1", 500});
        QCOMPARE(PurchasePrivateTeach(purchase("C1", price, hours, gift)).message(), refusal);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM SY_PrivateTeach"), 0);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM HY_Cardio"), 0);
    }

    // The refund gives back the amount and takes back the points, whatever the card's
    // status; once hours are consumed it is refused and nothing changes.
    void refund() {
        TeachFixture f;
        addCard({"C1", 2000});
        // sj buys 12 hours on HR0001 for 1200; used buys 80 × 5 = 400 on HR0002, and one of its
        // hours is then consumed.
        const QString sj = bought(purchase("C1", 120, 10, 2));
        const QString used = bought(purchase("C1", 80, 5, 0, "HR0002"));
        QVERIFY(ConsumePrivateTeach(consumption("C1", used, 1)).ok());
        // Every card's status is changed before the refund runs.
        db::execute("UPDATE HY_Member SET CardStatus = '2'");

        DeletePurchaseResult r = DeletePurchase(sj, "02");
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // Balance 400 + 1200 = 1600, spending 1600 − 1200 = 400, and points 1610 − 1200 = 410.
        QCOMPARE(r.refunded, 1200.0);
        QCOMPARE(cardValue("C1", "CardYuE"), 2000.0 - 400);
        QCOMPARE(cardValue("C1", "XFMoneyTotal"), 400.0);
        QCOMPARE(cardValue("C1", "CardJiFen"), 410.0);
        QCOMPARE(cardValue("C1", "JiFenTotal"), 410.0);
        const auto l =
            db::firstRow("SELECT * FROM HY_Cardio WHERE vouCode = :v", {{"v", r.ledgerVouCode}});
        QCOMPARE(l->value("AddMoney").toDouble(), 1200.0);
        QCOMPARE(l->value("AddJiFen").toDouble(), -1200.0);
        QCOMPARE(l->value("lCardYuE").toDouble(), 400.0);
        QCOMPARE(l->value("CardYuE").toDouble(), 1600.0);
        // The refund's ledger row takes the shift passed to DeletePurchase.
        QCOMPARE(l->value("BanCiCode").toString(), QStringLiteral("02"));
        QCOMPARE(l->value("Memo").toString(), QStringLiteral("私教[HR0001]购买删除,返还金额"));
        // The purchase row is deleted rather than marked.
        QVERIFY(!db::exists("SELECT 1 FROM SY_PrivateTeach WHERE vouCode = :v", {{"v", sj}}));

        // After a consumption: refused, nothing moves.
        QCOMPARE(DeletePurchase(used, "02").message(), QStringLiteral("私教已经使用了,不允许删除"));
        // Deleting sj a second time finds nothing to delete.
        QCOMPARE(DeletePurchase(sj, "02").message(), QStringLiteral("没有可删除数据!"));
        QCOMPARE(cardValue("C1", "CardYuE"), 1600.0);
        // Three ledger rows remain: the two purchases and the refund; the refused calls added
        // none.
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM HY_Cardio"), 3);

        // A purchase whose card has gone.
        db::execute("UPDATE SY_PrivateTeach SET UseNumber = NULL, CardCode = 'X9'");
        QCOMPARE(DeletePurchase(used, "02").message(),
                 QStringLiteral("会员卡号[X9]已不存在,不允许删除!"));
    }

    // A purchase whose points were spent meanwhile is not deleted: the card would be left
    // with points below zero. Nothing is written; with the points back it goes through.
    void refundOfSpentPoints() {
        TeachFixture f;
        addCard({"C1", 2000});
        const QString sj = bought(purchase("C1", 120, 10, 0));
        // Leaves 200 points, which is too few to take back 1200.
        db::execute("UPDATE HY_Member SET CardJiFen = 200 WHERE CardCode = 'C1'");
        QCOMPARE(DeletePurchase(sj, "02").message(),
                 QStringLiteral("会员卡号[C1]卡中积分[200]不足[1200],不能记账!"));
        QCOMPARE(cardValue("C1", "CardYuE"), 800.0);
        QCOMPARE(cardValue("C1", "CardJiFen"), 200.0);
        // Only the purchase's own ledger row exists, because the refusal wrote nothing.
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM HY_Cardio"), 1);
        QVERIFY(db::exists("SELECT 1 FROM SY_PrivateTeach WHERE vouCode = :v", {{"v", sj}}));
        // With 1200 points the refund leaves 0 points and returns the balance to 2000.
        db::execute("UPDATE HY_Member SET CardJiFen = 1200 WHERE CardCode = 'C1'");
        QVERIFY(DeletePurchase(sj, "02").ok());
        QCOMPARE(cardValue("C1", "CardYuE"), 2000.0);
        QCOMPARE(cardValue("C1", "CardJiFen"), 0.0);
    }

    // A purchase of 10 hours with 8 used: the hour and password checks, then the booking.
    void consumptionChecks_data() {
        // Each row gives the card, the hours to consume, the password typed, and the expected
        // refusal.
        QTest::addColumn<QString>("card");
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("the last 2 hours") << "C1" << 2.0 << "123" << "";
        QTest::newRow("2.5 above 2") << "C1" << 2.5 << "123" << "消费时数[2.5]大于剩余时数[2]!";
        // Each consumption must be at least one hour.
        QTest::newRow("0.5 below 1") << "C1" << 0.5 << "123" << "消费时数不能小于1,请重新输入!";
        QTest::newRow("wrong password") << "C1" << 1.0 << "124" << "密码错误,请重新输入!";
        QTest::newRow("empty password, card has one") << "C1" << 1.0 << "" << "密码错误,请重新输入!";
        // An empty password passes only when the card has none.
        QTest::newRow("empty password, card has none") << "C2" << 1.0 << "" << "";
        QTest::newRow("some password, card has none") << "C2" << 1.0 << "1" << "密码错误,请重新输入!";
        // C3's purchase is set as fully used below, so no purchase has hours left.
        QTest::newRow("no purchase with hours") << "C3" << 1.0 << "" << "请先购买私教!";
        QTest::newRow("NaN hours") << "C1" << std::nan("") << "123" << "[消费时数]不是有效的数值,请重新输入!";
        QTest::newRow("infinite hours") << "C1" << std::numeric_limits<double>::infinity() << "123" << "[消费时数]不是有效的数值,请重新输入!";
        QTest::newRow("1e308 hours") << "C1" << 1e308 << "123" << "[消费时数]只能在-9999999.99到9999999.99之间,请重新输入!";
        // clang-format on
    }
    void consumptionChecks() {
        QFETCH(QString, card);
        QFETCH(double, hours);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        TeachFixture f;
        addCard({"C1", 5000, "1", "n", 0, "1", "123"});
        addCard({"C2", 5000});
        addCard({"C3", 5000});
        // 8 bought plus 2 gift gives 10 hours, bought on the row's own card.
        const QString sj = bought(purchase(card, 100, 8, 2));
        // Sets 8 used hours on every purchase row.
        db::execute("UPDATE SY_PrivateTeach SET UseNumber = 8");
        if (card == QLatin1String("C3"))
            db::execute("UPDATE SY_PrivateTeach SET UseNumber = 10");
        const ConsumptionInput in = consumption(card, sj, hours, password);
        // checkConsumption alone gives the same refusal that ConsumePrivateTeach reports.
        QCOMPARE(textOf(checkConsumption(in)), refusal);
        const ConsumptionResult r = ConsumePrivateTeach(in);
        QCOMPARE(r.message(), refusal);
        const double used = card == QLatin1String("C3") ? 10 : 8;
        // A refusal leaves UseNumber as it was set; a pass adds the hours and writes one
        // consumption row.
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble(),
                 refusal.isEmpty() ? used + hours : used);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM SY_PrivateTeachXF"), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            QCOMPARE(r.remainingBefore, 2.0);
            QCOMPARE(r.remainingAfter, 2.0 - hours);
        }
    }

    // Hours are stored to the hundredth however they add up, and the guards compare what is
    // shown: the last hour of a purchase is taken even when an older row kept float residue.
    void hoursAddUpToTheHundredth_data() {
        // Each row gives the bought and gift hours, a UseNumber written directly beforehand (0
        // skips that write), the consumption steps, and the exact used total expected.
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("gift");
        QTest::addColumn<double>("usedBefore"); // as an older row may hold it
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("used");
        // clang-format off
        QTest::newRow("1.1 + 2.2 in three uses of 1.1") << 1.1 << 2.2 << 0.0 << QList<double>{1.1, 1.1, 1.1} << 3.3;
        // 2.0000000000000004 used plus 1 must still reach 3 of 3 hours, rather than being refused
        // for exceeding the remainder.
        QTest::newRow("residue above the used hours") << 3.0 << 0.0 << 2.0000000000000004 << QList<double>{1.0} << 3.0;
        QTest::newRow("residue below the used hours") << 3.0 << 0.0 << 1.9999999999999998 << QList<double>{1.0} << 3.0;
        // 0.1 + 0.2 is 0.30000000000000004, and adding 1.7 must land on exactly 2.
        QTest::newRow("0.1 steps of an older row") << 2.0 << 0.0 << 0.1 + 0.2 << QList<double>{1.7} << 2.0;
        // clang-format on
    }
    void hoursAddUpToTheHundredth() {
        QFETCH(double, hours);
        QFETCH(double, gift);
        QFETCH(double, usedBefore);
        QFETCH(QList<double>, steps);
        QFETCH(double, used);
        TeachFixture f;
        addCard({"C1", 5000});
        const QString sj = bought(purchase("C1", 10, hours, gift));
        // NumberTotal is rounded to the hundredth when the purchase is made.
        QCOMPARE(db::scalar("SELECT NumberTotal FROM SY_PrivateTeach").toDouble(),
                 std::round((hours + gift) * 100) / 100);
        if (usedBefore != 0)
            db::execute("UPDATE SY_PrivateTeach SET UseNumber = :u", {{"u", usedBefore}});
        for (double step : steps) {
            const ConsumptionResult r = ConsumePrivateTeach(consumption("C1", sj, step));
            QVERIFY2(r.ok(), qPrintable(r.message()));
        }
        QCOMPARE(exactText(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble()),
                 exactText(used));
        // value_or(-1) makes a missing result fail the comparison.
        QCOMPARE(remainingHours(sj, "C1").value_or(-1), 0.0);
        // Nothing is left to take.
        QCOMPARE(ConsumePrivateTeach(consumption("C1", sj, 1)).message(),
                 QStringLiteral("请先购买私教!"));
        // A consumption deleted gives its hours back to the hundredth.
        const QString last = db::scalar("SELECT MAX(vouCode) FROM SY_PrivateTeachXF").toString();
        // An empty message means the delete went through.
        QCOMPARE(DeleteConsumption(last).message(), QString());
        QCOMPARE(exactText(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble()),
                 exactText(std::round((used - steps.last()) * 100) / 100));
    }

    // The booked row and the ticket's values; the card is not charged. Deleting a consumption
    // of 1.5 hours gives 1.5 back, once.
    void consumptionRowAndDelete() {
        TeachFixture f;
        addCard({"C1", 2000, "1", "n", 0, "1", "pw"});
        // 120 × 10 with no gift gives 10 hours.
        const QString sj = bought(purchase("C1", 120, 10));
        const double balance = cardValue("C1", "CardYuE");
        const ConsumptionResult r = ConsumePrivateTeach(consumption("C1", sj, 2, "pw"));
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(r.remainingBefore, 10.0);
        QCOMPARE(r.remainingAfter, 8.0);
        QCOMPARE(r.Pname, QStringLiteral("王教练"));
        QCOMPARE(r.MemberName, QStringLiteral("会员C1"));
        const auto row = db::firstRow("SELECT * FROM SY_PrivateTeachXF");
        QVERIFY(r.vouCode.startsWith(QLatin1String("SX")));
        QCOMPARE(row->value("vouCode").toString(), r.vouCode);
        QCOMPARE(row->value("sjvouCode").toString(), sj);
        QCOMPARE(row->value("pnl").toString(), QStringLiteral("HR0001"));
        QCOMPARE(row->value("Number").toDouble(), 2.0);
        QCOMPARE(row->value("Memo").toString(), QStringLiteral("私教消费"));
        QCOMPARE(row->value("MC_NM").toString(), QStringLiteral("DESK1"));
        QCOMPARE(row->value("BanCiCode").toString(), QStringLiteral("01"));
        QCOMPARE(row->value("CreateUser").toString(), QStringLiteral("admin"));
        // A consumption leaves the balance and the ledger untouched, so only the purchase's ledger
        // row exists.
        QCOMPARE(cardValue("C1", "CardYuE"), balance);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM HY_Cardio"), 1);

        // 1.5 on top of 2 gives 3.5, and deleting it returns exactly 1.5, back to 2.0.
        const ConsumptionResult half = ConsumePrivateTeach(consumption("C1", sj, 1.5, "pw"));
        QVERIFY(half.ok());
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble(), 3.5);
        QCOMPARE(DeleteConsumption(half.vouCode).message(), QString());
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble(), 2.0);
        // A second delete of the same number finds nothing and changes nothing, so the hours come
        // back only once.
        QCOMPARE(DeleteConsumption(half.vouCode).message(), QStringLiteral("没有可删除数据!"));
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble(), 2.0);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM SY_PrivateTeachXF"), 1);
    }

    // Trainer change: refusals, then the change with its log row; a stale old trainer fails.
    void changeTrainer_data() {
        // Each row gives the new trainer, the old trainer the caller believes is set, and the
        // expected refusal.
        QTest::addColumn<QString>("newPnl");
        QTest::addColumn<QString>("oldPnl");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("empty") << "" << "HR0001" << "请输入私教姓名!";
        QTest::newRow("same") << "HR0001" << "HR0001" << "私教工号[HR0001]与原私教工号相同!";
        QTest::newRow("not a trainer") << "HR0009" << "HR0001" << "私教工号[HR0009]不存在,请查证!";
        // The purchase is on HR0001, so an old trainer of HR0003 does not match and the change
        // fails without writing.
        QTest::newRow("changed meanwhile") << "HR0002" << "HR0003" << "更换私教失败!";
        QTest::newRow("changed") << "HR0002" << "HR0001" << "";
        // clang-format on
    }
    void changeTrainer() {
        QFETCH(QString, newPnl);
        QFETCH(QString, oldPnl);
        QFETCH(QString, refusal);
        TeachFixture f;
        addCard({"C1", 2000});
        const QString sj = bought(purchase("C1", 120, 10));
        // The input is the purchase number, the old trainer, the old trainer's name and the new
        // trainer.
        QCOMPARE(ChangeTrainer({sj, oldPnl, "王教练", newPnl}).message(), refusal);
        QCOMPARE(db::scalar("SELECT pnl FROM SY_PrivateTeach").toString(),
                 refusal.isEmpty() ? newPnl : QStringLiteral("HR0001"));
        // Only a successful change writes its log row, with DO_TH '6' and both number.name pairs.
        const auto log = db::firstRow("SELECT MA_NM, DO_TH, Memo FROM SYS_LOG WHERE MA_NM = "
                                      "'私教更换'");
        QCOMPARE(log.has_value(), refusal.isEmpty());
        if (log) {
            QCOMPARE(log->value("DO_TH").toString(), QStringLiteral("6"));
            QCOMPARE(log->value("Memo").toString(),
                     QStringLiteral("私教[HR0001.王教练]更换为[HR0002.李教练]"));
        }
    }

    // Transfer: refusals, then the move; the new card consumes with its own password and the
    // earlier consumption keeps the old card.
    void transfer() {
        TeachFixture f;
        addCard({"C1", 2000, "1", "n", 0, "1", "old"});
        // C2 starts with a zero balance and still receives the purchase below.
        addCard({"C2", 0, "1", "n", 0, "1", "new"});
        const QString sj = bought(purchase("C1", 120, 10));
        QVERIFY(ConsumePrivateTeach(consumption("C1", sj, 1, "old")).ok());
        // The fields are the purchase, the current card, the trainer name, the card found by the
        // lookup, the card text as typed, and the password. The password checked is the current
        // card's, so "new" is refused and "old" is accepted.
        auto input = [&](const QString& found, const QString& typed, const QString& pwd) {
            return TransferPurchaseInput{sj, "C1", "王教练", found, typed, pwd};
        };
        const struct {
            TransferPurchaseInput in;
            QString refusal;
        } refused[] = {
            {input("", " ", "old"), "请输入会员卡号!"},
            {input("", "C2", "old"), "请输入会员卡号后按回车键!"},
            {input("C2", "C3", "old"), "会员卡号[C2]已更改为[C3],请查证!"},
            {input("C1", "C1", "old"), "会员卡号[C1]跟原会员卡号相同,请重新输入!"},
            {input("C2", "C2", "new"), "密码错误,请重新输入!"},
            {input("C2", "C2", ""), "密码错误,请重新输入!"},
            {TransferPurchaseInput{sj, "C9", "王教练", "C2", "C2", ""}, "转让私教失败!"},
        };
        for (const auto& c : refused)
            QCOMPARE(TransferPurchase(c.in).message(), c.refusal);
        QCOMPARE(db::scalar("SELECT CardCode FROM SY_PrivateTeach").toString(),
                 QStringLiteral("C1"));

        // The typed text CHIP-C2 does not bring the changed-card refusal that C3 did, and the
        // purchase moves to the found card C2.
        QCOMPARE(TransferPurchase(input("C2", "CHIP-C2", "old")).message(), QString());
        const auto row = db::firstRow("SELECT CardCode, MemberType FROM SY_PrivateTeach");
        QCOMPARE(row->value(0).toString(), QStringLiteral("C2"));
        QCOMPARE(db::scalar("SELECT Memo FROM SYS_LOG WHERE MA_NM = '私教转让' AND DO_TH = '6'")
                     .toString(),
                 QStringLiteral("会员卡号[C1]购买的私教[王教练]转让给[C2]"));
        // After the move the old card has no purchase left, and C2 must use its own password.
        QCOMPARE(ConsumePrivateTeach(consumption("C1", sj, 1, "old")).message(),
                 QStringLiteral("请先购买私教!"));
        QCOMPARE(ConsumePrivateTeach(consumption("C2", sj, 1, "old")).message(),
                 QStringLiteral("密码错误,请重新输入!"));
        QVERIFY(ConsumePrivateTeach(consumption("C2", sj, 1, "new")).ok());
        // The earlier consumption stays on C1, and the used hours count both: 1 + 1 = 2.
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM SY_PrivateTeachXF WHERE CardCode = 'C1'"), 1);
        QCOMPARE(scalarCount("SELECT COUNT(*) FROM SY_PrivateTeachXF WHERE CardCode = 'C2'"), 1);
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble(), 2.0);
    }

    // The list filters on real rows: every value bound, whole days, the remaining-hours
    // bounds snapped and switched off when negative.
    void listFilters() {
        TeachFixture f;
        addCard({"C1", 9000});
        addCard({"C2", 9000, "2"});
        // a is 10 hours on C1, b is 3 hours on C2 (kind 2) with HR0002, and c is 120 hours on C1.
        const QString a = bought(purchase("C1", 10, 10));
        const QString b = bought(purchase("C2", 10, 3, 0, "HR0002"));
        const QString c = bought(purchase("C1", 10, 120));
        // a is set to 9.5 used, which leaves 0.5, and is timed at 23:59, so the day filter must
        // cover the whole day.
        db::execute(
            "UPDATE SY_PrivateTeach SET UseNumber = 9.5, CreateDateTime = :t WHERE "
            "vouCode = :v",
            {{"v", a}, {"t", db::toDbDateTime(QDateTime(QDate(2026, 12, 1), QTime(23, 59)))}});
        // Builds the query the way the list does: the conditions are appended after WHERE 1 = 1,
        // and values arrive only through binds.
        auto listed = [](const TrainingFilter& filter) {
            QVariantMap binds;
            const QString where = trainingConditions(filter, binds);
            QStringList codes;
            db::Sql q(QStringLiteral("SELECT a.vouCode FROM SY_PrivateTeach a WHERE 1 = 1") +
                      where + QStringLiteral(" ORDER BY a.vouCode"));
            q.bind(binds).exec();
            while (q.next())
                codes << q.value(0).toString();
            return codes;
        };
        TrainingFilter defaults;
        defaults.remainingFrom = 1;
        defaults.remainingTo = 99;
        QCOMPARE(listed(defaults), QStringList({b})); // 0.5 and 120 hours left are outside
        TrainingFilter all;
        // Negative bounds switch off the remaining-hours filter.
        all.remainingFrom = -1;
        all.remainingTo = -1;
        QCOMPARE(listed(all), QStringList({a, b, c}));
        TrainingFilter exact;
        exact.remainingFrom = 3;
        exact.remainingTo = 3;
        QCOMPARE(listed(exact), QStringList({b}));
        TrainingFilter kind;
        kind.memberType = 2;
        QCOMPARE(listed(kind), QStringList({b}));
        TrainingFilter trainer;
        // The spaces around the trainer number are trimmed.
        trainer.pnl = " HR0001 ";
        trainer.cardCode = "C1";
        QCOMPARE(listed(trainer), QStringList({a, c}));
        TrainingFilter quoted;
        // A value with quotes matches no card, so it is not read as SQL.
        quoted.cardCode = "C1' OR '1'='1";
        QCOMPARE(listed(quoted), QStringList());
        TrainingFilter day;
        day.createdFrom = QDate(2026, 12, 1);
        day.createdTo = QDate(2026, 12, 1);
        QCOMPARE(listed(day), QStringList({a})); // 23:59 is still that day
        TrainingFilter user;
        user.createUser = "admin";
        user.vouFrom = QDate(2026, 12, 12);
        user.vouTo = QDate(2026, 12, 12);
        // All three were made by admin and carry the fixture's purchase date.
        QCOMPARE(listed(user).size(), 3);
        user.createUser = "nobody";
        QCOMPARE(listed(user), QStringList());
        TrainingFilter audited;
        // No purchase is audited, so any audit bound lists nothing.
        audited.auditFrom = QDate(2026, 1, 1);
        QCOMPARE(listed(audited), QStringList());

        // The consumption list's query runs with the same conditions.
        QVariantMap binds;
        TrainingFilter byCard;
        byCard.cardCode = "C2";
        QVERIFY(ConsumePrivateTeach(consumption("C2", b, 1)).ok());
        // consumptionListSql fills the same binds map, and only C2's consumption comes back,
        // carrying its trainer's name.
        db::Sql q(consumptionListSql(byCard, binds));
        q.bind(binds).exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("Pname")).toString(), QStringLiteral("李教练"));
        QVERIFY(!q.next());
    }
};

QTEST_GUILESS_MAIN(TstPrivateTeach)
#include "tst_private_teach.moc"
