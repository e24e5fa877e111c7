// Card operations at club scale: 100,000 members and 5,000,000 card ledger rows (a quarter of
// them recharges with their payment split). Measures a stored-value recharge (two payment
// lines, gift and commission tiers, the commission history test), a count-card recharge
// with both parts, a transfer and a freeze, each against the bare SQL doing the same reads
// and writes; the card lookup by card and by chip number; one day's recharge list and its
// payment split. A new SQLite database in a temporary folder, or PostgreSQL when
// VADU_BENCH_PG names a database as host:port/database (VADU_BENCH_PG_USER,
// VADU_BENCH_PG_PASSWORD). Arguments: members (default 100000), ledger rows (default
// 5000000), repetitions (default 50). With VADU_BENCH_SQLITE naming a file (on a tmpfs), the
// operations' figures on a copy in the temporary folder (disk) and on that file.
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/services/DatabaseServices.h"
#include "members/cardpages/CardLogPage.h"
#include "members/cards/FindCard.h"
#include "members/operations/BalanceTransfer.h"
#include "members/operations/CardMaintenance.h"
#include "members/operations/CardRecharge.h"
#include "support/BenchCardMonths.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadu;
using namespace vadu::members;

namespace {

// The date passed to the freeze operation; the bare statements write this same day as literal
// text.
const QDate kDay(2026, 3, 15);

// Pads to seven digits, so 42 gives "M0000042". The chip numbers below use the same number with an
// "X" prefix.
QString cardOf(int i) {
    return QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Everything up to the commit is one transaction. Each card type gets five gift tiers and five
// commission tiers at thresholds 0, 500, 1000, 1500 and 2000.
void generate(int members, int ledgerRows) {
    const bool sqlite = db::Database::dialect().isSqlite();
    db::Transaction tx;
    for (int t = 0; t < 10; ++t) {
        const QString code = QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
        db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, isTopUpTc, OrderID) "
                    "VALUES (:c, :n, 'y', :o)",
                    {{"c", code}, {"n", QStringLiteral("卡类型%1").arg(t)}, {"o", t}});
        for (int tier = 0; tier < 5; ++tier) {
            db::execute("INSERT INTO HY_CardTypeTopUpGive (CardTypeCode, TopUpMoney, GiveRate, "
                        "GiveMoney) VALUES (:c, :m, 0.05, 10)",
                        {{"c", code}, {"m", tier * 500.0}});
            db::execute("INSERT INTO HY_CardTypeTopUpTc (CardTypeCode, TopUpMoney, TcRate, "
                        "TcMoney) VALUES (:c, :m, 0.02, 0)",
                        {{"c", code}, {"m", tier * 500.0}});
        }
    }
    QSqlQuery q(db::Database::connection());
    q.prepare(QStringLiteral(
        "INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
        "MemberName, CardYuE, CardTime, CZMoneyTotal, ShipFreeTotal, SalePnl, CardEndDate, "
        "FkDate) VALUES (?, ?, ?, ?, '1', ?, 100000, 100000, 0, 0, 'S1', '2026-12-31', "
        "'2026-01-01')"));
    // MemberType follows i % 3 + 1, so M0000000 is type "1" and M0000001 is type "2". Card type
    // "00" to "09" follows i % 10. Every card starts with a balance of 100000.
    for (int i = 0; i < members; ++i) {
        q.addBindValue(cardOf(i));
        q.addBindValue(QStringLiteral("X%1").arg(i, 7, 10, QLatin1Char('0')));
        q.addBindValue(QString::number(i % 3 + 1));
        q.addBindValue(QStringLiteral("%1").arg(i % 10, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("会员%1").arg(i));
        // The first failed insert ends generation right away, so the ledger fill and the commit
        // are never reached.
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return;
        }
    }
    // The ledger: one row per i, spread over 700 days, a quarter of them recharges.
    const bench::SeriesFill fill;
    // Two spellings of the same date for the two dialects: row i falls on 2025-01-01 plus i % 700
    // days, so row 701 falls on 2025-01-02.
    const QString day = sqlite ? QStringLiteral("date('2025-01-01', '+' || (i % 700) || ' days')")
                               : QStringLiteral("DATE '2025-01-01' + (i % 700)");
    const QString at = sqlite ? day + QStringLiteral(" || ' 10:00:00'")
                              : QStringLiteral("TIMESTAMP '2025-01-01 10:00:00' + (i % 700) * "
                                               "INTERVAL '1 day'");
    // Row i belongs to card i % members and takes that card's member type and card type, so with
    // 100000 members row 100005 is M0000005's. The bill kind follows i % 4: 0 is CZ, 1 and 2 are
    // XF, 3 is JF.
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "lCardYuE, AddMoney, ZsMoney, CardYuE, TcMoney, BanCiCode, isSend, CreateUser, "
         "CreateDateTime)",
         "'H' || " + fill.padded("i", 9) + ", " + day +
             ", CASE i % 4 WHEN 0 THEN 'CZ' WHEN 1 THEN 'XF' WHEN 2 THEN 'XF' ELSE 'JF' END, "
             "'M' || " +
             fill.padded("i % :members", 7) + ", CAST((i % :members) % 3 + 1 AS VARCHAR(1)), " +
             fill.padded("(i % :members) % 10", 2) + ", 100, 10, 0, 110, 0, '01', 'n', 'admin', " +
             at,
         ledgerRows, {{"members", members}});
    // Every CZ row gets exactly one Cash payment line equal to its AddMoney of 100. This gives the
    // payment-split read at the end something to return.
    db::execute("INSERT INTO HY_CardioDetail (vouCode, CheckoutTypeCode, CheckoutMoney) SELECT "
                "vouCode, 'Cash', AddMoney FROM HY_Cardio WHERE bill_no = 'CZ'");
    tx.commit();
    // Start measuring with the write-ahead log folded back and the planner's statistics fresh.
    if (sqlite)
        db::execute("PRAGMA wal_checkpoint(TRUNCATE)");
    db::execute("ANALYZE");
}

// The dialect's row-lock clause, appended to the member SELECTs so that the bare statements lock
// the same rows the operations do.
QString lockSuffix() {
    return db::Database::dialect().forUpdate();
}

// The ledger's day sum a card movement adds to when its transaction commits.
void bareDaySum(const QString& bill, double add) {
    // The key is day, bill kind, card type '01' and member type '1'. The day's first movement
    // inserts RowCount 1; each later one adds 1 to RowCount and adds :a to AddMoney through
    // db::centsAdded.
    db::execute(QStringLiteral("INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, "
                               "MemberType, RowCount, AddMoney) VALUES (:d, :b, '01', '1', 1, :a) "
                               "ON CONFLICT (vouDate, bill_no, CardTypeCode, MemberType) DO "
                               "UPDATE SET RowCount = HY_CardioDaySum.RowCount + 1, AddMoney = %1")
                    .arg(db::centsAdded("HY_CardioDaySum.AddMoney", ":a")),
                {{"d", db::toDbDate(Clock::today())}, {"b", bill}, {"a", add}});
}

// The running totals a card movement adds to: the ledger's day sum and the card's month
// figures.
void bareCardSums(const QString& card, const QString& bill, double add) {
    // The ledger's day sum first, then the card's month figure, both for Clock::today().
    bareDaySum(bill, add);
    bench::bareCardMonth(card, Clock::today(), bill, add);
}

// The reads and writes of a wallet recharge, without the rules around them.
void bareWallet(const QString& card, double d) {
    // The member row is locked first, so the rule reads and the writes after it run while that row
    // is held.
    db::execute("SELECT * FROM HY_Member WHERE CardCode = :c" + lockSuffix(), {{"c", card}});
    db::scalar("SELECT isTopUpTc FROM HY_CardType WHERE CardTypeCode = '01'");
    // Takes the highest tier not above the amount: for d = 600, the tiers 0 and 500 qualify and
    // the descending order picks 500. ID settles ties between equal thresholds.
    db::scalar("SELECT GiveRate FROM HY_CardTypeTopUpGive WHERE CardTypeCode = '01' AND "
               "TopUpMoney <= :m ORDER BY TopUpMoney DESC, ID",
               {{"m", d}});
    // The commission history test: whether this card already has a recharge that paid commission.
    db::exists("SELECT 1 FROM HY_Cardio WHERE CardCode = :c AND bill_no = 'CZ' AND TcMoney > 0",
               {{"c", card}});
    db::scalar("SELECT TcRate FROM HY_CardTypeTopUpTc WHERE CardTypeCode = '01' AND "
               "TopUpMoney <= :m ORDER BY TopUpMoney DESC, ID",
               {{"m", d}});
    const QString vou = GetNextBillNo("CZ");
    db::execute("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, SalePnl, TcMoney, "
                "BanCiCode, isSend, CreateUser, CreateDateTime) VALUES (:v, '2026-03-15', 'CZ', "
                ":c, '1', '01', 1, 2, 3, 4, 'S1', 5, '01', 'n', 'admin', '2026-03-15 10:00:00')",
                {{"v", vou}, {"c", card}});
    // Two 300 lines that add up to the 600 recharged, matching the two payment lines main passes
    // to rechargeWallet.
    for (int l = 0; l < 2; ++l)
        db::execute("INSERT INTO HY_CardioDetail (vouCode, CheckoutTypeCode, CheckoutMoney) "
                    "VALUES (:v, 'Cash', 300)",
                    {{"v", vou}});
    // Balance and recharge total both rise by d through db::centsAdded.
    db::execute(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, CZMoneyTotal = %2 WHERE "
                               "CardCode = :c")
                    .arg(db::centsAdded("CardYuE", ":m"), db::centsAdded("CZMoneyTotal", ":m")),
                {{"m", d}, {"c", card}});
    bareCardSums(card, QStringLiteral("CZ"), d);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int ledgerRows = bench::intArgument(argc, argv, 2, 5000000);
    const int reps = bench::intArgument(argc, argv, 3, 50);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer gen;
    gen.start();
    generate(members, ledgerRows);
    // Called before the timer is read, so the generation time printed includes this step.
    bench::cardMonthsUpTo(Clock::today());
    std::printf("generated %d members and %d ledger rows in %.0f ms\n", members, ledgerRows,
                gen.elapsed() * 1.0);

    // `next` is declared inside the body, so every pass starts again from the first card and each
    // pass works on the same cards.
    database.measureOnEach([&] {
        // Stored-value cards are M0000000, M0000003, ...; count cards M0000001, ...
        int next = 0;
        // next × 3 selects members with i % 3 == 0, which are MemberType "1". All four operations
        // share `next`, so each one takes cards the earlier ones have not touched within the pass.
        auto storedCard = [&] { return cardOf((next++ * 3) % members); };
        // 300 + 300, the same 600 the bare version books.
        const std::vector<PaymentLine> lines{{"Cash", {}, 300}, {"Bank", {}, 300}};
        bench::compareWithBare(
            "stored-value recharge", reps,
            [&] {
                bench::expectDone("recharge", rechargeWallet({storedCard(), lines, "01"}));
            },
            [&] {
                db::Transaction tx;
                bareWallet(storedCard(), 600);
                tx.commit();
            });

        // next × 3 + 1 selects members with i % 3 == 1, which are MemberType "2", the count cards.
        auto countCard = [&] { return cardOf((next++ * 3 + 1) % members); };
        const auto both = [&] {
            bench::expectDone("count-card recharge",
                              rechargeMembership({countCard(), "2", lines, lines, 10, "01"}));
        };
        const auto bothBare = [&] {
            db::Transaction tx;
            const QString card = countCard();
            // The stored-value part runs first, then the count part's own commission reads and
            // writes, all in one transaction, matching the two parts the operation books.
            bareWallet(card, 600);
            db::exists("SELECT 1 FROM HY_Cardio WHERE CardCode = :c AND bill_no = 'CZ' AND "
                       "TcMoney > 0",
                       {{"c", card}});
            db::scalar("SELECT TcRate FROM HY_CardTypeTopUpTc WHERE CardTypeCode = '01' AND "
                       "TopUpMoney <= 600 ORDER BY TopUpMoney DESC, ID");
            const QString vou = GetNextBillNo("CZ");
            db::execute(
                "INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                "CardTypeCode, lShipFree, AddShipFree, ShipFreeTotal, lCardTime, AddTime, "
                "CardTime, SalePnl, TcMoney, BanCiCode, isSend, CreateUser, CreateDateTime) "
                "VALUES (:v, '2026-03-15', 'CZ', :c, '2', '01', 1, 2, 3, 4, 5, 6, 'S1', 7, "
                "'01', 'n', 'admin', '2026-03-15 10:00:00')",
                {{"v", vou}, {"c", card}});
            for (int l = 0; l < 2; ++l)
                db::execute(
                    "INSERT INTO HY_CardioDetail (vouCode, CheckoutTypeCode, CheckoutMoney) "
                    "VALUES (:v, 'Cash', 300)",
                    {{"v", vou}});
            // The count part adds 10 to the card's time counters, the 10 passed to
            // rechargeMembership, and 600 to the free total.
            db::execute(QStringLiteral("UPDATE HY_Member SET CardShipFree = 600, ShipFreeTotal = "
                                       "%1, CardTime = COALESCE(CardTime, 0) + 10, CZTimeTotal = "
                                       "COALESCE(CZTimeTotal, 0) + 10 WHERE CardCode = :c")
                            .arg(db::centsAdded("ShipFreeTotal", "600")),
                        {{"c", card}});
            tx.commit();
        };
        bench::compareWithBare("count-card recharge, both parts", reps, both, bothBare);

        // Each transfer takes two fresh stored-value cards and moves an amount of 1.
        const auto transfer = [&] {
            bench::expectDone("transfer",
                              transferBalance({storedCard(), storedCard(), 1, QString(), "01"}));
        };
        const auto transferBare = [&] {
            const QString a = storedCard(), b = storedCard();
            // The password read runs before the transaction opens, so it holds no lock.
            db::scalar("SELECT CardPwd FROM HY_Member WHERE CardCode = :c", {{"c", a}});
            db::Transaction tx;
            // The lower card code is locked first, so two transfers between the same pair of cards
            // lock in the same order whichever way the money goes.
            for (const QString& c : {std::min(a, b), std::max(a, b)})
                db::execute("SELECT * FROM HY_Member WHERE CardCode = :c" + lockSuffix(),
                            {{"c", c}});
            // For each card: the card-type read, one ZZ ledger row and one member update.
            for (const QString& c : {a, b}) {
                db::scalar("SELECT isTopUpTc FROM HY_CardType WHERE CardTypeCode = '01'");
                db::execute(
                    "INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                    "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, BanCiCode, isSend, "
                    "CreateUser, CreateDateTime, Memo) VALUES (:v, '2026-03-15', 'ZZ', :c, "
                    "'1', '01', 1, 2, 0, 3, '01', 'n', 'admin', '2026-03-15 10:00:00', "
                    "'转账')",
                    {{"v", GetNextBillNo("CZ")}, {"c", c}});
                db::execute(
                    QStringLiteral("UPDATE HY_Member SET CardYuE = %1, CZMoneyTotal = %2 "
                                   "WHERE CardCode = :c")
                        .arg(db::centsAdded("CardYuE", "1"), db::centsAdded("CZMoneyTotal", "1")),
                    {{"c", c}});
            }
            // Both cards' rows in the day sums, then both cards' month figures.
            bareDaySum(QStringLiteral("ZZ"), -1);
            bareDaySum(QStringLiteral("ZZ"), 1);
            bench::bareCardMonth(a, Clock::today(), QStringLiteral("ZZ"), -1);
            bench::bareCardMonth(b, Clock::today(), QStringLiteral("ZZ"), 1);
            tx.commit();
        };
        bench::compareWithBare("transfer", reps, transfer, transferBare);

        const auto freeze = [&] {
            // Kind "DJ" on one fresh stored-value card, dated kDay.
            bench::expectDone("freeze", maintainCard({"DJ", storedCard(), kDay, {}, {}}));
        };
        const auto freezeBare = [&] {
            const QString c = storedCard();
            // The existence check runs before the transaction; the row is locked only inside it.
            db::exists("SELECT 1 FROM HY_Member WHERE CardCode = :c", {{"c", c}});
            db::Transaction tx;
            db::execute("SELECT * FROM HY_Member WHERE CardCode = :c" + lockSuffix(), {{"c", c}});
            db::scalar("SELECT isTopUpTc FROM HY_CardType WHERE CardTypeCode = '01'");
            db::execute(
                "INSERT INTO HY_CardWeiHu (vouCode, vouDate, bill_no, CardCode, MemberType, "
                "CardTypeCode, isSend, Memo, CreateUser, CreateDateTime) VALUES (:v, "
                "'2026-03-15', '01', :c, '1', '01', 'n', '', 'admin', '2026-03-15 10:00:00')",
                {{"v", GetNextBillNo("WH")}, {"c", c}});
            // The status moves from "1" (or NULL) to "2"; a card with any other status keeps it.
            db::execute("UPDATE HY_Member SET CardStatus = '2' WHERE CardCode = :c AND "
                        "COALESCE(CardStatus, '1') = '1'",
                        {{"c", c}});
            tx.commit();
        };
        bench::compareWithBare("freeze", reps, freeze, freezeBare);
    });

    // The middle card: with 100000 members this is M0050001, and its chip number X0050001 is
    // looked up next.
    const QString probe = cardOf(members / 2 + 1);
    const double byCard = bench::medianMs(reps, [&] { findCard(probe, anyCardQuery()); });
    const double byChip = bench::medianMs(reps, [&] {
        findCard(QStringLiteral("X%1").arg(members / 2 + 1, 7, 10, QLatin1Char('0')),
                 anyCardQuery());
    });
    std::printf("lookup by card number %.2f ms, by chip number %.2f ms\n", byCard, byChip);

    CardLogFilter day;
    // Day 400 after 2025-01-01 is 2026-02-05, which holds the ledger rows with i % 700 == 400; the
    // list keeps their CZ rows of member type "1".
    day.from = day.to = QDate(2025, 1, 1).addDays(400);
    QVariantMap binds{{"kind", "1"}};
    QString sql = QStringLiteral(
        "SELECT a.*, b.MemberName, c.CardTypeName, d.SU_NM FROM HY_Cardio a LEFT JOIN HY_Member "
        "b ON b.CardCode = a.CardCode LEFT JOIN HY_CardType c ON c.CardTypeCode = a.CardTypeCode "
        "LEFT JOIN Sys_user d ON d.SU_ID = a.CreateUser WHERE a.bill_no = 'CZ' AND a.MemberType "
        "= :kind");
    // Adds the date conditions to the SQL and their values to binds.
    appendCardLogFilter(day, db::Database::dialect(), sql, binds);
    sql += QStringLiteral(" ORDER BY a.vouCode DESC");
    int rows = 0;
    const double list = bench::medianMs(reps, [&] { rows = bench::readAllRows(sql, binds); });
    // The replace changes `sql` in place, which is harmless because the list timing is already
    // over. It takes the vouCode of the list's first row, the highest in this order.
    const QString firstVou =
        db::scalar(sql.replace(QStringLiteral("SELECT a.*"), QStringLiteral("SELECT a.vouCode")),
                   binds)
            .toString();
    // That voucher's payment split: the one Cash line written during generation.
    const double split = bench::medianMs(reps, [&] {
        bench::readAllRows(
            "SELECT a.*, b.CheckoutTypeName FROM HY_CardioDetail a LEFT JOIN "
            "Sys_CheckoutType b ON b.CheckoutTypeCode = a.CheckoutTypeCode WHERE a.vouCode "
            "= :v ORDER BY a.ID",
            {{"v", firstVou}});
    });
    std::printf("one day's recharge list %d rows %.2f ms, its payment split %.2f ms\n", rows, list,
                split);
    return bench::exitCode();
}
