// A locker rental at club scale: 100,000 members with stored-value cards, 5,000,000 card ledger
// rows over two years with the cards' month figures, 500 lockers and 500,000 past rentals.
// Measures a new rental paid by card (the rental's and the spending row's numbers, the card
// locked and debited, its ledger row, the rental row, the locker taken, and at the commit the
// ledger's day sum and the card's month figures) against the bare transaction of the same
// statements writing the same rows. The locker is given back untimed after each pair. A new
// SQLite database in a temporary folder (with VADU_BENCH_SQLITE naming a file, on its copy
// there and on the file: the disk and the tmpfs figures), or PostgreSQL when VADU_BENCH_PG
// names a database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD).
// Arguments: members (default 100000), ledger rows (default 5000000), past rentals (default
// 500000), repetitions (default 50).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/lockers/LockerRental.h"
#include "support/BenchCardMonths.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

QString pad(int i, int width) {
    return QString::number(i).rightJustified(width, QLatin1Char('0'));
}

QString cardOf(int i) {
    return QStringLiteral("M") + pad(i, 7);
}

QString lockerOf(int i) {
    return QStringLiteral("G") + pad(i, 4);
}

void generate(int members, int ledgerRows, int rentals) {
    const bool sqlite = db::Database::dialect().isSqlite();
    db::Transaction tx;
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName) VALUES ('01', '金卡')");
    db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) VALUES "
                "('G', '大柜', 1)");
    const bench::SeriesFill series;
    const auto padded = [&](const QString& expr, int width) { return series.padded(expr, width); };
    // Days before today: the ledger's and the rentals' rows lie over the two years behind it.
    const auto daysBack = [&](const QString& days) {
        return sqlite ? QStringLiteral("date(:today, '-' || (%1) || ' days')").arg(days)
                      : QStringLiteral("CAST(:today AS DATE) - (%1)").arg(days);
    };
    const QVariant today = db::toDbDate(Clock::today());
    const auto fill = [&](const QString& insert, const QString& select, int rows) {
        series(insert, select, rows, {{"today", today}});
    };
    fill("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, OrderID, "
         "Status, vouCode)",
         QStringLiteral("'G' || %1, 'G', 'locker' || i, i, 'KX', ''").arg(padded("i", 4)), 500);
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, CardYuE, CardJiFen, JiFenTotal, XFMoneyTotal, isOverdraft, Overdraft)",
         QStringLiteral("'M' || %1, 'X' || %1, '1', '01', '1', 'member', 100000000, 0, 0, 0, "
                        "'n', 0")
             .arg(padded("i", 7)),
         members);
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "lCardYuE, AddMoney, ZsMoney, CardYuE, BanCiCode, isSend, CreateUser, CreateDateTime)",
         QStringLiteral("'H' || %1, %2, CASE WHEN i % 5 = 0 THEN 'CZ' ELSE 'XF' END, 'M' || %3, "
                        "'1', '01', 100, CASE WHEN i % 5 = 0 THEN 40 ELSE -10 END, 0, 90, '01', "
                        "'n', 'admin', %2")
             .arg(padded("i", 9), daysBack(QStringLiteral("1 + i % 730")),
                  padded(QStringLiteral("i % %1").arg(members), 7)),
         ledgerRows);
    fill("INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
         "ChuWuGuiCode, BegDate, EndDate, HireType, HireMoney, HireTotal, opvouCode, CreateUser, "
         "CreateDateTime, shUser, shDate)",
         QStringLiteral("'CP' || %1, %2, 'M' || %3, '1', '01', 'G' || %4, %2, %2, 'CZ', 10, 10, "
                        "'', 'admin', %2, 'admin', %2")
             .arg(padded("i", 9), daysBack(QStringLiteral("1 + i % 730")),
                  padded(QStringLiteral("i % %1").arg(members), 7),
                  padded(QStringLiteral("i % 500"), 4)),
         rentals);
    tx.commit();
    if (sqlite)
        db::execute("PRAGMA wal_checkpoint(TRUNCATE)");
    db::execute("ANALYZE");
}

// The bare transaction writing what a rental of `locker` to `card` writes: the same statements
// with the same values.
void bareRental(const QString& card, const QString& locker, double rent) {
    const QDate today = Clock::today();
    const QVariant day = db::toDbDate(today);
    const QVariant stamp = db::toDbDateTime(Clock::now());
    db::Transaction tx;
    const QString rental = GetNextBillNo(QStringLiteral("CW"));
    db::execute("SELECT CardYuE, Overdraft, isOverdraft FROM HY_Member WHERE CardCode = :c" +
                    db::Database::dialect().forUpdate(),
                {{"c", card}});
    db::execute(
        "INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, CardCode, MemberType, "
        "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, lCardTime, AddTime, CardTime, "
        "lCardJiFen, AddJiFen, CardJiFen, BanCiCode, isSend, CreateUser, CreateDateTime, Memo) "
        "VALUES (:v, :d, 'XF', :l, :c, '1', '01', 100000000, 0 - :r, 0, 100000000 - :r, 0, 0, 0, "
        "0, "
        ":r, :r, '01', 'n', 'admin', :t, '储物柜租用')",
        {{"v", GetNextBillNo(QStringLiteral("XF"))},
         {"d", day},
         {"l", rental},
         {"c", card},
         {"r", rent},
         {"t", stamp}});
    db::execute(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, XFMoneyTotal = %2, CardJiFen "
                               "= CardJiFen + :r, JiFenTotal = JiFenTotal + :r, LastXFDateTime = "
                               ":t WHERE CardCode = :c")
                    .arg(db::centsAdded("CardYuE", ":less"), db::centsAdded("XFMoneyTotal", ":r")),
                {{"r", rent}, {"less", -rent}, {"t", stamp}, {"c", card}});
    db::execute("INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
                "ChuWuGuiCode, BegDate, EndDate, HireType, HireMoney, HireTotal, opvouCode, "
                "BanCiCode, MC_NM, Memo, CreateUser, CreateDateTime, shUser) VALUES (:v, :d, :c, "
                "'1', '01', :l, :d, :d, 'CZ', :r, :r, '', '01', 'BENCH', '', 'admin', :t, '')",
                {{"v", rental}, {"d", day}, {"c", card}, {"l", locker}, {"r", rent}, {"t", stamp}});
    db::execute("UPDATE Bas_ChuWuGui SET Status = 'CZ', vouCode = '' WHERE ChuWuGuiCode = :l AND "
                "COALESCE(isStop, 'n') = 'n' AND COALESCE(Status, 'KX') NOT IN ('CZ', 'LZ', 'TY')",
                {{"l", locker}});
    // At the commit: the ledger's day sum and the card's month figures.
    db::execute(QStringLiteral("INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, "
                               "MemberType, RowCount, AddMoney) VALUES (:d, 'XF', '01', '1', 1, 0 "
                               "- :r) ON CONFLICT (vouDate, bill_no, CardTypeCode, MemberType) DO "
                               "UPDATE SET RowCount = HY_CardioDaySum.RowCount + "
                               "excluded.RowCount, AddMoney = %1")
                    .arg(db::centsAdded("HY_CardioDaySum.AddMoney", "excluded.AddMoney")),
                {{"d", day}, {"r", rent}});
    bench::bareCardMonth(card, today, QStringLiteral("XF"), -rent);
    tx.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = std::max(bench::intArgument(argc, argv, 1, 100000), 1000);
    const int ledgerRows = std::max(bench::intArgument(argc, argv, 2, 5000000), 1);
    const int rentals = std::max(bench::intArgument(argc, argv, 3, 500000), 1);
    const int reps = bench::intArgument(argc, argv, 4, 50);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    QElapsedTimer gen;
    gen.start();
    generate(members, ledgerRows, rentals);
    bench::cardMonthsUpTo(Clock::today());
    std::printf("generated %d members, %d ledger rows, %d past rentals in %.0f ms\n", members,
                ledgerRows, rentals, gen.elapsed() * 1.0);

    // Each pair takes a locker of its own and two cards of their own; both lockers are given
    // back untimed after the pair.
    database.measureOnEach([&] {
        int n = 0;
        QString rented, bareRented;
        const auto rentOne = [&] {
            RentalInput in;
            in.ChuWuGuiCode = rented = lockerOf(2 * (n % 250));
            in.CardCode = cardOf((2 * n * 7919) % members);
            in.MemberType = QStringLiteral("1");
            in.CardTypeCode = QStringLiteral("01");
            in.BegDate = in.EndDate = Clock::today();
            in.HireType = QStringLiteral("CZ");
            in.rent = 10;
            in.BanCiCode = QStringLiteral("01");
            in.MachineName = QStringLiteral("BENCH");
            bench::expectDone("locker rental", rentLocker(in));
        };
        const auto bareOne = [&] {
            bareRented = lockerOf(2 * (n % 250) + 1);
            bareRental(cardOf(((2 * n + 1) * 7919) % members), bareRented, 10);
        };
        bench::compareWithBare("locker rental", reps, rentOne, bareOne, [&] {
            db::execute("UPDATE Bas_ChuWuGui SET Status = 'KX', vouCode = '' WHERE "
                        "ChuWuGuiCode IN (:a, :b)",
                        {{"a", rented}, {"b", bareRented}});
            ++n;
        });
    });
    return bench::exitCode();
}
