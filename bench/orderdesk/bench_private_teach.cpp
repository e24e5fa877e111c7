// Private training at club scale: 100,000 members, 5,000,000 card ledger rows, 200,000
// purchases of 50 trainers and 1,000,000 consumptions. Measures a purchase and a consumption
// against the bare SQL transaction writing the same rows (the card password's hash check is
// timed apart), and the purchase page's opening query (1 to 99 hours left, no other filter).
// A new SQLite database in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a
// database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments:
// members (default 100000), ledger rows (default 5000000), purchases (default 200000),
// consumptions (default 1000000), repetitions (default 50). With VADU_BENCH_SQLITE naming a
// file (on a tmpfs), the figures on a copy in the temporary folder (disk) and on that file.
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/PubDM.h"
#include "framework/services/DatabaseServices.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"
#include "orderdesk/privateteach/PurchaseOperations.h"
#include "orderdesk/privateteach/TSY_PrivateTeachfrm.h"
#include "orderdesk/privateteach/TrainingFilter.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

// Pads the number to seven digits behind an "M", e.g. cardOf(42) gives "M0000042", so callers can
// rebuild a member's card code from its number.
QString cardOf(int i) {
    return QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Writes every row in one transaction, then makes the database ready to measure: the write-ahead
// log is emptied on SQLite and statistics are gathered on either engine.
void generate(int members, int ledgerRows, int purchases, int consumptions) {
    const bool sqlite = db::Database::dialect().isSqlite();
    // All the generated rows share this transaction, which is committed only after the last fill.
    db::Transaction tx;
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName) VALUES ('01', '金卡')");
    // Fifty trainers, T000 to T049, each with isTrainer 'y' and price 100; the timed purchase uses
    // T001 and the consumptions' rows name T000, both among them.
    for (int t = 0; t < 50; ++t)
        db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isTrainer, "
                    "TrainerPrice) VALUES (:p, :n, '01', '01', 'y', 100)",
                    {{"p", QStringLiteral("T%1").arg(t, 3, 10, QLatin1Char('0'))},
                     {"n", QStringLiteral("教练%1").arg(t)}});
    const bench::SeriesFill series;
    // Passes the modulo to the series as the bind "members", which the select expressions use
    // through ":members" to cycle their card numbers.
    auto fill = [&](const QString& insert, const QString& select, int rows, int modulo) {
        series(insert, select, rows, {{"members", modulo}});
    };
    // Each member starts with a CardYuE of 100000000, far above the 1000 that each timed purchase
    // takes off.
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, CardYuE, CardJiFen, JiFenTotal, XFMoneyTotal, isOverdraft, Overdraft)",
         QStringLiteral("'M' || %1, 'X' || %1, '1', '01', '1', 'member', 100000000, 0, 0, 0, "
                        "'n', 0")
             .arg(series.padded("i", 7)),
         members, members);
    // Every ledger row is a spend of 10 (100 down to 90), and the rows cycle over the members
    // through i % :members.
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "lCardYuE, AddMoney, ZsMoney, CardYuE, BanCiCode, isSend, CreateUser, CreateDateTime)",
         QStringLiteral("'H' || %1, '2025-06-01', 'XF', 'M' || %2, '1', '01', 100, -10, 0, 90, "
                        "'01', 'n', 'admin', '2025-06-01 10:00:00'")
             .arg(series.padded("i", 9), series.padded("i % :members", 7)),
         ledgerRows, members);
    // Purchases of 20 hours; every fifth one used up, the others with 5 hours used.
    fill("INSERT INTO SY_PrivateTeach (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
         "pnl, Price, Number, GiveNumber, NumberTotal, UseNumber, MoneyTotal, CreateUser, "
         "CreateDateTime)",
         QStringLiteral("'SJ' || %1, '2025-06-01', 'M' || %2, '1', '01', 'T' || %3, 100, 20, 0, "
                        "20, CASE WHEN i % 5 = 0 THEN 20 ELSE 5 END, 2000, 'admin', "
                        "'2025-06-01 10:00:00'")
             .arg(series.padded("i", 9), series.padded("i % :members", 7),
                  series.padded("i % 50", 3)),
         purchases, members);
    // The textual replace puts the purchase count where :members stood, so sjvouCode cycles over
    // the purchases' numbers rather than the members'.
    fill("INSERT INTO SY_PrivateTeachXF (vouCode, sjvouCode, vouDate, CardCode, MemberType, "
         "CardTypeCode, pnl, Number, Memo, CreateUser, CreateDateTime)",
         QStringLiteral("'SX' || %1, 'SJ' || %2, '2025-06-02', 'M' || %3, '1', '01', 'T000', 1, "
                        "'私教消费', 'admin', '2025-06-02 10:00:00'")
             .arg(series.padded("i", 9), series.padded("i % :members", 9),
                  series.padded("i % :members", 7))
             .replace(QStringLiteral(":members"), QString::number(purchases)),
         consumptions, members);
    // Committed before the checkpoint and ANALYZE so both of them see every generated row.
    tx.commit();
    // TRUNCATE empties the write-ahead log left by the bulk insert, so the timed work does not
    // start behind millions of logged pages.
    if (sqlite)
        db::execute("PRAGMA wal_checkpoint(TRUNCATE)");
    // Fresh planner statistics, so the timed statements are planned against the generated sizes.
    db::execute("ANALYZE");
}

// Wall time of one call in milliseconds with fractions: nsecsElapsed of 2,500,000 becomes 2.5.
double timeIt(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Takes its own copy to sort; with an even count it picks the upper middle, e.g. four values give
// the third smallest (index 2).
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median milliseconds of an operation and of its bare SQL, run alternately.
void compare(const char* what, int reps, const std::function<void()>& op,
             const std::function<void()>& bare) {
    // Operation and bare SQL alternate within each repetition, so any drift in cache or disk state
    // falls on both series alike.
    std::vector<double> a, b;
    for (int r = 0; r < reps; ++r) {
        a.push_back(timeIt(op));
        b.push_back(timeIt(bare));
    }
    // The ratio shows the operation's overhead: 3.0 ms against 1.5 ms prints 2.00x.
    const double mo = median(a), mb = median(b);
    std::printf("%-28s %8.2f ms, bare %8.2f ms (%.2fx)\n", what, mo, mb, mo / mb);
}

// The dialect's row-lock clause, appended to the bare member read so that it locks the row the way
// a purchase would.
QString lockSuffix() {
    return db::Database::dialect().forUpdate();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Positional arguments one to five, each falling back to the default named in the header.
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int ledgerRows = bench::intArgument(argc, argv, 2, 5000000);
    const int purchases = bench::intArgument(argc, argv, 3, 200000);
    const int consumptions = bench::intArgument(argc, argv, 4, 1000000);
    const int reps = bench::intArgument(argc, argv, 5, 50);
    // Opens the SQLite or PostgreSQL database described in the header; without it there is nothing
    // to measure.
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    // A login as admin is opened before any operation runs; the bare SQL writes CreateUser 'admin'
    // to match.
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    QElapsedTimer gen;
    gen.start();
    // Generation is timed on its own and printed apart from the measurements.
    generate(members, ledgerRows, purchases, consumptions);
    std::printf("generated %d members, %d ledger rows, %d purchases, %d consumptions in %.0f ms\n",
                members, ledgerRows, purchases, consumptions, gen.elapsed() * 1.0);

    // The lambda runs once for each database being measured, and its counters start over on each
    // run because they are declared inside it.
    database.measureOnEach([&] {
        int next = 7;
        // Steps through the cards 13 apart, starting at next = 7: 7 × 13 = 91 gives M0000091, then
        // 8 × 13 = 104 gives M0000104, so every call, whether operation or bare, takes a different
        // member.
        auto card = [&] { return cardOf((next++ * 13) % members); };
        compare(
            "purchase", reps,
            [&] {
                // Ten hours at 100 cost 1000, the MoneyTotal and the -1000 AddMoney that the bare
                // SQL writes.
                PurchaseInput in;
                in.vouDate = QDate(2026, 3, 15);
                in.CardCode = card();
                in.pnl = QStringLiteral("T001");
                in.Price = 100;
                in.Number = 10;
                in.BanCiCode = QStringLiteral("01");
                PurchasePrivateTeach(in);
            },
            [&] {
                const QString c = card();
                // The bare path repeats the trainer check outside the transaction, then locks and
                // writes inside it.
                db::exists("SELECT pnl FROM HR_Personnel WHERE COALESCE(isTrainer, 'n') = 'y' AND "
                           "pnl = 'T001'");
                // The purchase row, the ledger row and the balance update are committed together
                // at the end of this block.
                db::Transaction tx;
                db::execute("SELECT * FROM HY_Member WHERE CardCode = :c" + lockSuffix(),
                            {{"c", c}});
                db::execute(
                    "INSERT INTO SY_PrivateTeach (vouCode, vouDate, CardCode, MemberType, "
                    "CardTypeCode, pnl, Price, Number, GiveNumber, NumberTotal, MoneyTotal, "
                    "CreateUser, CreateDateTime) VALUES (:v, '2026-03-15', :c, '1', '01', "
                    "'T001', 100, 10, 0, 10, 1000, 'admin', '2026-03-15 10:00:00')",
                    {{"v", GetNextBillNo("SJ")}, {"c", c}});
                // The balance and points columns hold fixed figures; AddMoney -1000 and AddJiFen
                // 1000 follow the 10 × 100 purchase.
                db::execute(
                    "INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                    "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, lCardJiFen, "
                    "AddJiFen, CardJiFen, BanCiCode, isSend, CreateUser, CreateDateTime, "
                    "Memo) VALUES (:v, '2026-03-15', 'XF', :c, '1', '01', 1, -1000, 0, 2, 3, "
                    "1000, 4, '01', 'n', 'admin', '2026-03-15 10:00:00', '私教[T001]购买')",
                    {{"v", GetNextBillNo("XF")}, {"c", c}});
                // db::centsAdded builds the expressions that take 1000 off CardYuE and add 1000 to
                // XFMoneyTotal; the points rise by 1000 as well.
                db::execute(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, XFMoneyTotal = %2, "
                                           "CardJiFen = COALESCE(CardJiFen, 0) + 1000, JiFenTotal "
                                           "= COALESCE(JiFenTotal, 0) + 1000 WHERE CardCode = :c")
                                .arg(db::centsAdded("CardYuE", "-1000"),
                                     db::centsAdded("XFMoneyTotal", "1000")),
                            {{"c", c}});
                tx.commit();
            });

        // Consumptions of 1 hour from purchases with 15 hours left (no card password: its hash
        // check is timed below).
        int nextPurchase = 1;
        // Skips every purchase whose number is a multiple of five, since those were generated used
        // up (20 of 20 hours); the rest have 15 left. It yields 1, 2, 3, 4, then 6, and the card
        // is the one the purchase was generated for (i % members).
        auto purchaseOf = [&] {
            int i = nextPurchase++;
            if (i % 5 == 0)
                i = nextPurchase++;
            return std::pair{QStringLiteral("SJ%1").arg(i, 9, 10, QLatin1Char('0')),
                             cardOf(i % members)};
        };
        compare(
            "consumption", reps,
            [&] {
                const auto [sj, c] = purchaseOf();
                ConsumptionInput in;
                in.CardCode = c;
                in.sjvouCode = sj;
                // One hour each, so each chosen purchase still has at least one hour when its turn
                // comes.
                in.hours = 1;
                ConsumePrivateTeach(in);
            },
            [&] {
                const auto [sj, c] = purchaseOf();
                // Reads the same checks the operation makes before writing: that the card has
                // hours left, and the stored card password.
                db::exists("SELECT 1 FROM SY_PrivateTeach WHERE CardCode = :c AND "
                           "COALESCE(NumberTotal, 0) - COALESCE(UseNumber, 0) > 0",
                           {{"c", c}});
                db::scalar("SELECT CardPwd FROM HY_Member WHERE CardCode = :c", {{"c", c}});
                db::Transaction tx;
                db::execute("SELECT MemberName, MemberType, CardTypeCode FROM HY_Member WHERE "
                            "CardCode = :c",
                            {{"c", c}});
                // The remaining-hours test sits in the WHERE clause, so a purchase with no hour
                // left is not updated at all.
                db::execute("UPDATE SY_PrivateTeach SET UseNumber = COALESCE(UseNumber, 0) + 1 "
                            "WHERE vouCode = :v AND CardCode = :c AND COALESCE(NumberTotal, 0) - "
                            "COALESCE(UseNumber, 0) >= 1",
                            {{"v", sj}, {"c", c}});
                db::execute("INSERT INTO SY_PrivateTeachXF (vouCode, sjvouCode, vouDate, CardCode, "
                            "MemberType, CardTypeCode, pnl, Number, Memo, CreateUser, "
                            "CreateDateTime) VALUES (:v, :sj, '2026-03-15', :c, '1', '01', 'T000', "
                            "1, '私教消费', 'admin', '2026-03-15 10:00:00')",
                            {{"v", GetNextBillNo("SX")}, {"sj", sj}, {"c", c}});
                tx.commit();
            });

        // The hash is made once outside the timing; only verify is timed, over at most ten runs
        // (reps 50 gives 10).
        const QString hash = db::PasswordHash::make(QStringLiteral("123456"));
        std::printf(
            "card password check          %8.2f ms\n",
            bench::medianMs(std::min(reps, 10), [&] { db::PasswordHash::verify("123456", hash); }));

        TrainingFilter opening;
        opening.remainingFrom = 1;
        opening.remainingTo = 99;
        QVariantMap binds;
        // The statement and its binds are built once, outside the timing, from a filter that sets
        // only the remaining-hours range.
        const QString sql = purchaseListSql(opening, binds);
        int rows = 0;
        // The page shows the first screenful at once; the rest streams in behind it.
        const double list = bench::medianMs(std::min(reps, 10), [&] {
            db::Sql q(sql);
            q.bind(binds).exec();
            rows = 0;
            while (rows < 100 && q.next())
                ++rows;
        });
        std::printf("purchase page opening query   %8.2f ms (first %d rows)\n", list, rows);
    });
    return bench::exitCode();
}
