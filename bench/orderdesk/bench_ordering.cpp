// The ordering dialog's add at club scale: goods, past bills with their lines, open bills and
// venues. Measures an add of an item with a special price in force that takes a venue, against
// the bare SQL transaction writing the same rows, and the item search. A new SQLite database
// in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as
// host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments: goods (default
// 20000), past bills (default 2000000), lines (default 5000000), repetitions (default 50).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/LikePattern.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/services/DatabaseServices.h"
#include "orderdesk/ordering/ItemOrdering.h"
#include "orderdesk/ordering/ItemSearch.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

// Both the add lambdas cycle through the 300 open bills.
constexpr int kOpenBills = 300;

void generate(int goods, int pastBills, int lines, int venues) {
    const bool sqlite = db::Database::dialect().isSqlite();
    db::Transaction tx;
    const bench::SeriesFill fill;
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES ('01', '商品')");
    db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('01', '个')");
    fill("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, mnemonicCode, UnitCode, "
         "price, CbPrice, isJRKC, isPriceRule, isSpecialPrice, isChangDi, isBinding, isStop, "
         "OrderID)",
         QStringLiteral("'01', 'I' || %1, 'item' || %1, 'M' || %1, '01', 20, 5, 'n', 'n', 'n', "
                        "'n', 'n', 'n', i")
             .arg(fill.padded("i", 5)),
         goods);
    // The item ordered: a special price all day and a venue.
    db::execute("UPDATE Sp_ItemDetail SET isSpecialPrice = 'y', isChangDi = 'y' WHERE ItemCode "
                "= 'I00007'");
    // The special-price row covers 00:00 to 24:00 and holds eight prices, 11 to 18. The bare path
    // reads Price7 (17) and writes that price into its line.
    db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, Price1, Price2, "
                "Price3, Price4, Price5, Price6, Price7, Price8, isStop) VALUES ('I00007', "
                "'00:00', '24:00', 11, 12, 13, 14, 15, 16, 17, 18, 'n')");
    db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) "
                "VALUES ('A', '场地', 1)");
    // Every venue starts free ('KX') and belongs to item I00007, so any of them can be taken by an
    // add of that item.
    fill("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, OrderID, Status, "
         "ItemCode, vouCode, isStop)",
         QStringLiteral("'V' || %1, 'A', 'V' || %1, i, 'KX', 'I00007', '', 'n'")
             .arg(fill.padded("i", 5)),
         venues);
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, CardCode, "
         "ShouPaiCode, CreateUser, CreateDateTime, isCancel, isLC, isCheckOut, isLock)",
         QStringLiteral("'P' || %1, '2025-06-01', 'SP', '1', '', '', '', 'admin', "
                        "'2025-06-01 10:00:00', 'n', 'y', 'y', 'n'")
             .arg(fill.padded("i", 9)),
         pastBills);
    // The open bills are open, not cancelled and not checked out, which matches the bare update's
    // WHERE clause.
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, CardCode, "
         "ShouPaiCode, CreateUser, CreateDateTime, isCancel, isLC, isCheckOut, isLock)",
         QStringLiteral("'O' || %1, '2026-12-12', 'SP', '0', '', '', '', 'admin', "
                        "'2026-12-12 10:00:00', 'n', 'n', 'n', 'y'")
             .arg(fill.padded("i", 5)),
         kOpenBills);
    // Every past line uses item I00001 and is attached to P plus i % pastBills.
    fill("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, Discount, "
         "MoneyTotal, CreateUser, CreateDateTime, isCheckOut)",
         QStringLiteral("'L' || %1, 'P' || %2, 'I00001', 1, 20, 1, 20, 'admin', "
                        "'2025-06-01 10:00:00', 'y'")
             .arg(fill.padded("i", 9), fill.padded(QStringLiteral("i % %1").arg(pastBills), 9)),
         lines);
    tx.commit();
    // Checkpointing the log and running ANALYZE after the commit serve the same purpose as in the
    // other generators.
    if (sqlite)
        db::execute("PRAGMA wal_checkpoint(TRUNCATE)");
    db::execute("ANALYZE");
}

// For example, venue(3) gives V00003, the form the venues take in generate.
QString venue(int i) {
    return QStringLiteral("V%1").arg(i, 5, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int goods = std::max(10, bench::intArgument(argc, argv, 1, 20000));
    const int pastBills = bench::intArgument(argc, argv, 2, 2000000);
    const int lines = bench::intArgument(argc, argv, 3, 5000000);
    const int reps = bench::intArgument(argc, argv, 4, 50);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    QElapsedTimer gen;
    gen.start();
    // The generator creates two venues per repetition, one for each lambda, plus two spare.
    generate(goods, pastBills, lines, reps * 2 + 2);
    std::printf("generated %d goods, %d past bills, %d lines in %.0f ms\n", goods, pastBills, lines,
                gen.elapsed() * 1.0);

    // next counts the venues taken, while run selects the bill. Only the bare lambda advances run,
    // so the order-item lambda uses whichever bill run currently points to. Because run % 300
    // wraps, run 301 gives O00001.
    int next = 0, run = 0;
    const auto bill = [&] {
        return QStringLiteral("O%1").arg(run % kOpenBills, 5, 10, QLatin1Char('0'));
    };
    bench::compareWithBare(
        "add with special price and venue", reps,
        [&] {
            OrderItemInput in;
            in.vouCode = bill();
            in.ItemCode = QStringLiteral("I00007");
            in.ChangDiCode = venue(next++);
            in.storeCode = QStringLiteral("01");
            in.machineName = QStringLiteral("PC1");
            in.shiftCode = QStringLiteral("01");
            in.userId = QStringLiteral("admin");
            const auto out = OrderItem(in);
            // The item order counts as a failure either when it is not done or when it is done but
            // returns no bill number.
            if (bench::expectDone("item order", out) && out.vouCode.isEmpty())
                bench::fail(QStringLiteral("item order: no bill number"));
        },
        [&] {
            db::Transaction tx;
            const QString v = bill();
            ++run;
            // This update changes no value, and it matches a row only while the bill is still
            // open.
            db::execute("UPDATE SY_OpenOrder SET isLock = isLock WHERE vouCode = :v AND isCancel "
                        "= 'n' AND isCheckOut = 'n'",
                        {{"v", v}});
            // The item and special-price reads mirror what an add looks up, but their results are
            // not used. The insert below writes fixed values of 20, 17 and 5.
            db::firstRow("SELECT price, CbPrice, UnitCode FROM Sp_ItemDetail WHERE ItemCode = "
                         "'I00007' AND isStop = 'n'");
            db::firstRow("SELECT Price7 FROM Sp_SpecialPrice WHERE ItemCode = 'I00007'");
            const QString c = venue(next++);
            // A venue is taken only when its status is 'KX' or 'YD'. Taking it sets 'ZY' and links
            // the venue to the bill.
            db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE ChangDiCode = "
                        ":c AND Status IN ('KX', 'YD')",
                        {{"v", v}, {"c", c}});
            // The line number comes from the "XD" series.
            db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, "
                        "number, Itemprice, price, CbPrice, Discount, MoneyTotal, Status, "
                        "isGive, GiveNum, isCancel, isCheckOut, ChangDiCode, CreateUser, "
                        "CreateDateTime) VALUES (:k, :v, 'I00007', '01', 1, 20, 17, 5, 1, 17, "
                        "'0', 'n', 0, 'n', 'n', :c, 'admin', '2026-12-12 10:00:00')",
                        {{"k", GetNextBillNo("XD")}, {"v", v}, {"c", c}});
            tx.commit();
        });

    int rows = 0;
    const double search = bench::medianMs(std::min(reps, 20), [&] {
        // Among the generated names, item0001 is a prefix of item00010 through item00019.
        rows = bench::readAllRows(ItemSearchSql(),
                                  {{"p", db::likePrefix(QStringLiteral("item0001"))}});
    });
    std::printf("item search                      %8.2f ms (%d rows)\n", search, rows);
    return bench::exitCode();
}
