/*
 * Checks that the per-month card figures kept in HY_CardioMonth stay in step with the card ledger
 * HY_Cardio. Card movements are made under FixedClock dates, sometimes out of date order. For a
 * set of periods, the figures cardPeriodsSql derives from the month rows (fromMonths) must equal
 * the same sums taken straight from the ledger (fromLedger). 会员消费月报's figures must also equal
 * those worked out from each member's balance. At the end, rebuildCardLedgerMonths must write back
 * exactly the rows that were kept incrementally. The executable doubles as its own child process:
 * main hands --killed-poster to runKilledPoster.
 */
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/ReadSnapshot.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/services/CardLedger.h"
#include "framework/services/CardLedgerMonths.h"
#include "frontdesk/lockers/LockerRental.h"
#include "frontdesk/operations/Admission.h"
#include "frontdesk/operations/EntryRefund.h"
#include "members/ledger/CardMovement.h"
#include "members/operations/BalanceTransfer.h"
#include "members/operations/CardRecharge.h"
#include "members/points/PointsExchange.h"
#include "orderdesk/PrivateTeachFixture.h"
#include "orderdesk/checkout/CheckoutFixture.h"
#include "reports/procedures/CardPeriods.h"
#include "reports/procedures/MemberCardReports.h"
#include "support/ChildProcesses.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <functional>

using namespace vadu;
using namespace vadu::reports;

namespace {

// Card type G and stored-value cards A, B and C, each starting at a balance of 0, which
// cardsApartFromTheirLedger relies on.
void seedCards() {
    test::seedCardType({.CardTypeCode = "G", .CardTypeName = "金卡"});
    for (const QString card : {"A", "B", "C"})
        test::seedMember({.CardCode = card,
                          .CardTypeCode = "G",
                          .MemberName = card,
                          .CardPwd = "",
                          .CardStatus = "1",
                          .CardYuE = 0});
}

// A bare CZ ledger entry of card type G, written with AppendCardLedgerRow outside any operation.
// The tests use it only for rows that must not survive.
CardLedgerEntry recharge(const QString& card, double before, double add) {
    CardLedgerEntry e;
    e.BillType = QStringLiteral("CZ");
    e.CardCode = card;
    e.MemberType = QStringLiteral("1");
    e.CardTypeCode = QStringLiteral("G");
    e.money = LedgerChange{before, add};
    return e;
}

// Child: posts a recharge of 777 to card A and is killed while its transaction commits,
// after the card's month figures were written.
int runKilledPoster(const QStringList& args) {
    // Exit codes tell the parent which stage failed: 2 for opening the database, 3 for the login,
    // 4 for an exception.
    if (!test::openChildDatabase(args))
        return 2;
    try {
        TPubDM dm;
        if (!dm.openLogin(QStringLiteral("admin")))
            return 3;
        // The posting is dated 2026-05-20, inside the months the parent test checks, so a
        // surviving row would change its figures.
        FixedClock clock(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        db::Transaction tx;
        AppendCardLedgerRow(recharge(QStringLiteral("A"), 0, 777));
        // The hook prints posted and flushes it so the line reaches the parent through the pipe
        // instead of waiting in stdout's buffer. It then sleeps 600 seconds, so the parent kills
        // the process before the commit completes.
        db::Transaction::beforeCommit([] {
            std::printf("posted\n");
            std::fflush(stdout);
            QThread::sleep(600);
        });
        tx.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
    return 0;
}

// The month figures as text, in key order.
QStringList monthRows() {
    // Both the plain month columns and their Before counterparts are read, so a rebuild that
    // changed either set fails the comparison.
    const QStringList columns = cardMonthColumns() + cardMonthColumns(QStringLiteral("Before"));
    db::Sql q(QStringLiteral("SELECT Month, CardCode, isLast, %1 FROM HY_CardioMonth ORDER BY "
                             "Month, CardCode")
                  .arg(columns.join(QStringLiteral(", "))));
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells{db::readDate(q.value(0)).toString(Qt::ISODate), q.value(1).toString(),
                          q.value(2).toString()};
        for (int i = 0; i < columns.size(); ++i)
            cells << QString::number(q.value(3 + i).toDouble());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Each card's figures of the period read straight from its ledger rows: the reference the
// month figures must give.
QStringList fromLedger(const QDate& begin, const QDate& end) {
    // Rows before begin are left out by the WHERE, so a card appears only if it has a row on or
    // after begin. The first seven sums cover up to end: CZ count, CZ money, CZ gift, ZZ money, XF
    // count, XF money, and all money. The last two are all money from begin and money after end.
    // Example: for March, a card whose only rows are on 02-27 and 06-02 is listed with zeros in
    // the first seven columns and its 06-02 amount in the last two.
    db::Sql q(QStringLiteral(
        "SELECT CardCode, "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'CZ' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'CZ' THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'CZ' THEN COALESCE(ZsMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'ZZ' THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'XF' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'XF' THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(COALESCE(AddMoney, 0)), "
        "SUM(CASE WHEN vouDate > :e THEN COALESCE(AddMoney, 0) ELSE 0 END) "
        "FROM HY_Cardio WHERE vouDate >= :b GROUP BY CardCode ORDER BY CardCode"));
    q.bind({{"b", db::toDbDate(begin)}, {"e", db::toDbDate(end)}}).exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells{q.value(0).toString()};
        for (int i = 1; i <= 9; ++i)
            cells << QString::number(q.value(i).toDouble());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// The same figures from the month figures, leaving out cards without rows in or after the
// period.
QStringList fromMonths(const QDate& begin, const QDate& end) {
    // Kept alive for the whole function, around both cardPeriodsSql and the query built from it.
    const db::ReadSnapshot snapshot;
    std::vector<CardMovementSums::Field> fields;
    // All fields in enum order. The text comparison with fromLedger holds only if that order
    // matches fromLedger's columns.
    for (int f = 0; f < CardMovementSums::FieldCount; ++f)
        fields.push_back(CardMovementSums::Field(f));
    QVariantMap binds{{"b", db::toDbDate(begin)}};
    // binds, holding :b, is handed to cardPeriodsSql and then bound to the query as a whole.
    const CardPeriodsSql p =
        cardPeriodsSql(QStringLiteral("c.CardCode"), begin, end, fields, QString(), binds);
    QStringList columns;
    for (const auto& [field, sql] : p.moved)
        columns << sql;
    columns << p.fromBegin << p.afterEnd;
    // Cards come from the distinct ledger codes, with the period joins spliced in after alias c.
    // The EXISTS filter is fromLedger's vouDate >= begin, so both sides list the same cards.
    db::Sql q(QStringLiteral("SELECT c.CardCode, %1 FROM (SELECT DISTINCT CardCode FROM "
                             "HY_Cardio) c%2 WHERE EXISTS (SELECT 1 FROM HY_Cardio x WHERE "
                             "x.CardCode = c.CardCode AND x.vouDate >= :b) ORDER BY c.CardCode")
                  .arg(columns.join(QStringLiteral(", ")), p.joins));
    q.bind(binds).exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells{q.value(0).toString()};
        for (int i = 1; i <= CardMovementSums::FieldCount + 2; ++i)
            cells << QString::number(q.value(i).toDouble());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// 会员消费月报's figures of each card over the period: LastYuE, CzMoney, ZsMoney, ZzMoney,
// XFMoneyTotal, YuE.
QStringList memberMonthFigures(const QDate& begin, const QDate& end) {
    // An empty MemberFilter, so every row the report gives is compared. Amounts are fixed to two
    // decimals so the text comparison ignores floating noise.
    const ReportTable t = pro_MemberMonthXF(begin, end, MemberFilter{});
    QStringList rows;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells{t.value(r, "CardCode").toString()};
        for (const char* column :
             {"LastYuE", "CzMoney", "ZsMoney", "ZzMoney", "XFMoneyTotal", "YuE"})
            cells << QString::number(t.value(r, column).toDouble(), 'f', 2);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// The same figures from each member's balance and its card's ledger rows.
QStringList memberMonthFromLedger(const QDate& begin, const QDate& end) {
    // The LEFT JOIN lists every member, whether it has ledger rows or not. LastYuE is the balance
    // less everything from begin on, and YuE the balance less everything after end. CzMoney is
    // recharge money net of its gift part, and XF money is negated so spending shows as positive.
    // Example: balance 100 with +30 from begin, 10 of it after end, gives LastYuE 70 and YuE 90.
    db::Sql q(QStringLiteral(
        "SELECT m.CardCode, COALESCE(m.CardYuE, 0), "
        "COALESCE(SUM(CASE WHEN a.vouDate >= :b THEN a.AddMoney ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN a.vouDate >= :b AND a.vouDate <= :e AND a.bill_no = 'CZ' THEN "
        "a.AddMoney - COALESCE(a.ZsMoney, 0) ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN a.vouDate >= :b AND a.vouDate <= :e AND a.bill_no = 'CZ' THEN "
        "COALESCE(a.ZsMoney, 0) ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN a.vouDate >= :b AND a.vouDate <= :e AND a.bill_no = 'ZZ' THEN "
        "a.AddMoney ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN a.vouDate >= :b AND a.vouDate <= :e AND a.bill_no = 'XF' THEN "
        "-a.AddMoney ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN a.vouDate > :e THEN a.AddMoney ELSE 0 END), 0) "
        "FROM HY_Member m LEFT JOIN HY_Cardio a ON a.CardCode = m.CardCode "
        "GROUP BY m.CardCode, m.CardYuE ORDER BY m.CardCode"));
    q.bind({{"b", db::toDbDate(begin)}, {"e", db::toDbDate(end)}}).exec();
    QStringList rows;
    while (q.next()) {
        const double balance = q.value(1).toDouble();
        QStringList cells{q.value(0).toString(),
                          QString::number(balance - q.value(2).toDouble(), 'f', 2)};
        for (int i = 3; i <= 6; ++i)
            cells << QString::number(q.value(i).toDouble(), 'f', 2);
        cells << QString::number(balance - q.value(7).toDouble(), 'f', 2);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// The cards whose balance or uses differ from what their ledger rows add up to (every card
// starts at nothing), each with both sides.
QStringList cardsApartFromTheirLedger() {
    // Each card's CardYuE and CardTime against the sums of AddMoney and AddTime over all its
    // ledger rows. NULLs count as 0, and differences up to 1e-6 pass.
    db::Sql q(QStringLiteral(
        "SELECT m.CardCode, COALESCE(m.CardYuE, 0), COALESCE(m.CardTime, 0), "
        "(SELECT COALESCE(SUM(c.AddMoney), 0) FROM HY_Cardio c WHERE c.CardCode = m.CardCode), "
        "(SELECT COALESCE(SUM(c.AddTime), 0) FROM HY_Cardio c WHERE c.CardCode = m.CardCode) "
        "FROM HY_Member m ORDER BY m.CardCode"));
    q.exec();
    QStringList apart;
    while (q.next()) {
        const double balance = q.value(1).toDouble(), uses = q.value(2).toDouble();
        const double ledgerMoney = q.value(3).toDouble(), ledgerUses = q.value(4).toDouble();
        if (qAbs(balance - ledgerMoney) > 1e-6 || qAbs(uses - ledgerUses) > 1e-6)
            apart << QStringLiteral("%1: balance %2 uses %3, ledger %4 and %5")
                         .arg(q.value(0).toString())
                         .arg(balance)
                         .arg(uses)
                         .arg(ledgerMoney)
                         .arg(ledgerUses);
    }
    return apart;
}

double balanceOf(const QString& card, const char* column) {
    // The column name is spliced into the SQL as text; a NULL value reads as 0.
    return db::scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM HY_Member WHERE CardCode = :c")
                          .arg(QLatin1String(column)),
                      {{"c", card}})
        .toDouble();
}

// The club every writer of card money needs besides the stored-value cards A, B and C: the
// checkout's items, store, locker G01 and an open bill of C with one ticket (10.00); count
// card D and period card E; a trainer; a cash-back gift of 20 points paying 5. The cards
// are valid to the end of 2027.
void seedEveryWriter() {
    test::seedClub();
    test::seedMembers({{.CardCode = "D",
                        .MemberType = "2",
                        .CardTypeCode = "G",
                        .MemberName = "D",
                        .CardPwd = "",
                        .CardStatus = "1",
                        .CardYuE = 0,
                        .CardTime = 0},
                       {.CardCode = "E",
                        .MemberType = "3",
                        .CardTypeCode = "G",
                        .MemberName = "E",
                        .CardPwd = "",
                        .CardStatus = "1",
                        .CardYuE = 0,
                        .CardTime = 0}});
    // There is no WHERE, so the end date is set on every member, A to C included.
    db::execute("UPDATE HY_Member SET CardEndDate = :e",
                {{"e", db::toDbDate(QDate(2027, 12, 31))}});
    test::addBill({QStringLiteral("BC1"), QStringLiteral("C")});
    test::addLine({QStringLiteral("KC1"), QStringLiteral("BC1"), QStringLiteral("000001"), 1, 10});
    // A trainer price of 120 is why the purchase of 2 at 120 is expected to take 240 from A.
    db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isTrainer, "
                "TrainerPrice) VALUES ('HR0001', '王教练', '01', '01', 'y', 120)");
    // An item of 20 points with isFanXian 'y' and price 5 is why the exchange step expects +5 on
    // B.
    db::execute("INSERT INTO HY_Points (ItemCode, ItemName, Price, JiFen, isFanXian) VALUES "
                "('000001', '门票', 5, 20, 'y')");
}

// businessDate is read from Clock::today() when this is called, so it takes the FixedClock of the
// step that calls it.
frontdesk::AdmissionInput admission(const QString& card, double fee, double uses) {
    frontdesk::AdmissionInput in;
    in.cardText = card;
    in.entryFee = fee;
    in.entryFeeText = QString::number(fee);
    in.entryUses = uses;
    in.businessDate = Clock::today();
    in.shiftCode = QStringLiteral("01");
    in.machineName = QStringLiteral("DESK1");
    in.userId = QStringLiteral("admin");
    return in;
}

} // namespace

class TstCardPeriods : public QObject {
    Q_OBJECT

private slots:
    // Movements by real operations over several months (one skipped, one desk behind the
    // others), one rolled back and one killed while committing: every period's figures agree
    // with the ledger, and the month figures with those worked out again from the ledger.
    void monthFiguresFollowTheLedger() {
        test::TestDatabase fixture;
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        seedCards();
        // Each clock is held in its own block, and the operations inside the block run on that
        // date.
        const auto on = [](int month, int day) {
            return std::make_unique<FixedClock>(QDateTime(QDate(2026, month, day), QTime(10, 0)));
        };
        // A real cash recharge. On failure, QVERIFY2 returns only from this lambda; the test slot
        // keeps running.
        const auto wallet = [](const char* card, double amount) {
            const members::RechargeResult r = members::rechargeWallet(
                {QString::fromLatin1(card), {{QStringLiteral("Cash"), {}, amount}}, "01"});
            QVERIFY2(r.ok(), qPrintable(r.message()));
        };
        // An XF movement on the locked balances that changes money only, with the time and points
        // changes left empty.
        const auto spend = [](const char* card, double amount) {
            db::Transaction tx;
            std::optional<members::CardBalances> balances =
                members::lockCardBalances(QString::fromLatin1(card));
            QVERIFY(balances);
            members::CardMovement m;
            m.row.BillType = QStringLiteral("XF");
            m.row.money = LedgerChange{0, -amount};
            m.row.time = m.row.points = LedgerChange{};
            members::postCardMovement(*balances, m);
            tx.commit();
        };
        {
            auto clock = on(3, 10);
            wallet("A", 600);
            spend("A", 30.5);
        }
        {
            auto clock = on(3, 31);
            QVERIFY(members::transferBalance({"A", "B", 100, "", "01"}).ok());
        }
        {
            // A skips April; B starts in June.
            auto clock = on(6, 1);
            wallet("A", 50);
            spend("B", 20);
            spend("A", 0.1);
        }
        {
            // A desk whose date runs behind: May for A (inside its months) and February for C
            // (before its first month, which comes in June).
            auto clock = on(5, 15);
            spend("A", 12.25);
        }
        {
            auto clock = on(6, 2);
            wallet("C", 80);
        }
        {
            auto clock = on(2, 27);
            spend("C", 5);
        }
        {
            // Rolled back: nothing of it stays.
            auto clock = on(6, 3);
            // The block ends without a commit; the count check below confirms that the 999 row is
            // gone.
            db::Transaction abandoned;
            AppendCardLedgerRow(recharge(QStringLiteral("B"), 0, 999));
        }
        {
            // The child runs with --killed-poster and the fixture's arguments. Once the posted
            // line arrives, its beforeCommit hook has run, so the kill lands while the 777
            // recharge is being committed.
            auto killed = test::startChild(test::childArguments("--killed-poster", fixture));
            QVERIFY(test::waitForLine(*killed, "posted"));
            killed->kill();
            killed->waitForFinished();
        }
        // Neither the rolled-back 999 nor the killed 777 left a ledger row.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio WHERE AddMoney IN (777, 999)").toInt(),
                 0);

        // Single days, periods inside one month, periods across month ends, the whole year, months
        // with no movement (April, July), and days touched only by back-dated postings.
        const QList<QPair<QDate, QDate>> periods{
            {QDate(2026, 3, 1), QDate(2026, 3, 31)},  {QDate(2026, 3, 10), QDate(2026, 3, 10)},
            {QDate(2026, 3, 11), QDate(2026, 6, 1)},  {QDate(2026, 4, 1), QDate(2026, 4, 30)},
            {QDate(2026, 4, 15), QDate(2026, 5, 15)}, {QDate(2026, 1, 1), QDate(2026, 12, 31)},
            {QDate(2026, 2, 27), QDate(2026, 2, 27)}, {QDate(2026, 2, 28), QDate(2026, 6, 1)},
            {QDate(2026, 6, 2), QDate(2026, 6, 30)},  {QDate(2026, 7, 1), QDate(2026, 7, 31)},
            {QDate(2026, 2, 1), QDate(2026, 2, 28)},  {QDate(2026, 5, 15), QDate(2026, 5, 31)},
        };
        for (const auto& [begin, end] : periods)
            QVERIFY2(fromMonths(begin, end) == fromLedger(begin, end),
                     qPrintable(begin.toString(Qt::ISODate) + " " + end.toString(Qt::ISODate) +
                                "\n" + fromMonths(begin, end).join('\n') + "\nledger:\n" +
                                fromLedger(begin, end).join('\n')));
        // 会员消费月报 (up to a month) reads the month figures by where the period lies: inside
        // one month, a whole month (a card without a row of it: its first month later, or its
        // last earlier), across a month's end.
        for (const auto& [begin, end] : periods)
            if (begin.daysTo(end) <= 30)
                QVERIFY2(memberMonthFigures(begin, end) == memberMonthFromLedger(begin, end),
                         qPrintable(begin.toString(Qt::ISODate) + " " + end.toString(Qt::ISODate) +
                                    "\n" + memberMonthFigures(begin, end).join('\n') +
                                    "\nledger:\n" + memberMonthFromLedger(begin, end).join('\n')));

        // Snapshot of the incrementally written rows, to compare with what a full rebuild writes.
        const QStringList written = monthRows();
        // A: March to June (April carried on); B: March to June; C: February to June.
        QCOMPARE(written.size(), 4 + 4 + 5);
        // The rebuild must reproduce the same rows, so incremental writes and the rebuild agree
        // for out-of-order and back-dated movements alike.
        db::Transaction tx;
        rebuildCardLedgerMonths();
        tx.commit();
        QCOMPARE(monthRows(), written);
    }

    // Every kind of card movement, made by the operation that makes it, on cards whose
    // movements span several months (one desk's date running behind): after each, the
    // movement shows on its card, every card's balance and uses are what its ledger rows add
    // up to, and every period's month figures are what its ledger rows give.
    void everyWriterKeepsCardLedgerAndMonthsTogether() {
        test::TestDatabase fixture;
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        seedCards();
        seedEveryWriter();
        using members::PaymentLine;
        const auto pay = [](double amount) {
            return std::vector<PaymentLine>{{QStringLiteral("Cash"), {}, amount}};
        };
        QString visit, purchase;
        // money and uses are the expected change to the card's CardYuE and CardTime, measured from
        // values read just before run.
        struct Step {
            const char* name;
            QDate day;
            const char* card;
            double money, uses;           // what the movement must do to the card
            std::function<QString()> run; // the refusal or failure; empty when done
        };
        // Order matters: the refund steps read visit and purchase, which are captured by reference
        // and set by the step before them. Dates are not in order either: the private-teach refund
        // is dated 05-20, before its 07-02 purchase.
        const std::vector<Step> steps{
            {"recharge",
             {2026, 3, 10},
             "A",
             600,
             0,
             [&] {
                 return members::rechargeWallet({"A", pay(600), "01"}).message();
             }},
            {"recharge",
             {2026, 3, 11},
             "B",
             300,
             0,
             [&] {
                 return members::rechargeWallet({"B", pay(300), "01"}).message();
             }},
            {"count-card fee",
             {2026, 3, 20},
             "D",
             0,
             10,
             [&] {
                 // The count-card fee is paid in cash, so D's balance stays the same while its
                 // uses rise by 10.
                 return members::rechargeMembership({"D", "2", {}, pay(200), 10, "01"}).message();
             }},
            {"period-card fee",
             {2026, 4, 2},
             "E",
             0,
             0,
             [&] {
                 // The period-card fee is expected to change neither E's balance nor its uses.
                 return members::rechargeMembership({"E", "3", {}, pay(100), 30, "01"}).message();
             }},
            {"transfer",
             {2026, 5, 5},
             "C",
             100,
             0,
             [&] {
                 // Only the receiving card C is checked for +100; A's side is covered by the
                 // ledger check that runs over every card.
                 return members::transferBalance({"A", "C", 100, "", "01"}).message();
             }},
            {"correction",
             {2026, 5, 6},
             "A",
             -50,
             0,
             [&] {
                 // A recharge of −50 lowers A's balance as a correction.
                 return members::rechargeWallet({"A", pay(-50), "01"}).message();
             }},
            {"admission",
             {2026, 6, 1},
             "A",
             -30,
             0,
             [&] {
                 const auto r = frontdesk::admitMember(admission("A", 30, 1));
                 visit = r.vouCode;
                 return r.message();
             }},
            {"entry refund",
             {2026, 6, 1},
             "A",
             30,
             0,
             [&] {
                 // The step always returns an empty string. A wrong refund shows up in the balance
                 // and ledger checks that follow.
                 db::runOperation([&] { frontdesk::refundEntryCharge(visit, "01"); });
                 return QString();
             }},
            {"count-card admission",
             {2026, 6, 2},
             "D",
             0,
             -1,
             [&] {
                 // D is a count card: the admission is expected to take one use and no money,
                 // although a fee of 30 is given.
                 const auto r = frontdesk::admitMember(admission("D", 30, 1));
                 visit = r.vouCode;
                 return r.message();
             }},
            {"count-card entry refund",
             {2026, 6, 2},
             "D",
             0,
             1,
             [&] {
                 db::runOperation([&] { frontdesk::refundEntryCharge(visit, "01"); });
                 return QString();
             }},
            {"locker rental",
             {2026, 6, 3},
             "B",
             -40,
             0,
             [&] {
                 frontdesk::RentalInput in;
                 in.ChuWuGuiCode = QStringLiteral("G01");
                 in.CardCode = QStringLiteral("B");
                 in.MemberType = QStringLiteral("1");
                 in.CardTypeCode = QStringLiteral("G");
                 in.BegDate = in.EndDate = Clock::today();
                 in.HireType = QStringLiteral("CZ");
                 in.rent = 40;
                 const frontdesk::DeskOutcome r = frontdesk::rentLocker(in);
                 return r.message();
             }},
            {"checkout card payment",
             {2026, 7, 1},
             "C",
             -10,
             0,
             [&] {
                 // C's bill BC1 is paid in full on C's card with the due amount the checkout
                 // shows, the 10.00 ticket.
                 orderdesk::CheckoutCommitInput in =
                     test::commitInput({QStringLiteral("BC1"), {}}, {}, QStringLiteral("C"));
                 in.payments = {{orderdesk::kCardPayment, in.shownDue}};
                 return orderdesk::CommitCheckout(in).message();
             }},
            {"private-teach purchase",
             {2026, 7, 2},
             "A",
             -240,
             0,
             [&] {
                 const auto r = orderdesk::PurchasePrivateTeach(test::purchase("A", 120, 2));
                 purchase = r.vouCode;
                 return r.message();
             }},
            {"private-teach refund",
             {2026, 5, 20},
             "A",
             240,
             0,
             [&] { return orderdesk::DeletePurchase(purchase, "01").message(); }},
            {"points exchange",
             {2026, 7, 4},
             "B",
             5,
             0,
             [&] {
                 // Exchanging item 000001 for 20 points is expected to pay 5 back onto B's
                 // balance.
                 return members::exchangePoints(
                            {"B", {{"000001", "门票", 20, 1}}, "01", "", "01", "admin"})
                     .message();
             }},
        };
        const QList<QPair<QDate, QDate>> periods{
            {QDate(2026, 1, 1), QDate(2026, 12, 31)}, {QDate(2026, 3, 1), QDate(2026, 3, 31)},
            {QDate(2026, 4, 1), QDate(2026, 5, 31)},  {QDate(2026, 5, 20), QDate(2026, 6, 2)},
            {QDate(2026, 7, 1), QDate(2026, 7, 31)},
        };
        // Each step runs under its own FixedClock. After the run it checks the card's change,
        // every card against its ledger, and each period's month figures.
        for (const Step& step : steps) {
            FixedClock clock(QDateTime(step.day, QTime(10, 0)));
            const QString card = QString::fromLatin1(step.card);
            const double money = balanceOf(card, "CardYuE"), uses = balanceOf(card, "CardTime");
            const QString failure = step.run();
            QVERIFY2(failure.isEmpty(),
                     qPrintable(QString::fromLatin1(step.name) + ": " + failure));
            QVERIFY2(qAbs(balanceOf(card, "CardYuE") - money - step.money) < 1e-6 &&
                         qAbs(balanceOf(card, "CardTime") - uses - step.uses) < 1e-6,
                     step.name);
            QVERIFY2(cardsApartFromTheirLedger().isEmpty(),
                     qPrintable(QString::fromLatin1(step.name) + ": " +
                                cardsApartFromTheirLedger().join(QStringLiteral("; "))));
            for (const auto& [begin, end] : periods)
                QVERIFY2(fromMonths(begin, end) == fromLedger(begin, end),
                         qPrintable(QString::fromLatin1(step.name) + " " +
                                    begin.toString(Qt::ISODate) + "\n" +
                                    fromMonths(begin, end).join('\n') + "\nledger:\n" +
                                    fromLedger(begin, end).join('\n')));
        }
        // As in the first test, a full rebuild must give back exactly the rows the steps wrote.
        const QStringList written = monthRows();
        db::Transaction tx;
        rebuildCardLedgerMonths();
        tx.commit();
        QCOMPARE(monthRows(), written);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child mode is checked before QTest::qExec, so the test runner never parses
    // --killed-poster; args.mid(2) passes the remaining arguments on.
    if (args.value(1) == "--killed-poster")
        return runKilledPoster(args.mid(2));
    TstCardPeriods test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_card_periods.moc"
