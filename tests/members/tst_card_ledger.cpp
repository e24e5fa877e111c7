/*
 * Drives the member-card ledger against a fresh database in each slot. It covers wallet and
 * membership recharges with gifts and commissions, corrections that take these back in proportion,
 * period days, transfers, maintenance status changes, card lookup and the posting service's own
 * refusals. start() rebuilds the database, logs in as admin, fixes the clock at kLedgerToday 10:00
 * and seeds the cards; cleanup() tears them down after every slot. Most slots read HY_Member and
 * HY_Cardio back and check that every row's after value is its before value plus its change.
 */
#include "db/Dialect.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/refusal/Refusal.h"
#include "framework/services/CardLedger.h"
#include "framework/services/CardLedgerDaySums.h"
#include "members/cards/FindCard.h"
#include "members/ledger/CardMovement.h"
#include "members/operations/BalanceTransfer.h"
#include "members/operations/CardMaintenance.h"
#include "members/operations/CardRecharge.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu;
using namespace vadu::members;

namespace {

// The date the fixed clock reports, so every ledger row's vouDate and every day sum falls on it.
const QDate kLedgerToday(2026, 6, 1);

// Card type G: gift tiers (500: 5 %) and (1000: 10 % + 50), commission 10 % from 0.
// Cards: A stored value, balance 40, salesperson S1, chip CHIPA, password "1234"; B stored
// value, balance 10; F frozen; L lost; C count card with 5 uses; P period card.
void seedCards(const QString& commissionRule = QStringLiteral("y")) {
    // commissionRule becomes the type's isTopUpTc. In the commission rows, 'y' pays on the first
    // standing recharge only, 'x' pays every time and 'n' never pays.
    test::seedCardType({.CardTypeCode = "G", .CardTypeName = "金卡", .isTopUpTc = commissionRule});
    test::seedTopUpGifts("G", {{.TopUpMoney = 500, .Rate = 0.05, .Money = 0},
                               {.TopUpMoney = 1000, .Rate = 0.1, .Money = 50}});
    // A single commission tier from 0 at 10 %, so every recharge qualifies when the rule allows
    // it.
    test::seedTopUpCommissions("G", {{.TopUpMoney = 0, .Rate = 0.1, .Money = 0}});
    struct Card {
        const char *code, *chip, *kind, *status, *name;
        double balance, uses;
        const char* sale;
    };
    // Statuses are "1" active, "2" frozen and "3" lost; kinds are "1" stored value, "2" count and
    // "3" period. Only A has a password hash, made from "1234". The others' empty CardPwd gives
    // the no-password cases in transferRefusals and maintenance.
    const Card cards[] = {
        {"A", "CHIPA", "1", "1", "张三", 40, 0, "S1"}, {"B", "CHIPB", "1", "1", "王五", 10, 0, ""},
        {"F", "CHIPF", "1", "2", "冻结", 0, 0, ""},    {"L", "CHIPL", "1", "3", "挂失", 0, 0, ""},
        {"C", "CHIPC", "2", "1", "计次", 0, 5, "S1"},  {"P", "CHIPP", "3", "1", "时段", 0, 0, ""}};
    for (const Card& c : cards)
        test::seedMember({.CardCode = c.code,
                          .ChipCode = c.chip,
                          .MemberType = c.kind,
                          .CardTypeCode = "G",
                          .MemberName = QString::fromUtf8(c.name),
                          .CardPwd = QString::fromLatin1(c.code) == "A"
                                         ? db::PasswordHash::make("1234", 1000)
                                         : QString(),
                          .CardStatus = c.status,
                          .CardYuE = c.balance,
                          .CardTime = c.uses,
                          .SalePnl = QString::fromLatin1(c.sale)});
}

// Alternates payment types by position: the first line is Cash, the second Bank, the third Cash
// again. pay({300, 200}) therefore gives two rows of different types.
std::vector<PaymentLine> pay(std::initializer_list<double> amounts) {
    std::vector<PaymentLine> lines;
    int i = 0;
    for (double a : amounts)
        lines.push_back({i++ % 2 ? QStringLiteral("Bank") : QStringLiteral("Cash"), {}, a});
    return lines;
}

QVariant memberValue(const QString& card, const QString& column) {
    return db::scalar(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = :c").arg(column),
                      {{"c", card}});
}

// Dereferences firstRow without a check, so the voucher code must exist.
QSqlRecord ledgerRow(const QString& vou) {
    return *db::firstRow("SELECT * FROM HY_Cardio WHERE vouCode = :v", {{"v", vou}});
}

// A NULL field reads as 0 here, so the tests check empty columns with isNull instead.
double num(const QSqlRecord& r, const char* f) {
    return r.value(QLatin1String(f)).toDouble();
}
bool isNull(const QSqlRecord& r, const char* f) {
    return r.value(QLatin1String(f)).isNull();
}

// wallet("A", {600, 500}) is one stored-value recharge paid 600 in Cash and 500 by Bank.
RechargeResult wallet(const QString& card, std::initializer_list<double> amounts) {
    return rechargeWallet({card, pay(amounts), QStringLiteral("01")});
}

// Every ledger row of a card satisfies after = before + change, and the last one's after
// value is the stored balance.
void checkInvariants(const QString& card) {
    // Rows with no money change, such as a fee-only row, are left out. Ordering by vouCode takes
    // the highest voucher number as the latest posting, so `last` ends at the newest balance.
    db::Sql q("SELECT lCardYuE, AddMoney, CardYuE FROM HY_Cardio WHERE CardCode = :c AND "
              "AddMoney IS NOT NULL ORDER BY vouCode");
    q.bind("c", card).exec();
    double last = 0;
    bool any = false;
    while (q.next()) {
        QCOMPARE(q.value(2).toDouble(), q.value(0).toDouble() + q.value(1).toDouble());
        last = q.value(2).toDouble();
        any = true;
    }
    // A card with no money rows keeps its seeded balance, so only a card that has rows is
    // compared.
    if (any)
        QCOMPARE(memberValue(card, "CardYuE").toDouble(), last);
}

} // namespace

class TstCardLedger : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> fixture_;
    std::unique_ptr<TPubDM> dm_;
    std::unique_ptr<FixedClock> clock_;

    // dm_ is released before the fixture is replaced, then logged in again on the new database.
    // The clock is fixed before seedCards runs.
    void start(const QString& commissionRule = QStringLiteral("y")) {
        dm_.reset();
        fixture_ = std::make_unique<test::TestDatabase>();
        dm_ = std::make_unique<TPubDM>();
        QVERIFY(dm_->openLogin(QStringLiteral("admin")));
        clock_ = std::make_unique<FixedClock>(QDateTime(kLedgerToday, QTime(10, 0)));
        seedCards(commissionRule);
    }

private slots:
    // Released in the reverse order of creation: the clock first, the database last.
    void cleanup() {
        clock_.reset();
        dm_.reset();
        fixture_.reset();
    }

    // 600 + 500 on balance 40: gift 160, AddMoney 1260, balance 1300, two payment rows; a
    // correction of −1100 takes it all back; an amount below every tier gets no gift.
    void storedValueRecharge() {
        start();
        // Paid 600 + 500 = 1100, which reaches the 1000 tier.
        const RechargeResult r = wallet("A", {600, 500});
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // Worked: 10 % of 1100 is 110, plus 50 makes a gift of 160. AddMoney is 1100 + 160 = 1260,
        // and the balance goes from 40 to 1300.
        QCOMPARE(r.gift, 160.0);
        QCOMPARE(r.addMoney, 1260.0);
        const QSqlRecord row = ledgerRow(r.walletVouCode);
        QCOMPARE(row.value("bill_no").toString(), QStringLiteral("CZ"));
        QCOMPARE(num(row, "lCardYuE"), 40.0);
        QCOMPARE(num(row, "AddMoney"), 1260.0);
        QCOMPARE(num(row, "ZsMoney"), 160.0);
        QCOMPARE(num(row, "CardYuE"), 1300.0);
        QCOMPARE(row.value("SalePnl").toString(), QStringLiteral("S1"));
        QCOMPARE(row.value("CreateUser").toString(), QStringLiteral("admin"));
        QCOMPARE(row.value("BanCiCode").toString(), QStringLiteral("01"));
        QCOMPARE(db::readDate(row.value("vouDate")), kLedgerToday);
        // A wallet row leaves the fee, uses, end-date, days and points columns NULL rather than 0.
        for (const char* empty : {"lShipFree", "AddShipFree", "lCardTime", "AddTime",
                                  "lCardEndDate", "ZsDays", "lCardJiFen"})
            QVERIFY2(isNull(row, empty), empty);
        QCOMPARE(memberValue("A", "CardYuE").toDouble(), 1300.0);
        QCOMPARE(memberValue("A", "CZMoneyTotal").toDouble(), 1260.0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_CardioDetail WHERE vouCode = :v",
                            {{"v", r.walletVouCode}})
                     .toInt(),
                 2);
        // The two payment lines keep one row each, together the 1100 paid.
        QCOMPARE(db::scalar("SELECT SUM(CheckoutMoney) FROM HY_CardioDetail WHERE vouCode = :v",
                            {{"v", r.walletVouCode}})
                     .toDouble(),
                 1100.0);

        // Correcting the whole 1100 takes back the whole 160 gift, so the balance returns to 40
        // and the recharge total to 0.
        const RechargeResult back = wallet("A", {-1100});
        QVERIFY2(back.ok(), qPrintable(back.message()));
        QCOMPARE(back.gift, -160.0);
        QCOMPARE(memberValue("A", "CardYuE").toDouble(), 40.0);
        QCOMPARE(memberValue("A", "CZMoneyTotal").toDouble(), 0.0);

        // 100 is below the 500 tier, so there is no gift.
        const RechargeResult small = wallet("A", {100});
        QCOMPARE(small.gift, 0.0);
        QCOMPARE(num(ledgerRow(small.walletVouCode), "AddMoney"), 100.0);
        checkInvariants("A");
    }

    void rechargeRefusals_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("zero sum") << "A" << QList<double>{100, -100} << "充值金额合计不能为0!";
        // A has no overdraft, so a correction may take the balance down to 0 but not to −1.
        QTest::newRow("below zero") << "A" << QList<double>{-41} << "卡余额[40]不足[41],请查证!";
        QTest::newRow("frozen") << "F" << QList<double>{100} << "会员卡号[F]已禁用,暂不能使用!";
        QTest::newRow("lost") << "L" << QList<double>{100} << "会员卡号[L]已挂失,暂不能使用!";
        QTest::newRow("other kind") << "C" << QList<double>{100} << "无效的储值会员卡号,请重新输入!";
        // clang-format on
        // Amounts that are no money never reach the ledger.
        const QString notFinite = QStringLiteral("[结账金额]不是有效的数值,请重新输入!");
        const QString range =
            QStringLiteral("[结账金额]只能在-999999999.99到999999999.99之间,请重新输入!");
        // clang-format off
        QTest::newRow("NaN") << "A" << QList<double>{std::nan("")} << notFinite;
        // One non-finite line among finite ones refuses the whole recharge.
        QTest::newRow("infinity") << "A" << QList<double>{100, std::numeric_limits<double>::infinity()} << notFinite;
        QTest::newRow("minus infinity") << "A" << QList<double>{-std::numeric_limits<double>::infinity()} << notFinite;
        QTest::newRow("1e308") << "A" << QList<double>{1e308} << range;
        // Each line is in range but their 1.2e9 total is not, so the range check applies to the
        // sum.
        QTest::newRow("sum beyond range") << "A" << QList<double>{600000000, 600000000} << range;
        // clang-format on
    }
    void rechargeRefusals() {
        QFETCH(QString, card);
        QFETCH(QList<double>, amounts);
        QFETCH(QString, refusal);
        start();
        std::vector<PaymentLine> lines;
        for (double a : amounts)
            lines.push_back({"Cash", {}, a});
        const RechargeResult r = rechargeWallet({card, lines, "01"});
        QCOMPARE(r.message(), refusal);
        // Every refusal leaves both the ledger and the payment rows empty.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_CardioDetail").toInt(), 0);
    }

    // Overdraft: 'y' with 50 lets the balance fall to −50; 'y' with 0 has no limit.
    void correctionWithinAllowance() {
        start();
        // An overdraft of 50 on a balance of 40 sets the floor at −50: −90 lands exactly on it and
        // is allowed, while −91 goes past it.
        db::execute("UPDATE HY_Member SET isOverdraft = 'y', Overdraft = 50 WHERE CardCode = 'A'");
        QCOMPARE(wallet("A", {-91}).message(), QStringLiteral("卡余额[40]不足[91],请查证!"));
        QVERIFY(wallet("A", {-90}).ok());
        QCOMPARE(memberValue("A", "CardYuE").toDouble(), -50.0);
    }

    // Commission (10 % from 0): 'y' on the first recharge that stands only, 'x' every time, a
    // correction taking back its share of what stands; none without a salesperson.
    void commission_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QList<double>>("commissions");
        // clang-format off
        QTest::newRow("y") << "y" << "A" << QList<double>{100, 100} << QList<double>{10, 0};
        // Correcting the first recharge away takes back its 10, and the next recharge counts as a
        // first one again and earns 10.
        QTest::newRow("y, the first recharge corrected") << "y" << "A" << QList<double>{100, -100, 100} << QList<double>{10, -10, 10};
        // The 500 recharge earned nothing under 'y', so correcting the full 600 takes back only
        // the standing 10.
        QTest::newRow("y, a later recharge corrected") << "y" << "A" << QList<double>{100, 500, -600} << QList<double>{10, 0, -10};
        // A correction before any recharge has nothing to take back; the following recharge is
        // still the first and earns 10.
        QTest::newRow("y, a correction before any commission") << "y" << "A" << QList<double>{-30, 100} << QList<double>{0, 10};
        QTest::newRow("x") << "x" << "A" << QList<double>{100, 100, -100} << QList<double>{10, 10, -10};
        QTest::newRow("n") << "n" << "A" << QList<double>{100, 100} << QList<double>{0, 0};
        // B has no salesperson, so even rule 'x' pays nothing.
        QTest::newRow("no salesperson") << "x" << "B" << QList<double>{100, 100} << QList<double>{0, 0};
        // clang-format on
    }
    void commission() {
        QFETCH(QString, rule);
        QFETCH(QString, card);
        QFETCH(QList<double>, amounts);
        QFETCH(QList<double>, commissions);
        start(rule);
        for (int i = 0; i < amounts.size(); ++i) {
            const RechargeResult r = wallet(card, {amounts.at(i)});
            QVERIFY2(r.ok(), qPrintable(r.message()));
            QCOMPARE(r.walletCommission, commissions.at(i));
            // The result's commission and the row's TcMoney must agree.
            QCOMPARE(num(ledgerRow(r.walletVouCode), "TcMoney"), commissions.at(i));
        }
    }

    // A recharge corrected in pieces: each piece takes back the share of the standing gift and
    // commission that it is of the standing recharged money, so the pieces together undo the
    // recharges exactly, like one whole correction. Gift from 1000: 10 % + 50; commission from
    // 1000: 5 % + 30. Card A starts at 40.
    void correctionInPieces_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QList<double>>("gifts");
        QTest::addColumn<QList<double>>("commissions");
        QTest::addColumn<double>("balance");
        // clang-format off
        QTest::newRow("x, in one piece") << "x" << QList<double>{2000, -2000} << QList<double>{250, -250} << QList<double>{130, -130} << 40.0;
        QTest::newRow("x, in two pieces") << "x" << QList<double>{2000, -1000, -1000} << QList<double>{250, -125, -125} << QList<double>{130, -65, -65} << 40.0;
        QTest::newRow("y, in two pieces") << "y" << QList<double>{2000, -1000, -1000} << QList<double>{250, -125, -125} << QList<double>{130, -65, -65} << 40.0;
        // Each 1000 recharge earns 150 and 80; one correction of 2000 takes back all 300 and 160.
        QTest::newRow("x, two recharges in one piece") << "x" << QList<double>{1000, 1000, -2000} << QList<double>{150, 150, -300} << QList<double>{80, 80, -160} << 40.0;
        QTest::newRow("x, 3000 in two halves") << "x" << QList<double>{3000, -1500, -1500} << QList<double>{350, -175, -175} << QList<double>{180, -90, -90} << 40.0;
        // The 500 earns nothing but raises the standing money to 1500, so correcting 500 takes a
        // third: 50 of the 150 gift and 26.67 of the 80 commission. The balance goes 40 → 1190 →
        // 1690 → 1140.
        QTest::newRow("x, a recharge below the tiers dilutes the share") << "x" << QList<double>{1000, 500, -500} << QList<double>{150, 0, -50} << QList<double>{80, 0, -26.67} << 1140.0;
        // clang-format on
    }
    void correctionInPieces() {
        QFETCH(QString, rule);
        QFETCH(QList<double>, amounts);
        QFETCH(QList<double>, gifts);
        QFETCH(QList<double>, commissions);
        QFETCH(double, balance);
        start(rule);
        // The seeded tiers are replaced before any recharge, leaving one gift tier and one
        // commission tier, both from 1000.
        db::execute("DELETE FROM HY_CardTypeTopUpGive");
        db::execute("DELETE FROM HY_CardTypeTopUpTc");
        test::seedTopUpGifts("G", {{.TopUpMoney = 1000, .Rate = 0.1, .Money = 50}});
        test::seedTopUpCommissions("G", {{.TopUpMoney = 1000, .Rate = 0.05, .Money = 30}});
        for (int i = 0; i < amounts.size(); ++i) {
            const RechargeResult r = wallet("A", {amounts.at(i)});
            QVERIFY2(r.ok(), qPrintable(r.message()));
            QCOMPARE(r.gift, gifts.at(i));
            QCOMPARE(r.walletCommission, commissions.at(i));
            const QSqlRecord row = ledgerRow(r.walletVouCode);
            QCOMPARE(num(row, "ZsMoney"), gifts.at(i));
            QCOMPARE(num(row, "TcMoney"), commissions.at(i));
            // AddMoney is the amount plus the gift, so in a correction both parts are negative.
            QCOMPARE(num(row, "AddMoney"), amounts.at(i) + gifts.at(i));
        }
        QCOMPARE(memberValue("A", "CardYuE").toDouble(), balance);
        checkInvariants("A");
    }

    // A recharge of 500 with a 10 % gift from 500 (50) and a 6 % commission from 0 (30),
    // undone by pieces of every size: each piece takes back its share of what stands, and
    // pieces that reach the whole 500 take back exactly what one whole correction does, so
    // the card ends where it began. A part only leaves the rest of the gift standing. Each
    // case on a card of its own, starting at 40.
    void correctionPiecesMatchOneWhole() {
        struct Case {
            const char* name;
            QList<double> pieces, gifts, commissions;
        };
        // "thirds in cents": the last piece takes what remains, 16.66, so the three gifts add up
        // to exactly 50. "a cent, then the rest": the cent's share rounds to 0, and the piece that
        // reaches the remaining money takes back everything left.
        const QList<Case> cases{
            {"whole", {-500}, {-50}, {-30}},
            {"halves", {-250, -250}, {-25, -25}, {-15, -15}},
            {"fifths",
             {-100, -100, -100, -100, -100},
             {-10, -10, -10, -10, -10},
             {-6, -6, -6, -6, -6}},
            {"thirds in cents",
             {-166.67, -166.67, -166.66},
             {-16.67, -16.67, -16.66},
             {-10, -10, -10}},
            {"a cent, then the rest", {-0.01, -499.99}, {0, -50}, {0, -30}},
            {"all but a cent, then the cent", {-499.99, -0.01}, {-50, 0}, {-30, 0}},
            {"growing pieces", {-1, -99, -400}, {-0.1, -9.9, -40}, {-0.06, -5.94, -24}},
            {"a part only", {-250}, {-25}, {-15}},
            {"a part in two pieces", {-125, -125}, {-12.5, -12.5}, {-7.5, -7.5}},
        };
        start(QStringLiteral("x"));
        db::execute("DELETE FROM HY_CardTypeTopUpGive");
        db::execute("DELETE FROM HY_CardTypeTopUpTc");
        test::seedTopUpGifts("G", {{.TopUpMoney = 500, .Rate = 0.1, .Money = 0}});
        test::seedTopUpCommissions("G", {{.TopUpMoney = 0, .Rate = 0.06, .Money = 0}});
        int n = 0;
        for (const Case& c : cases) {
            // Each case gets its own card, W1, W2 and so on, so the standing amounts of one case
            // never reach another.
            const QString card = QStringLiteral("W%1").arg(++n);
            test::seedMember({.CardCode = card,
                              .CardTypeCode = "G",
                              .CardStatus = "1",
                              .CardYuE = 40,
                              .SalePnl = "S1"});
            const RechargeResult r = wallet(card, {500});
            QVERIFY2(r.ok(), qPrintable(r.message()));
            QCOMPARE(r.gift, 50.0);
            QCOMPARE(r.walletCommission, 30.0);
            // What stands after the 500 recharge, reduced by each piece and its gift and
            // commission.
            double money = 500, gift = 50, commission = 30;
            for (int i = 0; i < c.pieces.size(); ++i) {
                const RechargeResult back = wallet(card, {c.pieces.at(i)});
                QVERIFY2(back.ok(), c.name);
                const QSqlRecord row = ledgerRow(back.walletVouCode);
                QCOMPARE(num(row, "ZsMoney"), c.gifts.at(i));
                QCOMPARE(num(row, "TcMoney"), c.commissions.at(i));
                QCOMPARE(num(row, "AddMoney"), c.pieces.at(i) + c.gifts.at(i));
                money += c.pieces.at(i);
                gift += c.gifts.at(i);
                commission += c.commissions.at(i);
            }
            // What stays is the share of the money that stays.
            QVERIFY2(qAbs(gift - money / 10) < 0.005, c.name);
            QVERIFY2(qAbs(commission - money * 0.06) < 0.005, c.name);
            // The balance is the opening 40 plus the standing money and gift; CZMoneyTotal
            // includes the gift as well.
            QCOMPARE(memberValue(card, "CardYuE").toDouble(), 40 + money + gift);
            QCOMPARE(memberValue(card, "CZMoneyTotal").toDouble(), money + gift);
            checkInvariants(card);
        }
    }

    // Both parts: two "CZ" rows with consecutive numbers, each with its payment rows; the
    // wallet row leaves the fee and uses empty, the fee row the balance. With 'y' both rows
    // of the first posting carry a commission.
    void countCardBothParts() {
        start();
        // Card C of kind "2": the wallet part is paid 100, and the fee part 300 in Cash plus 200
        // by Bank, for 10 uses.
        MembershipRechargeInput in{"C", "2", pay({100}), pay({300, 200}), 10, "01"};
        const RechargeResult r = rechargeMembership(in);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // The two numbers share everything but the last four digits, and the fee row's digits are
        // the wallet row's plus one.
        QCOMPARE(r.walletVouCode.right(4).toInt() + 1, r.feeVouCode.right(4).toInt());
        QCOMPARE(r.walletVouCode.left(r.walletVouCode.size() - 4),
                 r.feeVouCode.left(r.feeVouCode.size() - 4));
        const QSqlRecord w = ledgerRow(r.walletVouCode);
        const QSqlRecord f = ledgerRow(r.feeVouCode);
        for (const char* empty :
             {"lShipFree", "AddShipFree", "ShipFreeTotal", "lCardTime", "AddTime", "CardTime"})
            QVERIFY2(isNull(w, empty), empty);
        for (const char* empty : {"lCardYuE", "AddMoney", "ZsMoney", "CardYuE", "lCardEndDate"})
            QVERIFY2(isNull(f, empty), empty);
        QCOMPARE(num(w, "AddMoney"), 100.0);
        // The fee row goes from a fee of 0 to 500, and from 5 uses plus 10 to 15.
        QCOMPARE(num(f, "lShipFree"), 0.0);
        QCOMPARE(num(f, "AddShipFree"), 500.0);
        QCOMPARE(num(f, "ShipFreeTotal"), 500.0);
        QCOMPARE(num(f, "lCardTime"), 5.0);
        QCOMPARE(num(f, "AddTime"), 10.0);
        QCOMPARE(num(f, "CardTime"), 15.0);
        // Rule 'y' on the first posting pays 10 % on each part: 10 of the wallet's 100 and 50 of
        // the fee's 500.
        QCOMPARE(num(w, "TcMoney"), 10.0);
        QCOMPARE(num(f, "TcMoney"), 50.0);
        QCOMPARE(memberValue("C", "CardTime").toDouble(), 15.0);
        QCOMPARE(memberValue("C", "CZTimeTotal").toDouble(), 10.0);
        QCOMPARE(memberValue("C", "CardShipFree").toDouble(), 500.0);
        QCOMPARE(memberValue("C", "ShipFreeTotal").toDouble(), 500.0);
        QCOMPARE(memberValue("C", "CardYuE").toDouble(), 100.0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_CardioDetail WHERE vouCode = :v",
                            {{"v", r.feeVouCode}})
                     .toInt(),
                 2);
        // Correcting the fee takes back its commission; the wallet's stays.
        const RechargeResult back =
            rechargeMembership({"C", "2", std::nullopt, pay({-500}), -10, "01"});
        QVERIFY2(back.ok(), qPrintable(back.message()));
        QCOMPARE(num(ledgerRow(back.feeVouCode), "TcMoney"), -50.0);
        QCOMPARE(memberValue("C", "CardTime").toDouble(), 5.0);
    }

    void membershipOnlyAndRefusals() {
        start();
        // With no wallet part, only a fee row is written and walletVouCode stays empty.
        MembershipRechargeInput in{"C", "2", std::nullopt, pay({80}), 2.5, "01"};
        const RechargeResult r = rechargeMembership(in);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QVERIFY(r.walletVouCode.isEmpty());
        // 2.5 uses are written as 2, taking C from 5 to 7 uses.
        QCOMPARE(num(ledgerRow(r.feeVouCode), "AddTime"), 2.0);
        QCOMPARE(memberValue("C", "CardTime").toDouble(), 7.0);
        QVERIFY(memberValue("C", "CardYuE").toDouble() == 0.0);

        in.number = -10;
        // Now at 7 uses, taking back 10 is refused; the next case, 0.4 uses, is refused as if no
        // number had been given.
        QCOMPARE(rechargeMembership(in).message(), QStringLiteral("卡余次[7]不足[10],请查证!"));
        in.number = 0.4;
        QCOMPARE(rechargeMembership(in).message(), QStringLiteral("请输入充值次数!"));
        in.number = std::nan("");
        QCOMPARE(rechargeMembership(in).message(),
                 QStringLiteral("[充值次数]不是有效的数值,请重新输入!"));
        in.number = 1e12;
        QCOMPARE(rechargeMembership(in).message(),
                 QStringLiteral("[充值次数]只能在-9999999.99到9999999.99之间,请重新输入!"));
        in.number = 2;
        in.fee = pay({std::numeric_limits<double>::infinity()});
        QCOMPARE(rechargeMembership(in).message(),
                 QStringLiteral("[结账金额]不是有效的数值,请重新输入!"));
        in.fee = pay({80});
        // With the fee reset as well, there is nothing left to recharge.
        in.fee.reset();
        QCOMPARE(rechargeMembership(in).message(), QStringLiteral("请选择充值项目!"));
        MembershipRechargeInput period{"P", "3", std::nullopt, pay({80}), 0, "01"};
        QCOMPARE(rechargeMembership(period).message(), QStringLiteral("请输入充值天数!"));
        // C is a count card, so a request for the period kind is refused.
        MembershipRechargeInput wrongKind{"C", "3", std::nullopt, pay({80}), 3, "01"};
        QCOMPARE(rechargeMembership(wrongKind).message(),
                 QStringLiteral("无效的时段会员卡号,请重新输入!"));
        // Only the first, successful call wrote a ledger row.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
    }

    // Days run on from the old end date, also a past one; without one from today, and the
    // ledger keeps the old end date empty.
    void periodDays_data() {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // 30 days from 2026-12-31 is 2027-01-30. A past end date also runs on from itself, not
        // from today: 2026-01-01 becomes 2026-01-31.
        QTest::newRow("future") << QDate(2026, 12, 31) << QDate(2026, 12, 31) << QDate(2027, 1, 30);
        QTest::newRow("past") << QDate(2026, 1, 1) << QDate(2026, 1, 1) << QDate(2026, 1, 31);
        // With no end date, the days run from kLedgerToday: 2026-06-01 plus 30 days is 2026-07-01,
        // and lCardEndDate stays NULL.
        QTest::newRow("empty") << QDate() << QDate() << QDate(2026, 7, 1);
    }
    void periodDays() {
        QFETCH(QDate, end);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        start();
        db::execute(
            "UPDATE HY_Member SET CardEndDate = :e WHERE CardCode = 'P'",
            {{"e", end.isValid() ? db::toDbDate(end) : QVariant(QMetaType(QMetaType::QDate))}});
        const RechargeResult r = rechargeMembership({"P", "3", std::nullopt, pay({300}), 30, "01"});
        QVERIFY2(r.ok(), qPrintable(r.message()));
        const QSqlRecord row = ledgerRow(r.feeVouCode);
        QCOMPARE(db::readDate(row.value("lCardEndDate")), from);
        QCOMPARE(num(row, "ZsDays"), 30.0);
        QCOMPARE(db::readDate(row.value("CardEndDate")), to);
        QCOMPARE(db::readDate(memberValue("P", "CardEndDate")), to);
    }

    // A transfer of 100: two "ZZ" rows in the "CZ" series with their memos, both balances and
    // recharge totals moved, the list's sum 0.
    // The ledger's day sums follow every committed movement and nothing of one rolled back,
    // and match the sums worked out again from the ledger.
    void daySums() {
        start();
        QVERIFY(wallet("A", {600, 500}).ok());
        {
            // A movement whose transaction rolls back leaves nothing behind.
            db::Transaction abandoned;
            CardLedgerEntry e;
            e.BillType = QStringLiteral("CZ");
            e.CardCode = QStringLiteral("B");
            e.MemberType = QStringLiteral("1");
            e.CardTypeCode = QStringLiteral("G");
            e.money = LedgerChange{10, 999};
            AppendCardLedgerRow(e);
        }
        QVERIFY(wallet("B", {100}).ok());
        // A's balance is raised directly, without a ledger row, so that the 100 transfer is
        // covered.
        db::execute("UPDATE HY_Member SET CardYuE = 500 WHERE CardCode = 'A'");
        QVERIFY(transferBalance({"A", "B", 100, "1234", "01"}).ok());
        const auto sums = [] {
            QStringList rows;
            db::Sql q("SELECT vouDate, bill_no, CardTypeCode, MemberType, RowCount, AddMoney FROM "
                      "HY_CardioDaySum ORDER BY vouDate, bill_no, CardTypeCode, MemberType");
            q.exec();
            while (q.next())
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(db::readDate(q.value(0)).toString(Qt::ISODate),
                                 q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString())
                            .arg(q.value(4).toInt())
                            .arg(q.value(5).toDouble());
            return rows;
        };
        // Recharges 1260 (600 + 500 with a gift of 160) and 100; the transfer out and in.
        const QStringList expected{QStringLiteral("2026-06-01 CZ G 1 2 1360"),
                                   QStringLiteral("2026-06-01 ZZ G 1 2 0")};
        QCOMPARE(sums(), expected);
        db::Transaction tx;
        // Rebuilding from the ledger must give the same rows, so the running sums agree with the
        // ledger.
        rebuildCardLedgerDaySums();
        tx.commit();
        QCOMPARE(sums(), expected);
    }

    void transfer() {
        start();
        db::execute("UPDATE HY_Member SET CardYuE = 500, CZMoneyTotal = 500 WHERE CardCode = 'A'");
        const TransferResult r = transferBalance({"A", "B", 100, "1234", "01"});
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // Transfer rows take their numbers from the "CZ" series even though their bill_no is "ZZ".
        QVERIFY(r.outVouCode.startsWith("CZ"));
        QVERIFY(r.inVouCode.startsWith("CZ"));
        const QSqlRecord out = ledgerRow(r.outVouCode);
        const QSqlRecord in = ledgerRow(r.inVouCode);
        QCOMPARE(out.value("bill_no").toString(), QStringLiteral("ZZ"));
        // Each memo names the amount and the other card with its member name.
        QCOMPARE(out.value("Memo").toString(), QStringLiteral("转账[100]至[B 王五]"));
        QCOMPARE(in.value("Memo").toString(), QStringLiteral("接收转账[100]从[A 张三]"));
        QCOMPARE(num(out, "AddMoney"), -100.0);
        QCOMPARE(num(out, "ZsMoney"), 0.0);
        // B's incoming row goes from 10 to 110.
        QCOMPARE(num(in, "lCardYuE"), 10.0);
        QCOMPARE(num(in, "CardYuE"), 110.0);
        // A transfer row leaves the salesperson, commission and uses NULL.
        QVERIFY(isNull(out, "SalePnl") && isNull(out, "TcMoney") && isNull(out, "lCardTime"));
        QCOMPARE(memberValue("A", "CardYuE").toDouble(), 400.0);
        // The recharge totals move with the money: A from 500 to 400, B from 0 to 100.
        QCOMPARE(memberValue("A", "CZMoneyTotal").toDouble(), 400.0);
        QCOMPARE(memberValue("B", "CZMoneyTotal").toDouble(), 100.0);
        QCOMPARE(db::scalar("SELECT SUM(AddMoney) FROM HY_Cardio WHERE bill_no = 'ZZ'").toDouble(),
                 0.0);
        // No payment rows are written, since no money comes in from outside.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_CardioDetail").toInt(), 0);
        checkInvariants("A");
        checkInvariants("B");
    }

    // The posting service's own rule, whatever its caller checked first: a balance below the
    // overdraft allowance or uses or points below zero refuse inside the transaction and
    // nothing is written; a computed hair below zero uses still passes. Card A holds 30 points.
    void postingRefusals_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("uses");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("pointsOutside");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("balance to zero") << "A" << -40.0 << 0.0 << 0.0 << 0.0 << "";
        // A has no overdraft, so the floor is 0 and 40.01 out of 40 is refused.
        QTest::newRow("balance below zero") << "A" << -40.01 << 0.0 << 0.0 << 0.0 << "会员卡号[A]卡中余额[40]不足[40.01],不能记账!";
        // −5.0000000001 uses against 5 passes as a computed hair below zero; −6 is refused.
        QTest::newRow("uses to a hair below zero") << "C" << 0.0 << -5.0000000001 << 0.0 << 0.0 << "";
        QTest::newRow("uses below zero") << "C" << 0.0 << -6.0 << 0.0 << 0.0 << "会员卡号[C]卡中次数[5]不足[6],不能记账!";
        // This row adds 30 money and takes 30 points, taking A's 30 points to exactly 0.
        QTest::newRow("points to zero") << "A" << 30.0 << 0.0 << -30.0 << 0.0 << "";
        QTest::newRow("points below zero") << "A" << 1000.0 << 0.0 << -1000.0 << 0.0 << "会员卡号[A]卡中积分[30]不足[1000],不能记账!";
        QTest::newRow("points outside the row below zero") << "A" << 0.0 << 0.0 << 0.0 << -30.5 << "会员卡号[A]卡中积分[30]不足[30.5],不能记账!";
        // 10 points outside the row raise the available points to 40, which covers the row's −40.
        QTest::newRow("points outside the row make up the row's") << "A" << 0.0 << 0.0 << -40.0 << 10.0 << "";
        // clang-format on
    }
    void postingRefusals() {
        QFETCH(QString, card);
        QFETCH(double, money);
        QFETCH(double, uses);
        QFETCH(double, points);
        QFETCH(double, pointsOutside);
        QFETCH(QString, refusal);
        start();
        db::execute("UPDATE HY_Member SET CardJiFen = 30 WHERE CardCode = 'A'");
        // runRefusable turns a refusal raised during postCardMovement into the Outcome's refusal.
        // The lambda dereferences balances without a check, so the card must exist.
        const framework::Outcome out = framework::runRefusable<framework::Outcome>([&] {
            std::optional<CardBalances> balances = lockCardBalances(card);
            CardMovement m;
            m.row.BillType = QStringLiteral("XF");
            // Only nonzero parts get a LedgerChange, so each case touches only the balances it
            // names.
            if (money != 0)
                m.row.money = LedgerChange{0, money};
            if (uses != 0)
                m.row.time = LedgerChange{0, uses};
            if (points != 0)
                m.row.points = LedgerChange{0, points};
            m.pointsOutsideLedger = pointsOutside;
            postCardMovement(*balances, m);
            return framework::Outcome{};
        });
        QCOMPARE(out.message(), refusal);
        QCOMPARE(out.refused(), !refusal.isEmpty());
        // A passing posting writes one row. A refused one writes none and leaves the seeded
        // balances: A with 40 money and 30 points, C with 5 uses.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), refusal.isEmpty() ? 1 : 0);
        if (!refusal.isEmpty()) {
            QCOMPARE(memberValue(card, "CardYuE").toDouble(), card == "A" ? 40.0 : 0.0);
            QCOMPARE(memberValue(card, "CardTime").toDouble(), card == "C" ? 5.0 : 0.0);
            QCOMPARE(memberValue(card, "CardJiFen").toDouble(), card == "A" ? 30.0 : 0.0);
        }
    }

    void transferRefusals_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("field"); // the dialog's editor the operator is sent back to
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        QTest::newRow("zero") << "A" << "B" << 0.0 << "1234" << "转账金额必须大于0!" << "edtZzMoney";
        QTest::newRow("negative") << "A" << "B" << -5.0 << "1234" << "转账金额必须大于0!" << "edtZzMoney";
        QTest::newRow("same card") << "A" << "A" << 5.0 << "1234" << "转账会员卡号与接收转账会员卡号不能相同!" << "";
        QTest::newRow("frozen receiver") << "A" << "F" << 5.0 << "1234" << "会员卡号[F]已禁用,暂不能使用!" << "";
        QTest::newRow("lost giver") << "L" << "A" << 5.0 << "" << "会员卡号[L]已挂失,暂不能使用!" << "";
        QTest::newRow("wrong password") << "A" << "B" << 5.0 << "4321" << "密码错误,请重新输入!" << "edtZzPwd";
        // A has a password, so an empty entry is wrong for it.
        QTest::newRow("empty password") << "A" << "B" << 5.0 << "" << "密码错误,请重新输入!" << "edtZzPwd";
        QTest::newRow("not covered") << "A" << "B" << 40.01 << "1234" << "卡余额[40]不足[40.01],请查证!" << "";
        // NaN fails the greater-than-zero check and gets that message, unlike infinity, which gets
        // the invalid-number message.
        QTest::newRow("NaN") << "A" << "B" << nan << "1234" << "转账金额必须大于0!" << "edtZzMoney";
        QTest::newRow("infinity") << "A" << "B" << inf << "1234" << "[转账金额]不是有效的数值,请重新输入!" << "edtZzMoney";
        QTest::newRow("beyond range") << "A" << "B" << 1e10 << "1234" << "[转账金额]只能在-999999999.99到999999999.99之间,请重新输入!" << "edtZzMoney";
        // B has no password, so an empty entry passes, and the transfer writes its two rows.
        QTest::newRow("no password on the card") << "B" << "A" << 10.0 << "" << "" << "";
        // clang-format on
    }
    void transferRefusals() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, amount);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        QFETCH(QString, field);
        start();
        const TransferResult r = transferBalance({from, to, amount, password, "01"});
        QCOMPARE(r.message(), refusal);
        // `field` names the dialog editor the refusal points to, and is empty when the refusal
        // names none.
        QCOMPARE(r.refusal ? r.refusal->field : QString(), field);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), refusal.isEmpty() ? 2 : 0);
    }

    // The status transitions of maintenance with their log codes and memos.
    void maintenance() {
        start();
        // opDate becomes the log's vouDate, while CreateDateTime comes from the fixed clock.
        const QDate opDate(2026, 5, 28);
        auto run = [&](const char* op, const QString& card, const QString& pwd = {},
                       const QDate& newEnd = {}) {
            return maintainCard({QString::fromLatin1(op), card, opDate, newEnd, pwd});
        };
        MaintenanceResult r = run("DJ", "A");
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(memberValue("A", "CardStatus").toString(), QStringLiteral("2"));
        auto log = [](const QString& vou) {
            return *db::firstRow("SELECT * FROM HY_CardWeiHu WHERE vouCode = :v", {{"v", vou}});
        };
        QSqlRecord row = log(r.vouCode);
        // Freezing logs bill_no "01" with a memo that is the empty text.
        QCOMPARE(row.value("bill_no").toString(), QStringLiteral("01"));
        QVERIFY(!row.value("Memo").isNull()); // the empty text, not NULL
        QCOMPARE(row.value("Memo").toString(), QString());
        QCOMPARE(db::readDate(row.value("vouDate")), opDate);
        QCOMPARE(db::readDateTime(row.value("CreateDateTime")).date(), kLedgerToday);
        QVERIFY(r.vouCode.startsWith("WH"));
        // A frozen card can be neither frozen again nor extended.
        QCOMPARE(run("DJ", "A").message(), QStringLiteral("会员卡号[A]已冻结!"));
        QCOMPARE(run("XQ", "A", {}, QDate(2027, 1, 1)).message(),
                 QStringLiteral("会员卡号[A]已冻结,暂不能使用!"));
        // A lost card can be neither lost again nor frozen.
        r = run("GS", "A"); // frozen → lost
        QVERIFY(r.ok());
        QVERIFY(!log(r.vouCode).value("Memo").isNull());
        QCOMPARE(run("GS", "A").message(), QStringLiteral("会员卡号[A]已挂失!"));
        QCOMPARE(run("DJ", "A").message(), QStringLiteral("会员卡号[A]已挂失,暂不能使用!"));
        // Activating a lost card checks the card's password.
        QCOMPARE(run("JH", "A", "0000").message(), QStringLiteral("密码错误,请重新输入!"));
        r = run("JH", "A", "1234");
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(r.memo, QStringLiteral("挂失-->激活"));
        QCOMPARE(run("JH", "A", "1234").message(), QStringLiteral("会员卡号[A]已是激活状态!"));
        QVERIFY(run("DJ", "B").ok());
        r = run("JH", "B"); // no password on the card: an empty entry
        QCOMPARE(r.memo, QStringLiteral("冻结-->激活"));
        // Activating logs bill_no "02".
        QCOMPARE(log(r.vouCode).value("bill_no").toString(), QStringLiteral("02"));

        // C's end date is set directly so the extension has an old date to report in its memo.
        db::execute("UPDATE HY_Member SET CardEndDate = '2026-01-31' WHERE CardCode = 'C'");
        r = run("XQ", "C", {}, QDate(2025, 12, 1)); // an earlier date is accepted too
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(r.memo, QStringLiteral("原有效期[2026-01-31]-->现有效期[2025-12-01]"));
        QCOMPARE(db::readDate(memberValue("C", "CardEndDate")), QDate(2025, 12, 1));
        QCOMPARE(log(r.vouCode).value("MemberType").toString(), QStringLiteral("2"));
        r = run("XQ", "P", {}, QDate(2026, 9, 1));
        // P had no end date, so the old date shows as empty brackets.
        QCOMPARE(r.memo, QStringLiteral("原有效期[]-->现有效期[2026-09-01]"));
        // An unknown card number gets the same message as a missing one.
        QCOMPARE(run("DJ", "NOPE").message(), QStringLiteral("请输入会员卡号!"));
    }

    // Lookup: the card number first, then the chip number; the kind; the status texts; a
    // preset card by card number alone.
    void lookup_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("card number") << "A" << "1" << "A" << "";
        // Blanks are trimmed, and a chip number loads the card it belongs to.
        QTest::newRow("chip number shows the card") << " CHIPA " << "1" << "A" << "";
        // "CHIPB" is both a card number and B's chip number; the card with that number is found.
        QTest::newRow("card before chip") << "CHIPB" << "any" << "CHIPB" << "";
        QTest::newRow("other kind") << "C" << "1" << "" << "无效的储值会员卡号,请重新输入!";
        QTest::newRow("count card") << "CHIPC" << "2" << "C" << "";
        QTest::newRow("period of another kind") << "A" << "3" << "" << "无效的时段会员卡号,请重新输入!";
        QTest::newRow("frozen") << "F" << "any" << "" << "会员卡号[F]已禁用,暂不能使用!";
        // The refusal repeats the number as typed, not the card code.
        QTest::newRow("lost by chip") << "CHIPL" << "1" << "" << "会员卡号[CHIPL]已挂失,暂不能使用!";
        QTest::newRow("empty") << "" << "any" << "" << "无效的会员卡号,请重新输入!";
        // The "JH" query loads a frozen card but refuses an active one.
        QTest::newRow("maintenance loads frozen") << "F" << "JH" << "F" << "";
        QTest::newRow("maintenance refuses active") << "A" << "JH" << "" << "会员卡号[A]已是激活状态!";
        // A preset stored-value lookup loads a frozen card, but it does not accept a chip number.
        QTest::newRow("preset frozen") << "F" << "preset" << "F" << "";
        QTest::newRow("preset by chip") << "CHIPA" << "preset" << "" << "无效的储值会员卡号,请重新输入!";
        // Text with quotes matches no card and is refused as an unknown number.
        QTest::newRow("quote literal") << "A' OR '1'='1" << "any" << "" << "无效的会员卡号,请重新输入!";
        // clang-format on
    }
    void lookup() {
        QFETCH(QString, number);
        QFETCH(QString, query);
        QFETCH(QString, card);
        QFETCH(QString, refusal);
        start();
        // Card CHIPB's card number is B's chip number.
        test::seedMember({.CardCode = "CHIPB",
                          .ChipCode = "XX",
                          .MemberType = "1",
                          .CardTypeCode = "G",
                          .MemberName = "X",
                          .CardStatus = "1"});
        // "1", "2" and "3" pick the stored-value, count and period queries, "JH" the maintenance
        // query, and anything else the any-kind query.
        CardQuery q = query == "1"    ? storedValueCardQuery()
                      : query == "2"  ? countCardQuery()
                      : query == "3"  ? periodCardQuery()
                      : query == "JH" ? maintenanceCardQuery("JH")
                                      : anyCardQuery();
        if (query == "preset") {
            q = storedValueCardQuery();
            q.cardNumberOnly = true;
        }
        const CardLookupResult r = findCard(number, q);
        QCOMPARE(r.refusal ? r.refusal->text : QString(), refusal);
        QCOMPARE(r.loaded() ? r.card->cardCode() : QString(), card);
    }
};

QTEST_MAIN(TstCardLedger)
#include "tst_card_ledger.moc"
