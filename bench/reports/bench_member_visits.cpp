// The member visit list (会员抵店明细) and the member checkout list (会员结账单据) for one day on
// a generated club: members, a year of visits with wristbands, lockers and venues, and a
// checkout per visit (a quarter of them paid partly from a card). Each list is timed as the
// page runs it (statement with its joins and conditions, every row read) against the bare
// SQL reading the same rows.
// A new SQLite database in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a
// database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD).
// Arguments: members (default 100000), visits per day (default 1400), days (default 365),
// repetitions (default 5).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Transaction.h"
#include "reports/visits/MemberCheckoutQuery.h"
#include "reports/visits/MemberVisitQuery.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/GeneratedRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace vadu;
using namespace vadu::reports;

namespace {

// The date-time `days` days and `seconds` seconds after 2025-01-01 08:00.
QString stamp(const QString& days, const QString& seconds) {
    return bench::stampAfter(QStringLiteral("2025-01-01"), days, seconds);
}

void generate(int members, int perDay, int days) {
    QElapsedTimer t;
    t.start();
    db::Transaction tx;
    // Five card types; the members refer to them through (i % 5 + 1), keeping the codes within 1
    // to 5.
    bench::fill("HY_CardType", "CardTypeCode, CardTypeName, OrderID",
                bench::codeOf("T", "i") + ", " + bench::codeOf("卡类", "i") + ", i", 5);
    bench::fill("HY_Member",
                "CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, MemberName, CardYuE",
                bench::codeOf("M", "i") + ", " + bench::codeOf("M", "i") + ", '1', " +
                    bench::codeOf("T", "(i % 5 + 1)") + ", '1', " + bench::codeOf("会员", "i") +
                    ", 1000",
                members);
    bench::fill("Bas_ShouPaiType", "ShouPaiTypeCode, ShouPaiTypeName",
                bench::codeOf("", "i") + ", " + bench::codeOf("手牌类", "i"), 2);
    // 600 wristbands in two types, assigned alternately through (i % 2 + 1).
    bench::fill("Bas_ShouPai", "ShouPaiCode, ShouPaiTypeCode, ShouPaiName",
                bench::codeOf("S", "i") + ", " + bench::codeOf("", "(i % 2 + 1)") + ", " +
                    bench::codeOf("手牌", "i"),
                600);
    bench::fill("Bas_ChuWuGuiType", "ChuWuGuiTypeCode, ChuWuGuiTypeName", "'1', '柜'", 1);
    bench::fill("Bas_ChuWuGui", "ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName",
                bench::codeOf("G", "i") + ", '1', " + bench::codeOf("柜", "i"), 400);
    bench::fill("Bas_ChangDiType", "ChangDiTypeCode, ChangDiTypeName", "'1', '场'", 1);
    bench::fill("Bas_ChangDi", "ChangDiCode, ChangDiTypeCode, ChangDiName",
                bench::codeOf("C", "i") + ", '1', " + bench::codeOf("场", "i"), 20);
    // Visit i on day i / perDay, spread over 13 hours; one in twenty without a card, one in
    // fifty cancelled; a locker for every other visit, a venue for one in ten.
    const int visits = perDay * days;
    // Visit i falls on day i / perDay; within that day its offset is (i % perDay) × (46800 /
    // perDay) seconds. With 1400 a day the step is 33 seconds (integer division), so the last
    // visit starts 46167 s after 08:00, inside the 13 hours.
    const QString day = QStringLiteral("(i / %1)").arg(perDay);
    const QString second = QStringLiteral("(i % %1) * (46800 / %1)").arg(perDay);
    bench::fill(
        "SY_OpenOrder",
        "vouCode, vouDate, CardCode, MemberType, CardTypeCode, MemberName, ShouPaiCode, "
        "ChuWuGuiCode, ChangDiCode, CreateUser, CreateDateTime, LCDateTime, isCancel, isLC, "
        "isCheckOut",
        bench::codeOf("K", "i") + ", " + stamp(day, second) +
            ", CASE WHEN i % 20 = 0 THEN '' ELSE " +
            bench::codeOf("M", QStringLiteral("(i % %1 + 1)").arg(members)) + " END, '1', " +
            bench::codeOf("T", "(i % 5 + 1)") + ", " +
            bench::codeOf("会员", QStringLiteral("(i % %1 + 1)").arg(members)) + ", " +
            bench::codeOf("S", "(i % 600 + 1)") + ", CASE WHEN i % 2 = 0 THEN " +
            bench::codeOf("G", "(i % 400 + 1)") + " END, CASE WHEN i % 10 = 0 THEN " +
            bench::codeOf("C", "(i % 20 + 1)") + " END, 'admin', " + stamp(day, second) + ", " +
            stamp(day, second + " + 7200") +
            ", CASE WHEN i % 50 = 0 THEN 'y' ELSE 'n' END, 'y', 'y'",
        visits);
    // One checkout per visit, at the visit's leaving time; checkout i points at visit i through
    // opvouCode.
    bench::fill(
        "SY_CheckOrder",
        "vouCode, vouDate, opvouCode, ItemMoney, TotalMoney, RealMoney, BanCiCode, CheckOutUser, "
        "CheckOutDateTime, CreateUser, isCheckOut",
        bench::codeOf("JZ", "i") + ", " + stamp(day, second + " + 7200") + ", " +
            bench::codeOf("K", "i") + ", 60, 60, 60, '01', 'admin', " +
            stamp(day, second + " + 7200") + ", 'admin', 'y'",
        visits);
    // One payment row per checkout; every fourth is 'CzCard' with the member's card, the others
    // 'Cash' with an empty card.
    bench::fill("SY_CheckDetail",
                "vouCode, CheckoutTypeCode, CheckoutMoney, CardCode, MemberType, CardTypeCode",
                bench::codeOf("JZ", "i") +
                    ", CASE WHEN i % 4 = 0 THEN 'CzCard' ELSE 'Cash' END, 60, CASE WHEN i % "
                    "4 = 0 THEN " +
                    bench::codeOf("M", QStringLiteral("(i % %1 + 1)").arg(members)) +
                    " ELSE '' END, '1', " + bench::codeOf("T", "(i % 5 + 1)"),
                visits);
    tx.commit();
    QSqlQuery q(db::Database::connection());
    // Statistics are gathered after the commit; PostgreSQL also vacuums, which it does not allow
    // inside a transaction.
    q.exec(bench::onSqlite() ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
    std::printf("generated %d members, %d visits and checkouts in %.0f ms\n", members, visits,
                t.elapsed() * 1.0);
}

// Times the page's statement and the bare SQL with the same number of repetitions; rows comes from
// the page statement's last run, and the ratio is printed as 0 when the bare time is 0.
void report(const char* name, int reps, const ReportStatement& statement, const QString& bare,
            const QVariantMap& bareBinds) {
    int rows = 0;
    const double p =
        bench::medianMs(reps, [&] { rows = bench::readAllRows(statement.sql, statement.binds); });
    const double b = bench::medianMs(reps, [&] { bench::readAllRows(bare, bareBinds); });
    std::printf("%-24s %6d rows %9.1f ms, bare SQL %9.1f ms (%.2fx)\n", name, rows, p, b,
                b > 0 ? p / b : 0.0);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int perDay = bench::intArgument(argc, argv, 2, 1400);
    const int days = bench::intArgument(argc, argv, 3, 365);
    const int reps = bench::intArgument(argc, argv, 4, 5);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    generate(members, perDay, days);

    // The middle of the generated span: with 365 days, 182 days after 2025-01-01, i.e. 2025-07-02.
    const QDate day = QDate(2025, 1, 1).addDays(days / 2);
    // A half-open range from midnight of the day to midnight of the next, matching the bare SQL's
    // >= :b and < :e.
    const QVariantMap range{{"b", db::toDbDateTime(QDateTime(day, QTime(0, 0)))},
                            {"e", db::toDbDateTime(QDateTime(day.addDays(1), QTime(0, 0)))}};
    VisitFilter visits;
    visits.begin = day;
    visits.end = day;
    report("会员抵店明细 (day)", reps, memberVisitStatement(visits),
           "SELECT a.* FROM SY_OpenOrder a WHERE a.vouDate >= :b AND a.vouDate < :e AND "
           "a.isCancel = 'n' AND a.CardCode <> '' ORDER BY a.CreateDateTime DESC",
           range);
    // The dates are cleared so the second measurement filters by card alone, over every day.
    visits.begin.reset();
    visits.end.reset();
    visits.cardCode = QStringLiteral("M77");
    report("会员抵店明细 (one card)", reps, memberVisitStatement(visits),
           "SELECT a.* FROM SY_OpenOrder a WHERE a.CardCode = 'M77' AND a.isCancel = 'n'", {});

    MemberCheckoutFilter checkouts;
    checkouts.begin = day;
    checkouts.end = day;
    report("会员结账单据 (day)", reps, memberCheckoutStatement(checkouts),
           "SELECT a.* FROM SY_CheckOrder a JOIN SY_CheckDetail x ON x.vouCode = a.vouCode AND "
           "x.CheckoutTypeCode = 'CzCard' AND x.CardCode <> '' WHERE a.isCheckOut = 'y' AND "
           "a.CheckOutDateTime >= :b AND a.CheckOutDateTime < :e ORDER BY a.vouCode DESC",
           range);
    // The card filter and a whole year of 2025 together; the bare SQL for this case reads the
    // card's card payments without any date condition.
    checkouts.cardCode = QStringLiteral("M77");
    checkouts.begin = QDate(2025, 1, 1);
    checkouts.end = QDate(2025, 12, 31);
    report("会员结账单据 (card, year)", reps, memberCheckoutStatement(checkouts),
           "SELECT a.* FROM SY_CheckDetail x JOIN SY_CheckOrder a ON a.vouCode = x.vouCode WHERE "
           "x.CardCode = 'M77' AND x.CheckoutTypeCode = 'CzCard'",
           {});
    return bench::exitCode();
}
