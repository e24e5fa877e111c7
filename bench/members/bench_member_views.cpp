// Member views at club scale: 100,000 members, 5,000,000 card ledger rows, 20,000 goods and
// 2,000,000 stock rows, 200,000 checkouts paid by card and 200,000 leave rows (goods, stock
// rows, checkouts and leaves grow with the members). Measures the
// member detail's ledger tab for a card with 500 rows and its checkout tab, a card query
// with one filter, a picker search, the leave list of today, the picker's first unfiltered
// list against the bare SELECT, and an exchange of two gifts (one from stock) against the
// bare SQL doing the same writes. Lines ending in SLOW missed their goal (0.1 s, or 2x the
// bare SQL). A new SQLite database in a temporary folder, or PostgreSQL
// when VADU_BENCH_PG names a database as host:port/database (VADU_BENCH_PG_USER,
// VADU_BENCH_PG_PASSWORD). Arguments: members (default 100000), ledger rows (default
// 5000000), repetitions (default 20).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/dataset/DataSet.h"
#include "framework/services/DatabaseServices.h"
#include "members/detail/MemberDetailQueries.h"
#include "members/picker/MemberPickCriteria.h"
#include "members/points/PointsExchange.h"
#include "members/rules/MemberFilter.h"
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
#include <numeric>

using namespace vadu;
using namespace vadu::members;

namespace {

// Same card-number format as the ledger and checkout rows below, so 4242 gives "M0004242".
QString cardOf(int i) {
    return QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0'));
}

// `prefix` followed by `expr` zero-padded to `width` digits, as SQL text.
QString pad(const bench::SeriesFill& fill, const QString& prefix, const QString& expr, int width) {
    // For prefix "M", i = 42 and width 7, the expression yields M0000042 row by row.
    return QLatin1Char('\'') + prefix + QStringLiteral("' || ") + fill.padded(expr, width);
}

// Goods, their stock rows (100 store spaces each) and the checkouts paid by card grow with
// the members: 20,000 goods, 2,000,000 stock rows and 200,000 checkouts at 100,000 members.
void generate(int members, int ledgerRows) {
    const bool sqlite = db::Database::dialect().isSqlite();
    const bench::SeriesFill fill;
    // One good for every five members, but never fewer than two, so 5 members still get G00000 and
    // G00001.
    const int goods = std::max(members / 5, 2);
    const int checkouts = 2 * members;
    const QString day = sqlite ? QStringLiteral("date('2025-01-01', '+' || (i % 700) || ' days')")
                               : QStringLiteral("DATE '2025-01-01' + (i % 700)");
    const QString at = sqlite ? day + QStringLiteral(" || ' 10:00:00'")
                              : QStringLiteral("TIMESTAMP '2025-01-01 10:00:00' + (i % 700) * "
                                               "INTERVAL '1 day'");
    // Leaves of one day each over 450 days up to shortly after the measured day; card and
    // day repeat together only after lcm(450, members) rows.
    const QString leaveDay = sqlite
                                 ? QStringLiteral("date('2025-01-01', '+' || (i % 450) || ' days')")
                                 : QStringLiteral("DATE '2025-01-01' + (i % 450)");
    // lcm(450, 100000) is 900000, so at 100000 members the minimum keeps 200000 leaves and no card
    // repeats a day.
    const int leaves = std::min(checkouts, std::lcm(450, members));
    db::Transaction tx;
    for (int t = 0; t < 10; ++t)
        db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, OrderID) VALUES "
                    "(:c, :n, :o)",
                    {{"c", QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'))},
                     {"n", QStringLiteral("卡类型%1").arg(t)},
                     {"o", t}});
    // MemberType follows i % 3 + 1 and card type "0" plus i % 10. Each member gets 1000000 points,
    // enough for every exchange below.
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, Mobile, CardYuE, CardJiFen, CardEndDate, FkDate)",
         pad(fill, "M", "i", 7) + ", " + pad(fill, "X", "i", 7) +
             ", CAST(i % 3 + 1 AS VARCHAR(1)), " + pad(fill, "0", "i % 10", 1) + ", '1', " +
             pad(fill, "会员", "i", 6) + ", " + pad(fill, "139", "i", 8) +
             ", 1000, 1000000, '2027-12-31', '2025-01-01'",
         members);
    // Every generated ledger row has member type '1' and card type '01'. The bill kind follows i %
    // 4 as CZ, XF, XF, JF.
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "lCardYuE, AddMoney, ZsMoney, CardYuE, BanCiCode, isSend, CreateUser, CreateDateTime)",
         pad(fill, "H", "i", 9) + ", " + day +
             ", CASE i % 4 WHEN 0 THEN 'CZ' WHEN 3 THEN 'JF' ELSE 'XF' END, " +
             pad(fill, "M", "i % :members", 7) +
             ", '1', '01', 100, 10, 0, 110, '01', 'n', 'admin', " + at,
         ledgerRows, {{"members", members}});
    // One busy card with 500 ledger rows in the last month.
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "lCardYuE, AddMoney, ZsMoney, CardYuE, CreateUser, CreateDateTime)",
         pad(fill, "B", "i", 9) +
             ", '2026-03-10', 'XF', 'BUSY0001', '1', '01', 1, 1, 0, 2, 'admin', "
             "'2026-03-10 10:00:00'",
         500);
    db::execute("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
                "MemberName, CardYuE, CardJiFen) VALUES ('BUSY0001', 'XBUSY', '1', '01', '1', "
                "'忙卡', 0, 1000000)");
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES "
                "('01', '商品', 1)");
    fill("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, Price, isJRKC, OrderID)",
         "'01', " + pad(fill, "G", "i", 5) + ", " + pad(fill, "商品", "i", 5) + ", 10, 'y', i",
         goods);
    // Row i is stock of good i / 100 in space i % 100, so row 12345 is G00123 in S045. Every row
    // holds 50 units priced at 4.
    fill("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, kcPrice)",
         pad(fill, "G", "i / 100", 5) + ", '01', " + pad(fill, "S", "i % 100", 3) + ", 50, 200, 4",
         goods * 100);
    // Checkouts paid by card and leaves.
    fill("INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, CardCode, RealMoney, "
         "isCheckOut)",
         pad(fill, "JZ", "i", 8) + ", " + at + ", " + pad(fill, "K", "i", 8) + ", " +
             pad(fill, "M", "i % :members", 7) + ", 50, 'y'",
         checkouts, {{"members", members}});
    fill("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney, CardCode)",
         pad(fill, "JZ", "i", 8) + ", 'CzCard', 50, " + pad(fill, "M", "i % :members", 7),
         checkouts, {{"members", members}});
    // Every leave starts and ends on its own leave day, so a leave covers a date only when it
    // falls on that exact day.
    fill("INSERT INTO HY_Cardleave (lvDate, CardCode, lvBegDate, lvEndDate, MemberType, "
         "CreateUser, CreateDateTime)",
         leaveDay + ", " + pad(fill, "M", "i % :members", 7) + ", " + leaveDay + ", " + leaveDay +
             ", '1', 'admin', " + at,
         leaves, {{"members", members}});
    // G00001 is also a goods item with stock, while P00001 has no goods or stock row.
    db::execute("INSERT INTO HY_Points (ItemCode, ItemName, UnitCode, Price, JiFen, isFanXian, "
                "OrderID) VALUES ('G00001', '礼品一', '01', 10, 100, 'n', 1), "
                "('P00001', '礼品二', '01', 5, 50, 'n', 2)");
    tx.commit();
    // ANALYZE runs here only for PostgreSQL.
    if (!sqlite)
        db::execute("ANALYZE");
}

// Opens a dataset as the screens do and reads every row; answers the row count.
int openAll(const QString& sql, const QVariantMap& params) {
    framework::DataSet ds;
    ds.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
    ds.fetchAll();
    return ds.rowCount();
}

void report(const char* what, double ms, int rows) {
    // A line is marked SLOW at 100 ms or more.
    std::printf("%-40s %8.2f ms (%d rows)%s\n", what, ms, rows, ms < 100 ? "" : "  SLOW");
}

void compare(const char* what, double op, double bare) {
    // Marked SLOW above twice the bare figure, so 5 ms against a bare 2 ms (2.50x) is SLOW.
    std::printf("%-40s %8.2f ms, bare %8.2f ms (%.2fx)%s\n", what, op, bare, op / bare,
                op <= 2 * bare ? "" : "  SLOW");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int ledgerRows = bench::intArgument(argc, argv, 2, 5000000);
    const int reps = bench::intArgument(argc, argv, 3, 20);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer gen;
    gen.start();
    generate(members, ledgerRows);
    bench::cardMonthsUpTo(Clock::today());
    std::printf("generated %d members and %d ledger rows in %.0f ms\n", members, ledgerRows,
                gen.elapsed() * 1.0);
    const QVariantMap range = {{"BegDate", db::toDbDate(QDate(2026, 3, 1))},
                               {"EndDate", db::toDbDate(QDate(2026, 4, 1))}};
    int rows = 0;

    QVariantMap busy = range;
    busy.insert("CardCode", "BUSY0001");
    // The busy card's whole March, which holds all 500 of its rows.
    double ms = bench::medianMs(reps, [&] { rows = openAll(detailsql::cardLedger(), busy); });
    report("detail ledger tab (500 rows)", ms, rows);

    // At 100000 members, M0004242 has checkouts 4242 and 104242, and the range covers every
    // generated checkout date.
    QVariantMap checkoutCard = {{"BegDate", db::toDbDate(QDate(2025, 1, 1))},
                                {"EndDate", db::toDbDate(QDate(2027, 1, 1))},
                                {"CardCode", cardOf(4242)}};
    ms = bench::medianMs(reps, [&] { rows = openAll(detailsql::checkouts(), checkoutCard); });
    report("detail checkout tab", ms, rows);

    MemberFilter filter;
    filter.texts.insert("MemberName", QStringLiteral("会员00424"));
    const FilterClauses clauses = memberFilterClauses(filter, db::Database::dialect());
    QVariantMap cq = clauses.binds;
    cq.insert("kind", "1");
    ms = bench::medianMs(reps, [&] {
        // The filter's SQL follows the member-type condition, and its binds are merged with :kind.
        rows = openAll("SELECT * FROM HY_MemberView WHERE MemberType = :kind" + clauses.sql +
                           " ORDER BY CardCode",
                       cq);
    });
    report("card query, one filter", ms, rows);

    MemberPickCriteria pick;
    pick.mobile = QStringLiteral("1390000424");
    const MemberPickQuery pq = memberPickQuery(pick, db::Database::dialect());
    ms = bench::medianMs(reps, [&] { rows = openAll(pq.sql, pq.binds); });
    report("picker search by mobile", ms, rows);

    // 2026-03-10 is day 433 after 2025-01-01, so with 200000 leaves the rows with i % 450 == 433
    // match: 444 of them.
    const QDate today(2026, 3, 10);
    ms = bench::medianMs(reps, [&] {
        rows = openAll(
            "SELECT a.lvDate, a.CardCode, b.MemberName, c.CardTypeName, a.lvBegDate, "
            "a.lvEndDate, a.CancelDate, a.shUser, a.shdate, a.CreateUser, a.CreateDateTime, "
            "a.Memo, a.MemberType, d.SU_NM, e.SU_NM AS sh_Nm FROM HY_Cardleave a "
            "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
            "LEFT JOIN HY_CardType c ON c.CardTypeCode = b.CardTypeCode "
            "LEFT JOIN Sys_user d ON d.SU_ID = a.CreateUser "
            "LEFT JOIN Sys_user e ON e.SU_ID = a.shUser WHERE 1 = 1 AND a.lvBegDate <= :p0 "
            "AND a.lvEndDate >= :p1 ORDER BY COALESCE(a.lvDate, a.lvDate), a.CardCode",
            {{"p0", db::toDbDate(today)}, {"p1", db::toDbDate(today)}});
    });
    report("leave list of one day", ms, rows);

    // Empty criteria, so the picker lists all members.
    const MemberPickQuery all = memberPickQuery({}, db::Database::dialect());
    // A quarter of the repetitions but at least 3: 20 repetitions give 5.
    const int firstReps = std::max(3, reps / 4);
    const double picker = bench::medianMs(firstReps, [&] { rows = openAll(all.sql, all.binds); });
    // The same SQL read through the bare helper with no dataset, as the baseline for both picker
    // figures.
    const double bare = bench::medianMs(firstReps, [&] { bench::readAllRows(all.sql); });
    compare("picker first list (all members)", picker, bare);
    // What the operator waits for: open() returns with the first screenful, the rest streams in.
    const double shown = bench::medianMs(firstReps, [&] {
        framework::DataSet ds;
        ds.setSql(all.sql);
        ds.open();
    });
    compare("picker first list shown (first rows)", shown, bare);

    int next = 0;
    // Cards seven apart, taken in turn by the exchanges and by the bare runs.
    const auto exchangeCard = [&] { return cardOf((next++ * 7) % members); };
    const auto exchangeOne = [&] {
        ExchangeInput in;
        in.cardCode = exchangeCard();
        in.lines = {{"G00001", "礼品一", 100, 1}, {"P00001", "礼品二", 50, 2}};
        in.store = "01";
        in.space = "S001";
        in.shiftCode = "01";
        in.user = "admin";
        bench::expectDone("points exchange", exchangePoints(in));
    };
    const QString lock = db::Database::dialect().forUpdate();
    const auto exchangeBareOne = [&] {
        const QString card = exchangeCard();
        db::Transaction tx;
        // The member row is locked before the voucher and its lines are written.
        db::firstRow("SELECT MemberType, CardTypeCode, CardYuE, CardJiFen FROM HY_Member "
                     "WHERE CardCode = :c" +
                         lock,
                     {{"c", card}});
        const QString vou = GetNextBillNo("DH");
        db::execute("INSERT INTO HY_PointRedemption (vouCode, vouDate, CardCode, MemberType, "
                    "CardTypeCode, JiFenTotal, CreateUser, CreateDateTime) VALUES (:v, "
                    "'2026-03-10', :c, '1', '01', 0, 'admin', '2026-03-10 10:00:00')",
                    {{"v", vou}, {"c", card}});
        // One detail line per gift, then that gift's points row and goods row.
        for (const char* item : {"G00001", "P00001"}) {
            db::execute("INSERT INTO HY_PointRedemptionDetail (vouCode, ItemCode, JiFen, number, "
                        "JiFenTotal) VALUES (:v, :i, 100, 1, 100)",
                        {{"v", vou}, {"i", QString::fromLatin1(item)}});
            db::firstRow("SELECT isFanXian, Price FROM HY_Points WHERE ItemCode = :i",
                         {{"i", QString::fromLatin1(item)}});
            db::firstRow("SELECT isJRKC, Price FROM Sp_ItemDetail WHERE ItemCode = :i",
                         {{"i", QString::fromLatin1(item)}});
        }
        // Locks G00001's stock in store 01, space S001; generation wrote that row as row 101 (good
        // 1, space 1).
        db::firstRow("SELECT kcNumber, kcMoney, kcPrice FROM Sp_stock WHERE ItemCode = "
                     "'G00001' AND storeCode = '01' AND StoreSpaceCode = 'S001'" +
                     lock);
        db::scalar("SELECT MAX(yymm) FROM Sp_MonthClose");
        // One unit out at its stock price of 4, so kcMoney falls by 4 through db::centsAdded.
        db::execute(QStringLiteral("UPDATE Sp_stock SET kcNumber = kcNumber - 1, kcMoney = %1 "
                                   "WHERE ItemCode = 'G00001' AND storeCode = '01' AND "
                                   "StoreSpaceCode = 'S001'")
                        .arg(db::centsAdded("kcMoney", "-4")));
        db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                    "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, MoveUser, MoveTime) VALUES "
                    "('2026-03-10', 'JF', '', '01', 'S001', 'G00001', -1, -4, 'admin', "
                    "'2026-03-10 10:00:00')");
        // 200 is the points of the two lines: 100 × 1 plus 50 × 2.
        db::execute("UPDATE HY_PointRedemption SET JiFenTotal = 200 WHERE vouCode = :v",
                    {{"v", vou}});
        db::execute("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                    "CardTypeCode, lCardYuE, AddMoney, CardYuE, lCardJiFen, AddJiFen, "
                    "CardJiFen, BanCiCode, isSend, CreateUser, CreateDateTime) VALUES (:v, "
                    "'2026-03-10', 'JF', :c, '1', '01', 1, 0, 1, 2, -200, 0, '01', 'n', "
                    "'admin', '2026-03-10 10:00:00')",
                    {{"v", GetNextBillNo("JF")}, {"c", card}});
        // The points come off only while the card still holds at least 200.
        db::execute(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, CardJiFen = CardJiFen - "
                                   "200 WHERE CardCode = :c AND CardJiFen >= 200")
                        .arg(db::centsAdded("CardYuE", "0")),
                    {{"c", card}});
        // The JF day-sum row counts the movement but adds no money.
        db::execute("INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, MemberType, "
                    "RowCount, AddMoney) VALUES ('2026-03-10', 'JF', '01', '1', 1, 0) ON "
                    "CONFLICT (vouDate, bill_no, CardTypeCode, MemberType) DO UPDATE SET "
                    "RowCount = HY_CardioDaySum.RowCount + 1");
        bench::bareCardMonth(card, Clock::today(), QStringLiteral("JF"), 0);
        tx.commit();
    };
    bench::compareWithBare("exchange of two gifts", reps, exchangeOne, exchangeBareOne);
    return bench::exitCode();
}
