// The income reports at club scale: two years of checkouts (400,000 a year, three lines each
// and 1.25 payment rows each), deposits, locker rents, 100,000 cards with 5 million ledger
// rows, a year of visits. Measures 营业汇总报表, 财务试算平衡, 营业收入报表 and 营业决策分析 over a
// whole year and 收银交班报表 for one day, 卡类型三率报表 and 卡类型充值消费 over a year, a month
// and a day and 会员消费月报 over a month and a day, each against the bare aggregate SQL that reads
// the same rows (the year income reports read the checkouts' day sums; a report of several
// statements reads them in one read transaction, and so does its bare SQL). A new SQLite database
// in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as host:port/database
// (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments: checkouts per year (default 400000),
// ledger rows (default 5000000), repetitions (default 5), and a text: only the reports whose
// name holds it are measured.
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridDecorations.h"
#include "framework/services/CardLedgerMonths.h"
#include "orderdesk/checkout/CheckoutDaySums.h"
#include "reports/ProcedureAside.h"
#include "reports/ProcedureWorker.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/MemberCardReports.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/GeneratedRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadu;
using namespace vadu::reports;

namespace {

bool sqlite() {
    return bench::onSqlite();
}

void fill(const QString& table, const QString& columns, const QString& expressions, int count) {
    bench::fill(table, columns, expressions, count);
}

// The date-time `days` days and `seconds` seconds after 2024-01-01 08:00.
QString stamp(const QString& days, const QString& seconds) {
    return bench::stampAfter(QStringLiteral("2024-01-01"), days, seconds);
}

QString dateOf(const QString& days) {
    return bench::dateAfter(QStringLiteral("2024-01-01"), days);
}

QString code(const QString& prefix, const QString& number) {
    return bench::codeOf(prefix, number);
}

void generate(int perYear, int ledger) {
    QElapsedTimer t;
    t.start();
    db::Transaction tx;
    fill("Sp_ItemType", "ItemTypeCode, ItemTypeName, OrderID",
         code("", "i") + ", " + code("类别", "i") + ", i", 10);
    fill("Sp_ItemDetail", "ItemTypeCode, ItemCode, ItemName, OrderID",
         code("", "(i % 10 + 1)") + ", " + code("I", "i") + ", " + code("项目", "i") + ", i", 200);
    const int checkouts = perYear * 2;
    const int perDay = std::max(1, checkouts / 730);
    // Checkout i on day i / perDay; checkouts spread over 13 hours of the day.
    const QString day = QStringLiteral("(i / %1)").arg(perDay);
    const QString second = QStringLiteral("(i % %1) * (46800 / %1)").arg(perDay);
    fill("SY_CheckOrder",
         "vouCode, vouDate, ItemMoney, ItemMoneyisGive, ItemDiscountMoney, HWFTotal, TotalMoney, "
         "TotalMoneyTotalDiscountMoney, LtGiveMoney, DiscountTotal, YaJiMoney, RealMoney, "
         "BanCiCode, CheckOutUser, CheckOutDateTime, isCheckOut",
         code("JZ", "i") + ", " + stamp(day, second) + ", 60, 0, 0, 0, 60, 0, 0, 0, 0, 60, " +
             code("0", "(i % 3 + 1)") + ", 'admin', " + stamp(day, second) + ", 'y'",
         checkouts);
    for (int k = 1; k <= 3; ++k)
        fill("SY_OrderDetail",
             "kvouCode, vouCode, ItemCode, number, Itemprice, MoneyTotal, isGive, isCancel, "
             "isCheckOut, ckvouCode",
             code("JZ", "i") + QStringLiteral(" || '-%1', ").arg(k) + code("KD", "i") + ", " +
                 code("I", QStringLiteral("((i * 7 + %1) % 200 + 1)").arg(k)) +
                 ", 1, 20, 20, 'n', 'n', 'y', " + code("JZ", "i"),
             checkouts);
    fill("SY_CheckDetail", "vouCode, CheckoutTypeCode, CheckoutMoney",
         code("JZ", "i") + ", CASE WHEN i % 4 = 0 THEN 'CzCard' ELSE 'Cash' END, "
                           "CASE WHEN i % 4 = 0 THEN 60 ELSE 50 END",
         checkouts);
    fill("SY_CheckDetail", "vouCode, CheckoutTypeCode, CheckoutMoney",
         code("JZ", "(i * 4)") + ", 'YK', 10", checkouts / 4);
    // One deposit and one locker rent per ten checkouts, on the same days.
    fill("SY_OrderDeposita",
         "vouCode, opvouCode, vouDate, CheckoutMoney, BanCiCode, CreateUser, CreateDateTime",
         code("YJ", "i") + ", " + code("KD", "i") + ", " +
             stamp("(i * 10 / " + QString::number(perDay) + ")", "0") + ", 100, '01', 'admin', " +
             stamp("(i * 10 / " + QString::number(perDay) + ")", "(i % 46800)"),
         checkouts / 10);
    fill("SY_ChuWu",
         "vouCode, vouDate, CardCode, MemberType, CardTypeCode, ChuWuGuiCode, HireMoney, "
         "BanCiCode, CreateUser, CreateDateTime",
         code("ZG", "i") + ", " + dateOf("(i * 10 / " + QString::number(perDay) + ")") +
             ", 'M1', '1', '01', 'G1', 30, '01', 'admin', " +
             stamp("(i * 10 / " + QString::number(perDay) + ")", "(i % 46800)"),
         checkouts / 10);
    // The card ledger: 100,000 cards; a recharge every 5th row; written day after day over the
    // two years, as the desks append it.
    const QString ledgerDay = QStringLiteral("(i / %1)").arg((ledger + 729) / 730);
    fill("HY_Cardio",
         "vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, AddMoney, ZsMoney, "
         "AddShipFree, BanCiCode, CreateUser, CreateDateTime",
         code("L", "i") + ", " + dateOf(ledgerDay) +
             ", CASE WHEN i % 5 = 0 THEN 'CZ' ELSE 'XF' END, " + code("M", "(i % 100000)") +
             ", '1', '01', 100, 10, 0, '01', 'admin', " + stamp(ledgerDay, "(i % 46800)"),
         ledger);
    // The cards behind the ledger: five card types, registered over the two years, a few lost.
    fill("HY_CardType", "CardTypeCode, CardTypeName, OrderID",
         code("T", "i") + ", " + code("卡类", "i") + ", i", 5);
    fill("HY_Member",
         "CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, MemberName, CardYuE, "
         "CardEndDate, CreateDateTime",
         code("M", "(i - 1)") + ", " + code("M", "(i - 1)") + ", '1', " + code("T", "(i % 5 + 1)") +
             ", CASE WHEN i % 50 = 0 THEN '3' ELSE '1' END, " + code("会员", "i") + ", 1000, " +
             dateOf("(i % 900)") + ", " + stamp("(i % 730)", "0"),
         100000);
    // A year of visits (2025) by the same cards, one in fifty cancelled.
    fill("SY_OpenOrder", "vouCode, vouDate, CardCode, isCancel",
         code("KV", "i") + ", " + stamp("(365 + i % 365)", "(i % 46800)") + ", " +
             code("M", "(i * 7 % 100000)") + ", CASE WHEN i % 50 = 0 THEN 'y' ELSE 'n' END",
         perYear);
    tx.commit();
    QSqlQuery q(db::Database::connection());
    q.exec(sqlite() ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
    std::printf("generated %d checkouts, %d lines, %d payment rows, %d ledger rows in %.0f ms\n",
                checkouts, checkouts * 3, checkouts + checkouts / 4, ledger, t.elapsed() * 1.0);
    // The checkouts were written straight into the tables: their day sums are worked out as an
    // upgrade of an existing database does.
    t.restart();
    {
        db::Transaction sums;
        orderdesk::rebuildCheckoutDaySums();
        sums.commit();
    }
    q.exec(sqlite() ? QStringLiteral("ANALYZE")
                    : QStringLiteral("ANALYZE SY_CheckDaySum, SY_PayDaySum, SY_ItemDaySum"));
    std::printf("checkout day sums worked out from %d checkouts in %.0f ms\n", checkouts,
                t.elapsed() * 1.0);
    // So are the cards' month figures.
    t.restart();
    {
        db::Transaction months;
        rebuildCardLedgerMonths();
        months.commit();
    }
    q.exec(sqlite() ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE HY_CardioMonth"));
    std::printf(
        "card month figures worked out from %d ledger rows in %.0f ms (%s rows)\n", ledger,
        t.elapsed() * 1.0,
        qPrintable(db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_CardioMonth")).toString()));
}

// Runs a bare statement and reads its rows with every value, as a report reads them (the
// PostgreSQL driver converts a value only when it is asked for).
void bare(const QString& sql, const QVariantMap& binds) {
    db::Sql q(sql);
    q.bind(binds).exec();
    const int columns = q.query().record().count();
    while (q.next())
        for (int i = 0; i < columns; ++i)
            q.value(i);
}

QVariantMap range(const QDate& begin, const QDate& end) {
    return {{"b", db::toDbDateTime(QDateTime(begin, QTime(0, 0)))},
            {"e", db::toDbDateTime(QDateTime(end.addDays(1), QTime(0, 0)))}};
}

// The reports measured: those whose name holds the text of the fourth argument, or all.
QString g_only;

void report(const char* name, int reps, const std::function<int()>& rows,
            const std::function<void()>& procedure, const std::function<void()>& baseline) {
    if (!QString::fromUtf8(name).contains(g_only))
        return;
    const QByteArray what =
        QStringLiteral("%1 (%2 rows)").arg(QString::fromUtf8(name)).arg(rows()).toUtf8();
    bench::compareWithBare(what.constData(), reps, procedure, baseline);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int perYear = bench::intArgument(argc, argv, 1, 400000);
    const int ledger = bench::intArgument(argc, argv, 2, 5000000);
    const int reps = bench::intArgument(argc, argv, 3, 5);
    g_only = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    // A database kept from an earlier run (VADU_BENCH_SQLITE, or a PostgreSQL database) is
    // measured as it is.
    if (db::scalar(QStringLiteral("SELECT COUNT(*) FROM SY_CheckOrder")).toLongLong() == 0)
        generate(perYear, ledger);

    const QDate yearBegin(2025, 1, 1);
    const QDate yearEnd(2025, 12, 31);
    const QDate day(2025, 6, 16);
    const QVariantMap year = range(yearBegin, yearEnd);
    const QVariantMap yearDays{{"bd", db::toDbDate(yearBegin)}, {"ed", db::toDbDate(yearEnd)}};
    const QString checkouts = QStringLiteral(
        "c.isCheckOut = 'y' AND c.CheckOutDateTime >= :b AND c.CheckOutDateTime < :e");

    // The bare SQL of each report: the same grouped statements, read without the procedure.
    int rows = 0;
    report(
        "营业汇总报表 (year)", reps,
        [&] { return int(pro_YYShouRuHz(yearBegin, yearEnd).rowCount()); },
        [&] { rows = pro_YYShouRuHz(yearBegin, yearEnd).rowCount(); },
        [&] {
            const ReadSnapshot snapshot; // one read, as the report reads
            bare("SELECT s.CheckDate, SUM(s.ItemMoney), SUM(s.ItemMoneyisGive), "
                 "SUM(s.ItemDiscountMoney), SUM(s.HWFTotal), SUM(s.TotalMoney), "
                 "SUM(s.TotalMoneyTotalDiscountMoney), SUM(s.LtGiveMoney), SUM(s.RealMoney), "
                 "SUM(s.YaJiMoney) FROM SY_CheckDaySum s WHERE s.CheckDate >= :bd AND "
                 "s.CheckDate <= :ed GROUP BY s.CheckDate",
                 yearDays);
            bare("SELECT s.CheckDate, s.CheckoutTypeCode, SUM(s.CheckoutMoney) FROM SY_PayDaySum "
                 "s WHERE s.CheckDate >= :bd AND s.CheckDate <= :ed GROUP BY s.CheckDate, "
                 "s.CheckoutTypeCode",
                 yearDays);
        });
    report(
        "财务试算平衡 (year)", reps, [&] { return int(Pro_CWSSPH(yearBegin, yearEnd).rowCount()); },
        [&] { rows = Pro_CWSSPH(yearBegin, yearEnd).rowCount(); },
        [&] {
            const ReadSnapshot snapshot; // one read, as the report reads
            bare("SELECT s.CheckoutTypeCode, SUM(s.CheckoutMoney) FROM SY_PayDaySum s WHERE "
                 "s.CheckDate >= :bd AND s.CheckDate <= :ed GROUP BY s.CheckoutTypeCode",
                 yearDays);
            bare("SELECT SUM(s.YaJiMoney), SUM(s.ItemMoneyisGive), SUM(s.ItemDiscountMoney), "
                 "SUM(s.TotalMoneyTotalDiscountMoney), SUM(s.LtGiveMoney), SUM(s.HWFTotal) FROM "
                 "SY_CheckDaySum s WHERE s.CheckDate >= :bd AND s.CheckDate <= :ed",
                 yearDays);
            bare("SELECT i.ItemTypeCode, SUM(s.ListMoney) FROM SY_ItemDaySum s LEFT JOIN "
                 "Sp_ItemDetail i ON i.ItemCode = s.ItemCode WHERE s.CheckDate >= :bd AND "
                 "s.CheckDate <= :ed GROUP BY i.ItemTypeCode",
                 yearDays);
        });
    report(
        "营业收入报表 (year)", reps,
        [&] { return int(pro_YYRiShouRu(yearBegin, yearEnd, {}, {}).rowCount()); },
        [&] { rows = pro_YYRiShouRu(yearBegin, yearEnd, {}, {}).rowCount(); },
        [&] {
            bare("SELECT s.ItemCode, SUM(s.NetMoney) FROM SY_ItemDaySum s WHERE s.CheckDate >= "
                 ":bd AND s.CheckDate <= :ed GROUP BY s.ItemCode HAVING SUM(s.SaleLines) > 0",
                 yearDays);
        });
    report(
        "营业决策分析 (year to date)", reps, [&] { return int(pro_YYJCFX(yearEnd).rowCount()); },
        [&] { rows = pro_YYJCFX(yearEnd).rowCount(); },
        [&] {
            const ReadSnapshot snapshot; // one read, as the report reads
            for (const QDate& end : {yearEnd, QDate(2024, 12, 31)}) {
                const QVariantMap binds{{"bd", db::toDbDate(QDate(end.year(), 1, 1))},
                                        {"ed", db::toDbDate(end)},
                                        {"m", db::toDbDate(QDate(end.year(), end.month(), 1))},
                                        {"d", db::toDbDate(end)}};
                bare("SELECT s.ItemCode, SUM(CASE WHEN s.CheckDate >= :d THEN s.NetMoney ELSE 0 "
                     "END), SUM(CASE WHEN s.CheckDate >= :m THEN s.NetMoney ELSE 0 END), "
                     "SUM(s.NetMoney) FROM SY_ItemDaySum s WHERE s.CheckDate >= :bd AND "
                     "s.CheckDate <= :ed GROUP BY s.ItemCode",
                     binds);
            }
        });
    report(
        "收银交班报表 (day)", reps, [] { return 1; },
        [&] { rows = pro_SYJB(day, {}, {}).rowCount(); },
        [&] {
            const ReadSnapshot snapshot; // one read, as the report reads
            const QVariantMap one = range(day, day);
            bare("SELECT SUM(c.ItemMoney) FROM SY_CheckOrder c WHERE " + checkouts, one);
            bare("SELECT SUM(CheckoutMoney) FROM SY_OrderDeposita WHERE CreateDateTime >= :b AND "
                 "CreateDateTime < :e",
                 one);
            bare("SELECT SUM(HireMoney) FROM SY_ChuWu WHERE CreateDateTime >= :b AND "
                 "CreateDateTime < :e",
                 one);
            bare("SELECT SUM(MoneyTotal) FROM SY_PrivateTeach WHERE CreateDateTime >= :b AND "
                 "CreateDateTime < :e",
                 one);
            bare("SELECT SUM(AddMoney) FROM HY_Cardio WHERE bill_no = 'CZ' AND vouDate = :d",
                 {{"d", db::toDbDate(day)}});
        });
    // The card reports over a year, a month and a day against the plain reads of the same
    // rows: each card's latest month figures and its figures at the begin date and the day after
    // the end date (its row of that month and the month's ledger rows before the day), the
    // members, their visits, the spending of each day.
    const QStringList monthColumns = cardMonthColumns();
    const QStringList beforeColumns = cardMonthColumns("Before");
    const QString latestSql = "SELECT CardCode, Month, " + monthColumns.join(", ") + ", " +
                              beforeColumns.join(", ") + " FROM HY_CardioMonth WHERE isLast = 'y'";
    const QString monthSql =
        "SELECT CardCode, " + beforeColumns.join(", ") + " FROM HY_CardioMonth WHERE Month = :m";
    const QString partSql = "SELECT a.CardCode, " + cardMovementSumsSql("a.").join(", ") +
                            " FROM HY_Cardio a" +
                            db::Database::dialect().indexedBy("IX_HY_Cardio_Date") +
                            " WHERE a.vouDate >= :f AND a.vouDate < :t GROUP BY a.CardCode";
    // Inside one month the rows before the begin date count only with their AllMoney.
    const QString partTotalSql = "SELECT a.CardCode, " + cardMovementSumsSql("a.").last() +
                                 " FROM HY_Cardio a" +
                                 db::Database::dialect().indexedBy("IX_HY_Cardio_Date") +
                                 " WHERE a.vouDate >= :f AND a.vouDate < :t GROUP BY a.CardCode";
    const auto barePeriods = [&](const QDate& begin, const QDate& end) {
        const QDate after = end.addDays(1);
        bare(latestSql, {});
        bare(monthSql, {{"m", db::toDbDate(monthOf(begin))}});
        if (monthOf(begin) != begin)
            bare(monthOf(after) == monthOf(begin) ? partTotalSql : partSql,
                 {{"f", db::toDbDate(monthOf(begin))}, {"t", db::toDbDate(begin)}});
        if (monthOf(after) == monthOf(begin)) {
            bare(partSql, {{"f", db::toDbDate(begin)}, {"t", db::toDbDate(after)}});
        } else {
            bare(monthSql, {{"m", db::toDbDate(monthOf(after))}});
            if (monthOf(after) != after)
                bare(partSql, {{"f", db::toDbDate(monthOf(after))}, {"t", db::toDbDate(after)}});
        }
    };
    // 会员消费月报 reads only the money figures, and within one month or over a whole month
    // fewer of them: each card's total AllMoney, its AllMoney before the begin date (its row of
    // the month and the month's ledger rows before the day) and the movements of the range
    // (the ledger rows of the range, or the month's row).
    const QString money = QStringLiteral("CzMoney, CzGift, ZzMoney, XfMoney, AllMoney");
    // The sums of the ledger rows into those money figures, or into AllMoney alone.
    const auto moneySums = [](bool totalOnly) {
        const QStringList all = cardMovementSumsSql("a.");
        return totalOnly ? all[6] : QStringList{all[1], all[2], all[3], all[5], all[6]}.join(", ");
    };
    const auto ledgerSums = [&](const QString& sums, const QDate& from, const QDate& to) {
        bare("SELECT a.CardCode, " + sums + " FROM HY_Cardio a" +
                 db::Database::dialect().indexedBy("IX_HY_Cardio_Date") +
                 " WHERE a.vouDate >= :f AND a.vouDate < :t GROUP BY a.CardCode",
             {{"f", db::toDbDate(from)}, {"t", db::toDbDate(to)}});
    };
    const auto memberMonthPeriods = [&](const QDate& begin, const QDate& end) {
        const QDate after = end.addDays(1);
        const QDate first = monthOf(begin);
        const bool inside = monthOf(after) == first;
        const bool whole = begin == first && after == first.addMonths(1);
        if (!inside && !whole) {
            barePeriods(begin, end);
            return;
        }
        bare("SELECT CardCode, Month, AllMoney + AllMoneyBefore FROM HY_CardioMonth WHERE "
             "isLast = 'y'",
             {});
        bare("SELECT CardCode, " + (whole ? money + ", " : QString()) +
                 "AllMoneyBefore FROM HY_CardioMonth WHERE Month = :m",
             {{"m", db::toDbDate(first)}});
        if (begin != first)
            ledgerSums(moneySums(true), first, begin);
        if (inside)
            ledgerSums(moneySums(false), begin, after);
    };
    struct Range {
        const char* name;
        QDate begin, end;
    };
    const Range ranges[] = {{"year", yearBegin, yearEnd},
                            {"month", QDate(2025, 6, 1), QDate(2025, 6, 30)},
                            {"day", day, day}};
    for (const Range& r : ranges) {
        QVariantMap binds = range(r.begin, r.end);
        binds.insert("bd", db::toDbDate(r.begin));
        binds.insert("ed", db::toDbDate(r.end));
        const QByteArray sanLv = QStringLiteral("卡类型三率报表 (%1)").arg(r.name).toUtf8();
        report(
            sanLv.constData(), reps,
            [&] { return int(pro_CardTypeSanLv(r.begin, r.end, {}).rowCount()); },
            [&] { rows = pro_CardTypeSanLv(r.begin, r.end, {}).rowCount(); },
            [&] {
                const ReadSnapshot snapshot; // one read, as the report reads
                if (r.begin.daysTo(r.end) < 7) {
                    // Up to a week: the cards that recharged and spent, from the ledger rows.
                    for (const char* kind : {"CZ", "XF"})
                        bare(QStringLiteral("SELECT DISTINCT CardCode FROM HY_Cardio WHERE "
                                            "bill_no = '%1' AND vouDate >= :bd AND vouDate <= "
                                            ":ed")
                                 .arg(QLatin1String(kind)),
                             binds);
                } else {
                    barePeriods(r.begin, r.end);
                }
                bare("SELECT DISTINCT o.CardCode FROM SY_OpenOrder o WHERE o.vouDate >= :b AND "
                     "o.vouDate < :e AND o.isCancel = 'n'",
                     binds);
                bare("SELECT CardCode, CardTypeCode, CASE WHEN CreateDateTime < :b THEN 1 ELSE 0 "
                     "END, CASE WHEN CardStatus = '3' THEN 1 ELSE 0 END, CASE WHEN CardEndDate < "
                     ":ed THEN 1 ELSE 0 END FROM HY_Member WHERE CreateDateTime < :e",
                     binds);
            });
        const QByteArray czXf = QStringLiteral("卡类型充值消费 (%1)").arg(r.name).toUtf8();
        report(
            czXf.constData(), reps,
            [&] { return int(pro_CardTypeCzXf(r.begin, r.end, {}).rowCount()); },
            [&] { rows = pro_CardTypeCzXf(r.begin, r.end, {}).rowCount(); },
            [&] {
                const ReadSnapshot snapshot; // one read, as the report reads
                barePeriods(r.begin, r.end);
                bare("SELECT CardCode, CardTypeCode, CASE WHEN CreateDateTime < :b THEN 1 ELSE 0 "
                     "END, CardYuE FROM HY_Member WHERE CreateDateTime < :e",
                     binds);
            });
        const QByteArray month = QStringLiteral("会员消费月报 (%1)").arg(r.name).toUtf8();
        if (r.begin.daysTo(r.end) > 30)
            continue; // the month report refuses longer ranges
        report(
            month.constData(), reps,
            [&] { return int(pro_MemberMonthXF(r.begin, r.end, {}).rowCount()); },
            [&] { rows = pro_MemberMonthXF(r.begin, r.end, {}).rowCount(); },
            [&] {
                const ReadSnapshot snapshot; // one read, as the report reads
                bare("SELECT CardCode, MemberName, CardTypeCode, CardYuE FROM HY_Member WHERE "
                     "CreateDateTime < :e ORDER BY CardCode",
                     binds);
                memberMonthPeriods(r.begin, r.end);
                bare("SELECT a.CardCode, " + db::Database::dialect().daysAfter(":bd", "a.vouDate") +
                         ", a.AddMoney FROM HY_Cardio a WHERE a.bill_no = 'XF' AND a.vouDate >= "
                         ":bd AND a.vouDate <= :ed ORDER BY a.vouDate, a.CardCode",
                     binds);
            });
    }
    // What the report page does with 会员消费月报's month beyond the procedure: its rows loaded
    // into the page's table, and the sums of its money and day columns counted for the footer.
    if (QStringLiteral("会员消费月报 (shown)").contains(g_only)) {
        const ReportTable month = pro_MemberMonthXF(QDate(2025, 6, 1), QDate(2025, 6, 30), {});
        std::vector<framework::ColumnToSum> summed;
        for (int c = 3; c < int(month.columns.size()); ++c)
            summed.push_back({c, 2});
        framework::DataSet table;
        const double load = bench::medianMs(reps, [&] {
            table.defineFields(month.columns);
            table.loadRows(month.rows);
        });
        const double sums = bench::medianMs(reps, [&] { framework::columnSums(table, summed); });
        std::printf("会员消费月报 (month) shown: %d rows loaded in %.2f ms, %d column sums in %.2f "
                    "ms\n",
                    table.rowCount(), load, int(summed.size()), sums);
    }
    // How the report page runs 会员消费月报's month: on the procedure worker, whose connection
    // stays open from one run to the next, against a connection opened for each run (a cold
    // page cache on SQLite).
    if (QStringLiteral("会员消费月报 (worker)").contains(g_only)) {
        const auto month = [] {
            return pro_MemberMonthXF(QDate(2025, 6, 1), QDate(2025, 6, 30), {});
        };
        const int noProgress = 3600 * 1000;
        const double kept = bench::medianMs(
            reps, [&] { rows = runProcedureAside(nullptr, month, noProgress).rowCount(); });
        int serial = 0;
        const double fresh = bench::medianMs(reps, [&] {
            AsideOutcome out;
            runOnOwnConnection(QStringLiteral("bench_fresh_%1").arg(++serial), month, out);
            if (!out.table)
                bench::refused(QStringLiteral("会员消费月报 (month) on a new connection"),
                               out.error ? out.error->message() : QStringLiteral("no rows"));
        });
        std::printf("会员消费月报 (month) on the page's worker: %.2f ms, on a new connection each "
                    "run: %.2f ms\n",
                    kept, fresh);
    }
    std::printf("(%d rows in the last run)\n", rows);
    return bench::exitCode();
}
