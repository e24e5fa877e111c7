// Checkout at club scale: 100,000 members, 5,000,000 card ledger rows, 20,000 goods with
// their stock rows and 2,000,000 past checkouts (one line each). Measures the commit of a
// 10-line bill (3 stocked lines, a deposit, paid by card and cash) against the bare SQL
// transaction writing the same rows (day sums included), and the loads of the checkout dialog
// (bills, timed-line pricing, lines, member with card discounts). A new SQLite database in a
// temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as host:port/database
// (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments: members (default 100000), ledger rows
// (default 5000000), goods (default 20000), past checkouts (default 2000000), repetitions (default
// 50). With VADU_BENCH_SQLITE naming a file (on a tmpfs), the figures on a copy in the
// temporary folder (disk) and on that file.
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/services/DatabaseServices.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/TimedLines.h"
#include "support/BenchCardMonths.h"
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

// Left-pads with zeros and never truncates: pad(3, 6) gives 000003, while pad(1234567, 6) keeps
// all seven digits.
QString pad(int i, int width) {
    return QString::number(i).rightJustified(width, QLatin1Char('0'));
}

// Loads every table in one transaction from SQL series over a row number i. Besides the bulk rows,
// it writes card type 01 and the local config of machine BENCH with store 01 and an empty space,
// which the commit's stock query joins on. Afterwards SQLite checkpoints its write-ahead log and
// both dialects run ANALYZE.
void generate(int members, int ledgerRows, int goods, int checkouts) {
    const bool sqlite = db::Database::dialect().isSqlite();
    db::Transaction tx;
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, DiscountRate) VALUES "
                "('01', '金卡', 0.9)");
    db::execute("INSERT INTO Sys_LocalConfig (MC_NM, storeCode, StoreSpaceCode) VALUES "
                "('BENCH', '01', '')");
    const bench::SeriesFill fill;
    const auto padded = [&](const QString& expr, int width) { return fill.padded(expr, width); };
    // Every member starts with a balance of 100,000,000, so the card payments of all repetitions
    // fit without an overdraft.
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, CardYuE, CardJiFen, JiFenTotal, XFMoneyTotal, isOverdraft, Overdraft)",
         QStringLiteral("'M' || %1, 'X' || %1, '1', '01', '1', 'member', 100000000, 0, 0, 0, "
                        "'n', 0")
             .arg(padded("i", 7)),
         members);
    // Ledger row i belongs to member i mod members, so the default 5,000,000 rows give each of the
    // 100,000 cards 50 rows. Both keys are padded to the same widths as the member codes above.
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "lCardYuE, AddMoney, ZsMoney, CardYuE, BanCiCode, isSend, CreateUser, CreateDateTime)",
         QStringLiteral("'H' || %1, '2025-06-01', 'XF', 'M' || %2, '1', '01', 100, -10, 0, 90, "
                        "'01', 'n', 'admin', '2025-06-01 10:00:00'")
             .arg(padded("i", 9), padded(QStringLiteral("i % %1").arg(members), 7)),
         ledgerRows);
    // Goods: every third one stocked, every fifth one discountable.
    fill("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, CbPrice, isGive, "
         "isDiscount, isEditPrice, isJiFen, isHWF, isSaleTc, isJRKC, isPriceRule)",
         QStringLiteral("'01', %1, 'goods', 10, 4, 'n', CASE WHEN i % 5 = 0 THEN 'y' ELSE 'n' "
                        "END, 'n', 'y', 'n', 'n', CASE WHEN i % 3 = 0 THEN 'y' ELSE 'n' END, 'n'")
             .arg(padded("i", 6)),
         goods);
    // Stock rows go to item codes i * 3, the goods whose isJRKC is y, all in store 01 with an
    // empty space at a unit price of 4. main keeps goods at 30 or more, so the bills' items
    // 000003, 000006 and 000009 are among them.
    fill("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, kcPrice)",
         QStringLiteral("%1, '01', '', 1000000, 4000000, 4").arg(padded("i * 3", 6)), goods / 3);
    // Past visits, each checked out with one line and one cash payment.
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, CardCode, isCheckOut, isLC, "
         "ckvouCode, CreateDateTime)",
         QStringLiteral("'P' || %1, '2025-06-01 10:00:00', '01', 'M' || %2, 'y', 'y', 'Q' || "
                        "%1, '2025-06-01 10:00:00'")
             .arg(padded("i", 9), padded(QStringLiteral("i % %1").arg(members), 7)),
         checkouts);
    // Past line i sells goods i mod goods, which spreads the 2,000,000 lines over all 20,000 items
    // at the defaults.
    fill("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, price, "
         "MoneyTotal, isCheckOut, ckvouCode, CreateDateTime)",
         QStringLiteral("'P' || %1, 'P' || %1, %2, 1, 10, 10, 10, 'y', 'Q' || %1, '2025-06-01 "
                        "10:00:00'")
             .arg(padded("i", 9), padded(QStringLiteral("i % %1").arg(goods), 6)),
         checkouts);
    fill("INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, CardCode, RealMoney, SSMoney, "
         "CheckTimes, CheckOutDateTime, CreateDateTime)",
         QStringLiteral("'Q' || %1, '2025-06-01 10:00:00', 'P' || %1, '', 10, 10, 1, "
                        "'2025-06-01 10:00:00', '2025-06-01 10:00:00'")
             .arg(padded("i", 9)),
         checkouts);
    fill("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney)",
         QStringLiteral("'Q' || %1, 'Cash', 10").arg(padded("i", 9)), checkouts);
    tx.commit();
    // Checkpointing with TRUNCATE folds the write-ahead log into the database file and empties it,
    // so the timings do not start behind a log holding millions of rows.
    if (sqlite)
        db::execute("PRAGMA wal_checkpoint(TRUNCATE)");
    // ANALYZE runs on both dialects here, so each planner sees the loaded row counts before
    // anything is timed.
    db::execute("ANALYZE");
}

// Bill `bill` of member `card`: 10 lines (items 3, 6, 9 stocked; 5 and 10 discountable) and a
// deposit of 20 in cash. Due: 100 − 20 = 80.
void openBill(const QString& bill, const QString& card) {
    // Line keys are the bill followed by -1 to -10, and item codes are pad(i, 6). Each line sells
    // one unit at 10 with a cost of 4, which is the amount the bare commit takes off the stock
    // money.
    db::Transaction tx;
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, CardCode, CreateDateTime) "
                "VALUES (:v, '2026-03-15 10:00:00', '01', :c, '2026-03-15 10:00:00')",
                {{"v", bill}, {"c", card}});
    for (int i = 1; i <= 10; ++i)
        db::execute(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, "
            "price, CbPrice, Discount, MoneyTotal, CreateDateTime) VALUES (:k, :v, :i, 1, "
            "10, 10, 4, 1, 10, '2026-03-15 10:00:00')",
            {{"k", bill + QLatin1Char('-') + QString::number(i)}, {"v", bill}, {"i", pad(i, 6)}});
    db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, CheckoutMoney) VALUES "
                "(:v, :b, '2026-03-15 10:00:00', 20)",
                {{"v", QStringLiteral("Y") + bill}, {"b", bill}});
    db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                "CheckoutMoney) VALUES (:v, 1, 'Cash', 20)",
                {{"v", QStringLiteral("Y") + bill}});
    tx.commit();
}

// The bare transaction writing what a commit of `bill` writes.
void bareCommit(const QString& bill, const QString& card) {
    // The dialect's locking suffix is appended to the reads that the comment below marks as
    // locked: the card, the bill and the stock rows.
    const QString lock = db::Database::dialect().forUpdate();
    db::Transaction tx;
    // The reads a commit needs: the paying card (locked) and its type, the bill (locked), its
    // lines with their items' rules, its deposits and the points rule.
    db::execute("SELECT * FROM HY_Member WHERE CardCode = :c" + lock, {{"c", card}});
    db::execute("SELECT isTopUpTc FROM HY_CardType WHERE CardTypeCode = '01'");
    db::execute("SELECT vouCode FROM SY_OpenOrder WHERE vouCode = :v" + lock, {{"v", bill}});
    bench::readAllRows(
        "SELECT a.kvouCode, a.number, a.Itemprice, a.price, a.Discount, a.MoneyTotal, a.CbPrice, "
        "a.isGive, a.isCheckOut, a.SalePnl, b.isGive AS isCanGive, b.isDiscount, b.isEditPrice, "
        "b.isSpecialPrice, b.isHWF, b.isJiFen, b.isPriceRule, b.isSaleTc, b.SaleTcRate, "
        "b.SaleTcMoney FROM SY_OrderDetail a LEFT JOIN Sp_ItemDetail b ON b.ItemCode = "
        "a.ItemCode WHERE a.isCancel = 'n' AND a.vouCode = :v ORDER BY a.CreateDateTime, "
        "a.kvouCode",
        {{"v", bill}});
    db::scalar("SELECT COALESCE(SUM(d.CheckoutMoney), 0) FROM SY_OrderDepositaDetail d JOIN "
               "SY_OrderDeposita a ON a.vouCode = d.vouCode WHERE a.opvouCode = :v",
               {{"v", bill}});
    db::execute("SELECT JiFenRule, JiFenRate FROM sys_Parameter");
    // The checkout number from GetNextBillNo tags the bill, its lines and its deposits below, so
    // later statements find the checkout's rows through ckvouCode.
    const QString ck = GetNextBillNo("JZ");
    // The isCheckOut = 'n' condition leaves a bill that is already checked out untouched.
    db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y', ckvouCode = :ck, CheckOutUser = "
                "'admin', CheckOutDateTime = '2026-03-15 12:00:00' WHERE vouCode = :v AND "
                "isCheckOut = 'n'",
                {{"ck", ck}, {"v", bill}});
    db::execute("INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, CardCode, ItemMoney, "
                "RealMoney, SSMoney, YaJiMoney, CheckTimes, CheckOutUser, CheckOutDateTime, "
                "CreateUser, CreateDateTime) VALUES (:v, '2026-03-15 12:00:00', :b, '', 100, 80, "
                "80, 20, 1, 'admin', '2026-03-15 12:00:00', 'admin', '2026-03-15 12:00:00')",
                {{"v", ck}, {"b", bill}});
    // The payments add up to the due of 80: 50 by card and 30 in cash, the same split main gives
    // the commits.
    db::execute("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney, CardCode) "
                "VALUES (:v, 'CzCard', 50, :c), (:v, 'Cash', 30, '')",
                {{"v", ck}, {"c", card}});
    // The ledger row draws 50 from the card under its own XF bill number and links to the checkout
    // through lvouCode.
    db::execute("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, CardCode, "
                "MemberType, CardTypeCode, lCardYuE, AddMoney, CardYuE, BanCiCode, isSend, "
                "CreateUser, CreateDateTime, Memo) VALUES (:v, '2026-03-15', 'XF', :ck, :c, '1', "
                "'01', 1, -50, 2, '01', 'n', 'admin', '2026-03-15 12:00:00', '结账支付金额')",
                {{"v", GetNextBillNo("XF")}, {"ck", ck}, {"c", card}});
    // The balance and the consumption total move by 50 through db::centsAdded expressions, and the
    // points rise by 5.
    db::execute(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, XFMoneyTotal = %2, CardJiFen = "
                               "CardJiFen + 5 WHERE CardCode = :c")
                    .arg(db::centsAdded("CardYuE", "-50"), db::centsAdded("XFMoneyTotal", "50")),
                {{"c", card}});
    // What the checkout frees and what it takes from stock: the bill's resources, its stocked
    // lines with the desk's store, their stock rows (locked) and the last closed month.
    bench::readAllRows("SELECT o.vouCode, o.ShouPaiCode, o.ChuWuGuiCode, c.ChangDiCode FROM "
                       "SY_OpenOrder o LEFT JOIN Bas_ChangDi c ON c.vouCode = o.vouCode WHERE "
                       "o.ckvouCode = :ck ORDER BY o.vouCode",
                       {{"ck", ck}});
    bench::readAllRows(
        "SELECT a.vouCode, a.ItemCode, a.number, c.storeCode, COALESCE(c.StoreSpaceCode, '') AS "
        "StoreSpaceCode, s.ItemCode AS StockItem FROM SY_OrderDetail a JOIN Sp_ItemDetail b ON "
        "b.ItemCode = a.ItemCode LEFT JOIN Sys_LocalConfig c ON c.MC_NM = 'BENCH' LEFT JOIN "
        "Sp_stock s ON s.ItemCode = a.ItemCode AND s.storeCode = c.storeCode AND "
        "s.StoreSpaceCode = COALESCE(c.StoreSpaceCode, '') WHERE a.isCancel = 'n' AND "
        "a.isCheckOut = 'n' AND COALESCE(b.isJRKC, 'n') = 'y' AND a.vouCode = :v ORDER BY "
        "a.kvouCode",
        {{"v", bill}});
    // Reads the three stocked items in key order with the locking suffix, before the stock updates
    // below.
    bench::readAllRows("SELECT ItemCode, kcNumber, kcMoney, kcPrice FROM Sp_stock WHERE storeCode "
                       "= '01' AND StoreSpaceCode = '' AND ItemCode IN (:a, :b, :c) ORDER BY "
                       "storeCode, StoreSpaceCode, ItemCode" +
                           lock,
                       {{"a", pad(3, 6)}, {"b", pad(6, 6)}, {"c", pad(9, 6)}});
    db::execute("SELECT MAX(yymm) FROM Sp_MonthClose");
    // Each stocked line sells one unit, so stock falls by 1 and its money by the cost of 4. An XS
    // movement row records -1 and -4 against the bill.
    for (int i : {3, 6, 9}) {
        db::execute(QStringLiteral("UPDATE Sp_stock SET kcNumber = kcNumber - 1, kcMoney = %1 "
                                   "WHERE ItemCode = :i AND storeCode = '01' AND StoreSpaceCode "
                                   "= ''")
                        .arg(db::centsAdded("kcMoney", "-4")),
                    {{"i", pad(i, 6)}});
        db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                    "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, MoveUser) VALUES "
                    "('2026-03-15', 'XS', :v, '01', '', :i, -1, -4, 'admin')",
                    {{"v", bill}, {"i", pad(i, 6)}});
    }
    // Tags the lines with the checkout number. The item day and month sums below select lines by
    // that number, so they must come after this update.
    db::execute("UPDATE SY_OrderDetail SET isCheckOut = 'y', ckvouCode = :ck, CheckOutUser = "
                "'admin', CheckOutDateTime = '2026-03-15 12:00:00' WHERE vouCode = :v AND "
                "isCancel = 'n' AND isCheckOut = 'n'",
                {{"ck", ck}, {"v", bill}});
    // Marks the bill's deposits as checked out as well. The 20 paid earlier appears as YaJiMoney
    // in the day sums.
    db::execute("UPDATE SY_OrderDeposita SET isCheckout = 'y', ckvouCode = :ck WHERE opvouCode = "
                ":v AND isCheckout = 'n'",
                {{"ck", ck}, {"v", bill}});
    // The day sums of the checkout, its payment rows, its lines (and their month sums) and the
    // card's ledger row.
    // Every amount summed to whole cents in the statement, as the layer does.
    db::execute(QStringLiteral("INSERT INTO SY_CheckDaySum (CheckDate, BanCiCode, CheckOutUser, "
                               "Checkouts, ItemMoney, RealMoney, YaJiMoney) VALUES ('2026-03-15', "
                               "'01', 'admin', 1, 100, 80, 20) ON CONFLICT (CheckDate, BanCiCode, "
                               "CheckOutUser) DO UPDATE SET Checkouts = SY_CheckDaySum.Checkouts + "
                               "1, ItemMoney = %1, RealMoney = %2, YaJiMoney = %3")
                    .arg(db::centsAdded("SY_CheckDaySum.ItemMoney", "100"),
                         db::centsAdded("SY_CheckDaySum.RealMoney", "80"),
                         db::centsAdded("SY_CheckDaySum.YaJiMoney", "20")));
    // Both payment types go in one upsert. On an existing key, excluded.CheckoutMoney, the amount
    // of the row just offered, is added to the stored amount.
    db::execute(QStringLiteral("INSERT INTO SY_PayDaySum (CheckDate, BanCiCode, CheckOutUser, "
                               "CheckoutTypeCode, CheckoutMoney) VALUES ('2026-03-15', '01', "
                               "'admin', 'Cash', 30), ('2026-03-15', '01', 'admin', 'CzCard', 50) "
                               "ON CONFLICT (CheckDate, BanCiCode, CheckOutUser, "
                               "CheckoutTypeCode) DO UPDATE SET CheckoutMoney = %1")
                    .arg(db::centsAdded("SY_PayDaySum.CheckoutMoney", "excluded.CheckoutMoney")));
    // Groups the checkout's lines by item. The bill's ten distinct items give ten rows, each with
    // number 1, list money 10 and one sale line, added to any existing day row.
    db::execute(
        QStringLiteral(
            "INSERT INTO SY_ItemDaySum (CheckDate, BanCiCode, CheckOutUser, ItemCode, number, "
            "ListMoney, NetMoney, SaleLines) SELECT '2026-03-15', '01', 'admin', ItemCode, "
            "SUM(number), %1, %2, COUNT(*) FROM SY_OrderDetail WHERE ckvouCode = :ck GROUP BY "
            "ItemCode ORDER BY ItemCode ON CONFLICT (CheckDate, BanCiCode, CheckOutUser, "
            "ItemCode) DO UPDATE SET number = SY_ItemDaySum.number + excluded.number, ListMoney "
            "= %3, NetMoney = %4, SaleLines = SY_ItemDaySum.SaleLines + excluded.SaleLines")
            .arg(db::centsOf("SUM(number * Itemprice)"), db::centsOf("SUM(MoneyTotal)"),
                 db::centsAdded("SY_ItemDaySum.ListMoney", "excluded.ListMoney"),
                 db::centsAdded("SY_ItemDaySum.NetMoney", "excluded.NetMoney")),
        {{"ck", ck}});
    // The month key is the first of the month, 2026-03-01, which holds the checkout date.
    db::execute(QStringLiteral("INSERT INTO SY_ItemMonthSum (CheckMonth, ItemCode, NetMoney) "
                               "SELECT '2026-03-01', ItemCode, %1 FROM SY_OrderDetail WHERE "
                               "ckvouCode = :ck GROUP BY ItemCode ORDER BY ItemCode ON CONFLICT "
                               "(CheckMonth, ItemCode) DO UPDATE SET NetMoney = %2")
                    .arg(db::centsOf("SUM(MoneyTotal)"),
                         db::centsAdded("SY_ItemMonthSum.NetMoney", "excluded.NetMoney")),
                {{"ck", ck}});
    // Adds one ledger row of -50 to the XF day sum for card type 01 and kind 1.
    db::execute(QStringLiteral("INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, "
                               "MemberType, RowCount, AddMoney) VALUES ('2026-03-15', 'XF', '01', "
                               "'1', 1, -50) ON CONFLICT (vouDate, bill_no, CardTypeCode, "
                               "MemberType) DO UPDATE SET RowCount = HY_CardioDaySum.RowCount + 1, "
                               "AddMoney = %1")
                    .arg(db::centsAdded("HY_CardioDaySum.AddMoney", "-50")));
    // The card's month figures are written through the shared helper with today's date from Clock
    // and the same -50.
    bench::bareCardMonth(card, Clock::today(), QStringLiteral("XF"), -50);
    tx.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int ledgerRows = bench::intArgument(argc, argv, 2, 5000000);
    const int goods = bench::intArgument(argc, argv, 3, 20000);
    const int checkouts = bench::intArgument(argc, argv, 4, 2000000);
    const int reps = bench::intArgument(argc, argv, 5, 50);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    // A login as admin is opened before the data is generated and stays open for the whole run.
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    QElapsedTimer gen;
    gen.start();
    // The arguments are clamped before generating. Goods stays at 30 or more so items 1 to 10 of
    // every bill exist, and there is at least one ledger row and one past checkout. The printout
    // shows the values as given.
    generate(members, std::max(ledgerRows, 1), std::max(goods, 30), std::max(checkouts, 1));
    bench::cardMonthsUpTo(Clock::today());
    std::printf("generated %d members, %d ledger rows, %d goods, %d checkouts in %.0f ms\n",
                members, ledgerRows, goods, checkouts, gen.elapsed() * 1.0);

    // Everything below runs once for each database that measureOnEach offers, so each one opens
    // its own bills before timing.
    database.measureOnEach([&] {
        // Cards step by 13 members. With 100,000 members, i = 0, 1 and 2 give M0000000, M0000013
        // and M0000026. Bill A r uses 2r and bill B r uses 2r + 1, so at the defaults the two sets
        // land on different cards.
        auto cardOf = [&](int i) { return QStringLiteral("M") + pad((i * 13) % members, 7); };
        for (int r = 0; r < reps; ++r) {
            openBill(QStringLiteral("A%1").arg(r), cardOf(2 * r));
            openBill(QStringLiteral("B%1").arg(r), cardOf(2 * r + 1));
        }

        // The dialog's loads of bills A0, A1, ... (the card discounts written on the way), then
        // their commits, then the bare transactions on bills B0, B1, ...
        int next = 0;
        // Each timed load takes the next A bill and runs the dialog's calls in order: the bills,
        // the member with its card, the timed-line pricing, then the summed lines.
        const double load = bench::medianMs(reps, [&] {
            const CheckoutScope scope{QStringLiteral("A%1").arg(next++), QString()};
            const CheckoutBills bills = LoadCheckoutBills(scope);
            LoadCheckoutMember(scope, bills.MemberCardCode, QString());
            pro_CalPriceRuleItemMoney(scope, Clock::now());
            SumOrderLines(LoadCheckoutLines(scope));
        });
        // The commit inputs are built outside the timing. RecalcCheckout over the lines, no
        // adjustments and the shown deposits gives a due of 100 − 20 = 80, which leaves 30 for
        // cash after the 50 by card.
        std::vector<CheckoutCommitInput> inputs;
        for (int r = 0; r < reps; ++r) {
            CheckoutCommitInput in;
            in.scope = {QStringLiteral("A%1").arg(r), QString()};
            in.memberCardCode = in.typedCardCode = cardOf(2 * r);
            in.machineName = QStringLiteral("BENCH");
            in.shiftCode = QStringLiteral("01");
            in.userId = QStringLiteral("admin");
            in.shownDeposits = LoadCheckoutDeposits(in.scope);
            in.shownDue = RecalcCheckout(SumOrderLines(LoadCheckoutLines(in.scope)), in.adjustments,
                                         in.shownDeposits, {})
                              .amounts.RealMoney;
            in.payments = {{QStringLiteral("CzCard"), 50},
                           {QStringLiteral("Cash"), in.shownDue - 50}};
            inputs.push_back(in);
        }
        // op walks the prepared inputs for the A bills, and next restarts at 0 for the B bills, so
        // each timed call works on a bill of its own that is still open.
        int op = 0;
        next = 0;
        bench::compareWithBare(
            "commit of a 10-line bill", reps,
            [&] { bench::expectDone("commit", CommitCheckout(inputs[size_t(op++)])); },
            [&] {
                bareCommit(QStringLiteral("B%1").arg(next), cardOf(2 * next + 1));
                ++next;
            });
        // The load figure is printed after the comparison of commit and bare transaction.
        std::printf("%-28s %8.2f ms\n", "checkout dialog loads", load);
    });
    return bench::exitCode();
}
