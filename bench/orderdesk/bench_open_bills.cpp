// The order desk's bill opening and open-bill list at club scale: 100,000 members, 2,000,000
// past bills with 5,000,000 lines, 300 open bills. Measures an opening of three wristbands
// with a locker each (one group) against the bare SQL transaction writing the same rows, and
// the list's refresh (every open bill with its joins) and line query. A new SQLite database
// in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as
// host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments: members
// (default 100000), past bills (default 2000000), lines (default 5000000), repetitions
// (default 50).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/PubDM.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/lines/LineView.h"
#include "orderdesk/openbills/OpenBillList.h"
#include "orderdesk/openbills/WristbandOpening.h"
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

// The 300 open bills set three things: how many wristbands start held, how many open-bill rows and
// lines are written, and the first free wristband number used by the opening lambdas.
constexpr int kOpenBills = 300;

// After the single commit, SQLite's write-ahead log is checkpointed and truncated, and ANALYZE
// refreshes planner statistics. Both steps run outside the transaction, so the timed queries see
// settled files and current statistics.
void generate(int members, int pastBills, int lines, int resources) {
    const bool sqlite = db::Database::dialect().isSqlite();
    db::Transaction tx;
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName) VALUES ('01', '金卡')");
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) "
                "VALUES ('A', '男宾手牌', 1)");
    db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) "
                "VALUES ('G', '大柜', 1)");
    const bench::SeriesFill fill;
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, CardYuE, CardJiFen, JiFenTotal, XFMoneyTotal, isOverdraft, Overdraft)",
         QStringLiteral("'M' || %1, 'X' || %1, '1', '01', '1', 'member', 1000, 0, 0, 0, 'n', 0")
             .arg(fill.padded("i", 7)),
         members);
    // Wristbands and lockers: the first 300 held by the open bills, the rest free.
    fill("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, ShouPaiChipCode, "
         "OrderID, Status)",
         QStringLiteral("'S' || %1, 'A', 'S' || %1, 'C' || %1, i, CASE WHEN i < %2 THEN 'ZY' "
                        "ELSE 'KX' END")
             .arg(fill.padded("i", 7))
             .arg(kOpenBills),
         resources);
    // Every locker starts free ('KX') with an empty vouCode. Any locker number paired with a free
    // wristband can therefore be taken by an opening.
    fill("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, OrderID, "
         "Status, vouCode)",
         QStringLiteral("'G' || %1, 'G', 'G' || %1, i, 'KX', ''").arg(fill.padded("i", 7)),
         resources);
    // Past bills, closed; then the open ones, a third of them in groups of three.
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, CardCode, "
         "MemberType, CardTypeCode, ShouPaiCode, ChuWuGuiCode, ChangDiCode, CreateUser, "
         "CreateDateTime, isCancel, isLC, isCheckOut, isLock)",
         QStringLiteral("'P' || %1, '2025-06-01', 'SP', '1', '', 'M' || %2, '1', '01', "
                        "'S' || %3, '', '', 'admin', '2025-06-01 10:00:00', 'n', 'y', 'y', 'n'")
             .arg(fill.padded("i", 9), fill.padded(QStringLiteral("i % %1").arg(members), 7),
                  fill.padded(QStringLiteral("i % %1").arg(resources), 7)),
         pastBills);
    // Only the first 100 open bills get a group code, through 'B' || (i / 3). Bills 0–2 share B0
    // and bills 96–98 share B32, while bill 99 is alone in B33. Even-numbered bills carry the
    // member card of the same number, odd ones carry none, and each bill holds wristband S plus
    // its own number.
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, CardCode, "
         "MemberType, CardTypeCode, ShouPaiCode, ChuWuGuiCode, ChangDiCode, CreateUser, "
         "CreateDateTime, isCancel, isLC, isCheckOut, isLock)",
         QStringLiteral("'O' || %1, '2026-12-12', 'SP', '0', CASE WHEN i < 100 THEN 'B' || "
                        "(i / 3) ELSE '' END, CASE WHEN i % 2 = 0 THEN 'M' || %1 ELSE '' END, "
                        "'1', '01', 'S' || %1, '', '', 'admin', '2026-12-12 10:00:00', 'n', 'n', "
                        "'n', 'n'")
             .arg(fill.padded("i", 7)),
         kOpenBills);
    // Past lines are attached through i % pastBills. With the defaults, 5,000,000 lines over
    // 2,000,000 bills give bills P000000000–P000999999 three lines each and the rest two.
    fill("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, Discount, "
         "MoneyTotal, CreateUser, CreateDateTime, isCheckOut)",
         QStringLiteral("'L' || %1, 'P' || %2, '001', 1, 20, 1, 20, 'admin', "
                        "'2025-06-01 10:00:00', 'y'")
             .arg(fill.padded("i", 9), fill.padded(QStringLiteral("i % %1").arg(pastBills), 9)),
         lines);
    fill("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, Discount, "
         "MoneyTotal, CreateUser, CreateDateTime, isCheckOut)",
         QStringLiteral("'Q' || %1, 'O' || %2, '001', 1, 20, 1, 20, 'admin', "
                        "'2026-12-12 10:00:00', 'n'")
             .arg(fill.padded("i", 9), fill.padded(QStringLiteral("i % %1").arg(kOpenBills), 7)),
         kOpenBills * 4);
    tx.commit();
    if (sqlite)
        db::execute("PRAGMA wal_checkpoint(TRUNCATE)");
    db::execute("ANALYZE");
}

// This builds the same seven-digit codes that generate writes. For example, code('S', 305) gives
// S0000305.
QString code(char prefix, int i) {
    return QLatin1Char(prefix) + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int pastBills = bench::intArgument(argc, argv, 2, 2000000);
    const int lines = bench::intArgument(argc, argv, 3, 5000000);
    const int reps = bench::intArgument(argc, argv, 4, 50);
    // The sum leaves six fresh wristband and locker pairs per repetition, three for each measured
    // lambda, plus ten spare. With 50 repetitions that is 300 + 300 + 10 = 610.
    const int resources = kOpenBills + reps * 6 + 10;
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    QElapsedTimer gen;
    gen.start();
    generate(members, pastBills, lines, resources);
    std::printf("generated %d members, %d past bills, %d lines, %d open bills in %.0f ms\n",
                members, pastBills, lines, kOpenBills, gen.elapsed() * 1.0);

    // next starts at the first free wristband, and both lambdas share it. As a result, no pair
    // taken by one path is offered again to the other.
    int next = kOpenBills;
    bench::compareWithBare(
        "opening of 3 wristbands+lockers", reps,
        [&] {
            WristbandOpeningInput in;
            // Each of the three rows pairs a wristband and a locker with the same number.
            for (int k = 0; k < 3; ++k, ++next)
                in.rows.push_back({code('S', next), code('G', next)});
            in.machineName = QStringLiteral("PC1");
            in.shiftCode = QStringLiteral("01");
            in.userId = QStringLiteral("admin");
            // expectDone records a failure rather than stopping the run, so the timing still
            // completes.
            bench::expectDone("wristband opening", OpenWristbandBills(in));
        },
        [&] {
            // The bare path takes one group number from "BD" and then, for each of the three rows,
            // a bill number from "KD" and a locker record number from "CW". All of these rows are
            // written in one transaction.
            db::Transaction tx;
            const QString group = GetNextBillNo("BD");
            for (int k = 0; k < 3; ++k, ++next) {
                const QString bill = GetNextBillNo("KD");
                // All three bills carry the same group code, and each has isMainVouCode 'n'.
                db::execute(
                    "INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, "
                    "MergevouCode, isMainVouCode, SubShouPaiCode, CardCode, MemberType, "
                    "CardTypeCode, ShouPaiCode, ChuWuGuiCode, ChangDiCode, BegDateTime, "
                    "MC_NM, BanCiCode, CreateUser, CreateDateTime, Memo, isCancel, isLC, "
                    "isCheckOut, isLock) VALUES (:v, '2026-12-12', 'SP', '0', :g, 'n', "
                    "'', '', '', '', :s, :l, '', '2026-12-12 10:00:00', 'PC1', '01', "
                    "'admin', '2026-12-12 10:00:00', '', 'n', 'n', 'n', 'n')",
                    {{"v", bill}, {"g", group}, {"s", code('S', next)}, {"l", code('G', next)}});
                // The wristband is marked held, in the same way the first 300 were seeded.
                db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :s",
                            {{"s", code('S', next)}});
                // The locker record points back to its bill through opvouCode.
                db::execute("INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, "
                            "CardTypeCode, ChuWuGuiCode, BegDate, EndDate, HireType, HireMoney, "
                            "HireTotal, opvouCode, BanCiCode, MC_NM, Memo, CreateUser, "
                            "CreateDateTime, shUser) VALUES (:v, '2026-12-12', '', '', '', :l, "
                            "'2026-12-12', '2026-12-12', 'LZ', 0, 0, :b, '01', 'PC1', '', "
                            "'admin', '2026-12-12 10:00:00', '')",
                            {{"v", GetNextBillNo("CW")}, {"l", code('G', next)}, {"b", bill}});
                // The locker is marked 'LZ' and linked to the bill through vouCode.
                db::execute("UPDATE Bas_ChuWuGui SET Status = 'LZ', vouCode = :b WHERE "
                            "ChuWuGuiCode = :l",
                            {{"b", bill}, {"l", code('G', next)}});
            }
            tx.commit();
        });

    QVariantMap binds;
    // An empty filter is passed, and the call fills binds with the parameters that the returned
    // SQL expects.
    const QString listSql = openBillListSql({}, &binds);
    int rows = 0;
    // Repetitions are capped at 20 for the read-only queries. The row count is kept from the last
    // run, so it includes the bills added by the openings above.
    const double list =
        bench::medianMs(std::min(reps, 20), [&] { rows = bench::readAllRows(listSql, binds); });
    std::printf("open-bill list refresh           %8.2f ms (%d rows)\n", list, rows);
    int lineRows = 0;
    const double lineQuery = bench::medianMs(std::min(reps, 20), [&] {
        // Bill O0000007 is one of the seeded open bills and has four lines.
        lineRows = bench::readAllRows(frontdesk::BillLineViewSql(), {{"vouCode", code('O', 7)}});
    });
    std::printf("line grid of one bill            %8.2f ms (%d rows)\n", lineQuery, lineRows);
    return bench::exitCode();
}
