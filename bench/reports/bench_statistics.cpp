// The statistical analysis at club scale: 100,000 members, 2,000 staff and a card ledger of
// 5 million rows over two years. Measures every dimension of the member and staff analysis
// with and without the sex split against the bare GROUP BY of the same column, the six
// card-type measures over a year of the ledger (from its day sums), a drill-down into a group of
// 2,000 people and each early-warning list (the time until its first rows show, the whole list and
// the bare read of the same members). A new SQLite database in a temporary folder, or PostgreSQL
// when VADU_BENCH_PG names a database as host:port/database (VADU_BENCH_PG_USER,
// VADU_BENCH_PG_PASSWORD).
// Arguments: members (default 100000), ledger rows (default 5000000), repetitions (default 5).
#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "framework/services/CardLedgerDaySums.h"
#include "reports/analysis/AnalysisDimensions.h"
#include "reports/analysis/CardTypeAnalysis.h"
#include "reports/analysis/EarlyWarnings.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadu;
using namespace vadu::reports;

namespace {

const QDate kToday(2026, 12, 12);

void generate(int members, int ledger) {
    const bool sqlite = db::Database::dialect().isSqlite();
    const QString text =
        sqlite ? QStringLiteral("CAST(%1 AS TEXT)") : QStringLiteral("CAST(%1 AS VARCHAR(20))");
    const auto str = [&](const QString& e) { return text.arg(e); };
    const QString date = sqlite ? QStringLiteral("date('2025-01-01', (%1) || ' days')")
                                : QStringLiteral("DATE '2025-01-01' + (%1)");
    // Members are 16 to 70 years old; a member's last visit lies between the day the card
    // was issued and today (day 710), spread over that span.
    const QString lastVisit = QStringLiteral("i % 700 + (i * 7919) % (711 - i % 700)");
    db::Transaction tx;
    for (int t = 0; t < 10; ++t)
        db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, OrderID) VALUES "
                    "(:c, :n, :o)",
                    {{"c", QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'))},
                     {"n", QStringLiteral("卡类型%1").arg(t)},
                     {"o", t}});
    const bench::SeriesFill fill;
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, Sex, CardYuE, CardJiFen, Education_ID, SF_Code, CS_Code, MZ_Code, ZYCode, "
         "ZJXYCode, PoliticsStatus, Birthday, FkDate, CardEndDate, LastXFDateTime, "
         "CreateDateTime)",
         QStringLiteral("'M' || %1, 'X' || %1, %2, '0' || %3, '1', '会员' || %1, %4, i % 5000, "
                        "i % 3000, %5, '11', '1101', '01', '0' || %3, '01', '13', %6, %7, %8, "
                        "%9, %10")
             .arg(str("i"), str("i % 3 + 1"), str("i % 10"), str("i % 2 + 1"), str("i % 7 + 1"),
                  date.arg("-5840 - i % 20000"), date.arg("i % 700"), date.arg("i % 900"),
                  date.arg(lastVisit), date.arg("i % 700")),
         members);
    fill("INSERT INTO HR_sec (secCode, secName, parentSecCode)",
         QStringLiteral("'S' || %1, '部门' || %1, NULL").arg(str("i")), 20);
    fill("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, zwCode, Sex, Birthday, "
         "isBlacklist)",
         QStringLiteral("'P' || %1, '员工' || %1, 'S' || %2, '01', '01', %3, %4, 'n'")
             .arg(str("i"), str("i % 20"), str("i % 2 + 1"), date.arg("-6600 - i % 14000")),
         2000);
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "AddMoney)",
         QStringLiteral("'V' || %1, %2, CASE WHEN i % 3 = 0 THEN 'CZ' ELSE 'XF' END, 'M' || %3, "
                        "%4, '0' || %5, CASE WHEN i % 3 = 0 THEN 100 ELSE -30 END")
             .arg(str("i"), date.arg("i % 710"), str("i % " + QString::number(members)),
                  str("i % 3 + 1"), str("i % 10")),
         ledger);
    // The ledger was written straight into its table: its day sums are worked out as an
    // upgrade of an existing database does.
    rebuildCardLedgerDaySums();
    tx.commit();
    db::execute("ANALYZE");
}

int readAll(const BoundSql& q) {
    db::Sql s(q.sql);
    s.bind(q.binds).exec();
    int rows = 0;
    while (s.next())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int ledger = bench::intArgument(argc, argv, 2, 5000000);
    const int reps = bench::intArgument(argc, argv, 3, 5);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer setup;
    setup.start();
    generate(members, ledger);
    std::printf("generated %d members, 2000 staff, %d ledger rows in %.1f s\n", members, ledger,
                setup.elapsed() / 1000.0);

    for (AnalysisView view : {AnalysisView::Members, AnalysisView::Staff}) {
        const auto& dims = dimensions(view);
        for (int d = 0; d < int(dims.size()); ++d) {
            for (bool sex : {false, true}) {
                GroupingRun run{view, d, sex, {}, kToday};
                const BoundSql q = groupingQuery(run);
                int groups = 0;
                const double ms = bench::medianMs(reps, [&] { groups = readAll(q); });
                // The bare statement groups by the same columns: the sex split adds Sex.
                QString column =
                    dims[size_t(d)].age ? QStringLiteral("Birthday") : dims[size_t(d)].codeColumn;
                if (sex)
                    column += QStringLiteral(", Sex");
                const BoundSql bare{QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1")
                                        .arg(column, view == AnalysisView::Members
                                                         ? QStringLiteral("HY_Member")
                                                         : QStringLiteral("HR_Personnel")),
                                    {}};
                const double bareMs = bench::medianMs(reps, [&] { readAll(bare); });
                std::printf("%-6s %-10s sex %d: %7.1f ms (%4d groups), bare GROUP BY %7.1f ms\n",
                            view == AnalysisView::Members ? "member" : "staff",
                            qPrintable(dims[size_t(d)].caption), int(sex), ms, groups, bareMs);
            }
        }
    }
    // A drill-down into a group of up to 2,000 people: one department of the staff.
    {
        GroupingRun run{AnalysisView::Staff, 0, false, {}, kToday};
        int rows = 0;
        const double ms = bench::medianMs(
            reps, [&] { rows = readAll(drillDownQuery(run, QStringLiteral("S1"), {})); });
        std::printf("staff drill-down: %7.1f ms (%d rows)\n", ms, rows);
        GroupingRun age{AnalysisView::Members, 2, false, {}, kToday};
        const double ageMs = bench::medianMs(
            reps, [&] { rows = readAll(drillDownQuery(age, QStringLiteral("40"), {})); });
        std::printf("member age drill-down: %7.1f ms (%d rows)\n", ageMs, rows);
    }
    for (int item = 0; item < 6; ++item) {
        CardTypeRun run{item, QDate(2025, 12, 13), kToday, 0, {}};
        const WhereText where = cardTypeConditions(run);
        int rows = 0;
        const double ms =
            bench::medianMs(reps, [&] { rows = int(runCardTypeAnalysis(run, where).rows.size()); });
        const BoundSql bare{
            item / 2 == 0
                ? QStringLiteral("SELECT CardTypeCode, COUNT(*), SUM(CardYuE) FROM HY_Member "
                                 "WHERE CreateDateTime >= :a AND CreateDateTime < :b GROUP BY "
                                 "CardTypeCode")
                : QStringLiteral("SELECT g.CardTypeCode, t.CardTypeName, g.n, g.m FROM (SELECT "
                                 "CardTypeCode, SUM(RowCount) AS n, SUM(AddMoney) AS m FROM "
                                 "HY_CardioDaySum WHERE bill_no = :bill AND vouDate >= :a AND "
                                 "vouDate < :b GROUP BY CardTypeCode) g LEFT JOIN HY_CardType t "
                                 "ON t.CardTypeCode = g.CardTypeCode"),
            {{"a", db::toDbDate(run.from)},
             {"b", db::toDbDate(run.to.addDays(1))},
             {"bill", item / 2 == 1 ? QStringLiteral("CZ") : QStringLiteral("XF")}}};
        const double bareMs = bench::medianMs(reps, [&] { readAll(bare); });
        std::printf("card types %-8s: %7.1f ms (%d rows), bare GROUP BY %7.1f ms\n",
                    qPrintable(numberCaption(item) + "/" + moneyCaption(item)), ms, rows, bareMs);
        const double drillMs = bench::medianMs(reps, [&] {
            rows = readAll(cardTypeDrillDownQuery(run, where, QStringLiteral("01")));
        });
        std::printf("card types drill-down item %d: %7.1f ms (%d rows)\n", item, drillMs, rows);
    }
    // Each list as the dialog reads it: open() returns with the first screenful while the
    // rest streams in; the whole list, and the bare read of the same members from the member
    // table (its own columns, the same condition and order).
    WarningThresholds t{10, 2990, 30, 300, 3};
    for (int list = 0; list < kWarningListCount; ++list) {
        int rows = 0;
        const BoundSql q = warningQuery(WarningList(list), t, kToday);
        framework::DataSet data;
        data.setSql(q.sql);
        for (auto it = q.binds.begin(); it != q.binds.end(); ++it)
            data.setParam(it.key(), it.value());
        const double firstMs = bench::medianMs(reps, [&] {
            data.close();
            data.open();
        });
        const double wholeMs = bench::medianMs(reps, [&] {
            data.close();
            data.open();
            data.fetchAll();
            rows = data.rowCount();
        });
        data.close();
        const double readMs = bench::medianMs(reps, [&] { rows = readAll(q); });
        std::printf("warning %-10s: first rows %6.1f ms, whole list %7.1f ms, read %7.1f ms "
                    "(%d rows)",
                    qPrintable(warningCaption(WarningList(list))), firstMs, wholeMs, readMs, rows);
        const int from = int(q.sql.indexOf(QStringLiteral(" FROM HY_MemberView ")));
        if (from >= 0) {
            BoundSql bare = q;
            bare.sql = QStringLiteral("SELECT MemberType, CardTypeCode, CardCode, MemberName, "
                                      "Sex, CardYuE, CardJiFen, Mobile, FkDate, SalePnl, "
                                      "LastXFDateTime") +
                       q.sql.mid(from).replace(QStringLiteral(" FROM HY_MemberView "),
                                               QStringLiteral(" FROM HY_Member "));
            const double bareMs = bench::medianMs(reps, [&] { readAll(bare); });
            std::printf(", bare %7.1f ms", bareMs);
        }
        std::printf("\n");
    }
    return bench::exitCode();
}
