// The goods master on a generated catalogue: 20,000 items in 50 types, 2,000 suppliers and 20
// charging rules. Measures the item list of one type, the supplier filter, posting an item
// with its checks against the bare INSERT, the charge of a 3-hour time-charged line against
// the bare SELECTs of its rule rows, and the charge of a 24-hour slot line. A new SQLite
// database in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as
// host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD).
// Arguments: items (default 20000), suppliers (default 2000), repetitions (default 200).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "stock/GoodsPricing.h"
#include "stock/items/ItemRules.h"
#include "stock/suppliers/SupplierQuery.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

using namespace vadu;

namespace {

// One transaction covers everything. A single QSqlQuery is prepared in turn for the item rows and
// the supplier rows, with positional binds for the bulk inserts.
void generate(int items, int suppliers) {
    db::Transaction tx;
    QSqlQuery q(db::Database::connection());
    // Fifty item types, "00" to "49", with OrderID equal to their number.
    for (int t = 0; t < 50; ++t)
        db::execute(
            "INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES (:c, :n, :o)",
            {{"c", QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'))},
             {"n", QStringLiteral("类别%1").arg(t)},
             {"o", t}});
    db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('01', '瓶')");
    db::execute(
        "INSERT INTO Sp_supType (supTypeCode, supTypeName) VALUES ('01', '批发'), ('02', '器材')");
    // Twenty rules, "00" to "19", all in mode '1' with a 10-minute delay, minute mode '2' and
    // lower and high money of 0.
    for (int r = 0; r < 20; ++r) {
        const QString code = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        db::execute("INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, PriceRuleMode, "
                    "DelayMinute, CalMinuteMode, LowerMoney, HighMoney) "
                    "VALUES (:c, :n, '1', 10, '2', 0, 0)",
                    {{"c", code}, {"n", QStringLiteral("规则%1").arg(r)}});
        // Five windows cover the whole day. The last runs from 22:00 to "00:00", wrapping past
        // midnight.
        const char* windows[][2] = {{"00:00", "08:00"},
                                    {"08:00", "12:00"},
                                    {"12:00", "18:00"},
                                    {"18:00", "22:00"},
                                    {"22:00", "00:00"}};
        // The window prices are 40, 50, 60, 70 and 80. The VALUES list binds eight prices after
        // the code and the times, so dayPriceColumns() must name eight columns. The last of them
        // gets twice the price, for example 80 in the first window.
        double price = 40;
        for (const auto& s : windows) {
            db::execute(
                QStringLiteral("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, "
                               "EndTime, %1) VALUES (:c, :a, :b, :p, :p1, :p2, :p3, :p4, "
                               ":p5, :p6, :h)")
                    .arg(stock::dayPriceColumns()),
                {{"c", code},
                 {"a", s[0]},
                 {"b", s[1]},
                 {"p", price},
                 {"p1", price},
                 {"p2", price},
                 {"p3", price},
                 {"p4", price},
                 {"p5", price},
                 {"p6", price},
                 {"h", price * 2}});
            price += 10;
        }
        // Remaining minutes of 15, 30, 45 and 59 map to charged minutes of 30, 45, 60 and 60,
        // because min(60, m + 15) caps the last two.
        for (int m : {15, 30, 45, 59})
            db::execute("INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) "
                        "VALUES (:c, :m, :x)",
                        {{"c", code}, {"m", m}, {"x", std::min(60, m + 15)}});
    }
    // Thirty holidays fall every 12 days from 2026-01-01. Day 60 is 2 March and day 72 is 14
    // March, so none falls on the 7 and 8 March lines priced below.
    for (int d = 0; d < 30; ++d)
        db::execute("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName) VALUES (:d, '假日')",
                    {{"d", db::toDbDate(QDate(2026, 1, 1).addDays(d * 12))}});
    // Positional binds follow in the order type, code, name, mnemonic, OrderID. For example, item
    // 123 is type "23", code "I00123", "SP123" and OrderID 23.
    q.prepare(QStringLiteral("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, "
                             "mnemonicCode, UnitCode, price, isStop, OrderID) "
                             "VALUES (?, ?, ?, ?, '01', 10, 'n', ?)"));
    for (int i = 0; i < items; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i % 50, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("I%1").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("商品%1").arg(i));
        q.addBindValue(QStringLiteral("SP%1").arg(i));
        q.addBindValue(i % 100);
        q.exec();
    }
    // Odd suppliers are type '01' and even ones '02'. Contacts cycle over 300 names. Creation days
    // run from 2025-01-01 09:00 plus i % 365 days.
    q.prepare(QStringLiteral("INSERT INTO Sp_Supplier (supCode, supName, supTypeCode, supLLR, "
                             "supAddress, Mobile, CreateUser, CreateDateTime, OrderID) "
                             "VALUES (?, ?, ?, ?, ?, ?, 'admin', ?, 10)"));
    for (int i = 0; i < suppliers; ++i) {
        q.addBindValue(QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("供应商%1").arg(i));
        q.addBindValue(i % 2 ? QStringLiteral("01") : QStringLiteral("02"));
        q.addBindValue(QStringLiteral("联系人%1").arg(i % 300));
        q.addBindValue(QStringLiteral("路%1号").arg(i));
        q.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(db::toDbDateTime(QDateTime({2025, 1, 1}, {9, 0}).addDays(i % 365)));
        q.exec();
    }
    tx.commit();
}

// Returns the mean milliseconds per call, from nanoseconds divided by 1e6 and by the repetitions.
// Each call gets its index.
double msPer(int repetitions, const std::function<void(int)>& work) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repetitions; ++i)
        work(i);
    return double(timer.nsecsElapsed()) / 1e6 / repetitions;
}

// The 58-character label column lines the reports up with the ratio lines below.
void report(const char* what, double ms) {
    std::printf("%-58s %9.3f ms\n", what, ms);
}

} // namespace

// Arguments are items, suppliers and repetitions. The repetitions drive every timed loop, and the
// list loops use a quarter of them.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int items = bench::intArgument(argc, argv, 1, 20000);
    const int suppliers = bench::intArgument(argc, argv, 2, 2000);
    const int repetitions = bench::intArgument(argc, argv, 3, 200);
    const bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    generate(items, suppliers);
    std::printf("%d items in 50 types, %d suppliers, 20 rules, %d repetitions\n", items, suppliers,
                repetitions);

    // repetitions / 4 + 1 gives at least one run, and 51 at the default. i % 50 cycles through
    // every type.
    report("item list of one type (DataSet open)", msPer(repetitions / 4 + 1, [](int i) {
               framework::DataSet ds;
               ds.setSql(QStringLiteral(
                   "SELECT a.*, b.UnitName, c.PriceRuleName FROM Sp_ItemDetail a "
                   "LEFT JOIN Sp_Unit b ON b.UnitCode = a.UnitCode "
                   "LEFT JOIN Sp_PriceRule c ON c.PriceRuleCode = a.PriceRuleCode "
                   "WHERE a.ItemTypeCode = :ItemTypeCode ORDER BY a.OrderID, a.ItemCode"));
               ds.setParam(QStringLiteral("ItemTypeCode"),
                           QStringLiteral("%1").arg(i % 50, 2, 10, QLatin1Char('0')));
               ds.open();
           }));
    // Builds the supplier query for the filter, sets each of its binds as a parameter, and opens
    // it in a DataSet as a page would.
    auto supplierList = [](const stock::SupplierFilter& f) {
        const stock::SupplierQuery q = stock::supplierQuery(f);
        framework::DataSet ds;
        ds.setSql(q.sql);
        for (auto it = q.binds.begin(); it != q.binds.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
    };
    report("supplier list, no filter", msPer(repetitions / 4 + 1, [&](int) { supplierList({}); }));
    // The type alternates between '01' and '02', while the contact and the end date of 2025-06-30
    // stay fixed.
    report("supplier filter: type, contact, end date", msPer(repetitions / 4 + 1, [&](int i) {
               stock::SupplierFilter f;
               f.supplierType = i % 2 ? QStringLiteral("01") : QStringLiteral("02");
               f.contact = QStringLiteral("联系人1");
               f.createdTo = QDate(2025, 6, 30);
               supplierList(f);
           }));

    // Posting an item: its checks and the insert, against the bare insert, each committed;
    // the two alternate so that both see the same load.
    QElapsedTimer clock;
    // Each half is timed separately: start() restarts the clock before each one, and the two sums
    // are divided only at the end.
    qint64 checkedNs = 0;
    qint64 bareNs = 0;
    for (int i = 0; i < repetitions; ++i) {
        clock.start();
        stock::ItemInput in;
        in.code = QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0'));
        in.name = QStringLiteral("新品");
        in.unitText = QStringLiteral("01");
        // Any true result from checkItem stops the program, so each timed insert follows a check
        // that returned false.
        if (stock::checkItem(in))
            std::abort();
        // The checked side uses codes "N00000" onwards and the bare side "M00000" onwards, so the
        // two sides never share a key with each other or with the generated "I" items.
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, "
                    "isStop, OrderID) VALUES ('01', :c, '新品', '01', 'n', 10)",
                    {{"c", in.code}});
        checkedNs += clock.nsecsElapsed();
        clock.start();
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, "
                    "isStop, OrderID) VALUES ('01', :c, '新品', '01', 'n', 10)",
                    {{"c", QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'))}});
        bareNs += clock.nsecsElapsed();
    }
    const double checked = double(checkedNs) / 1e6 / repetitions;
    const double bare = double(bareNs) / 1e6 / repetitions;
    // A single-key lookup, timed as a yardstick for what one of the checks' SELECTs costs.
    report("one lookup by key (SELECT of the unit)", msPer(repetitions, [](int) {
               db::exists(QStringLiteral("SELECT UnitCode FROM Sp_Unit WHERE UnitCode = :u"),
                          {{QStringLiteral("u"), QStringLiteral("01")}});
           }));
    report("post an item with its checks", checked);
    report("bare INSERT of an item", bare);
    std::printf("%-58s %9.2fx\n", "  ratio", checked / bare);

    // The line runs from 17:20 to 20:27 (3 h 7 min), crossing from the 12:00–18:00 window into the
    // 18:00–22:00 one.
    const QDateTime begin({2026, 3, 7}, {17, 20});
    const QDateTime end = begin.addSecs(3 * 3600 + 7 * 60);
    double sum = 0;
    // The amounts are summed, and the sum is printed at the end so that the results are used.
    const double priced = msPer(repetitions, [&](int i) {
        sum += stock::priceTimedLine(QStringLiteral("%1").arg(i % 20, 2, 10, QLatin1Char('0')),
                                     begin, end)
                   .amount;
    });
    // The bare side reads the rule row, its windows and its minute rules (each read to the end),
    // then the holidays between the begin and end dates. The 20 rules are cycled as on the priced
    // side.
    const double selects = msPer(repetitions, [&](int i) {
        const QVariantMap c{{"c", QStringLiteral("%1").arg(i % 20, 2, 10, QLatin1Char('0'))}};
        db::firstRow("SELECT PriceRuleMode, DelayMinute, CalMinuteMode, LowerMoney, HighMoney "
                     "FROM Sp_PriceRule WHERE PriceRuleCode = :c",
                     c);
        for (const QString& sql :
             {QStringLiteral("SELECT StartTime, EndTime, %1 FROM Sp_PriceRuleOfShiDuan WHERE "
                             "PriceRuleCode = :c ORDER BY StartTime")
                  .arg(stock::dayPriceColumns()),
              QStringLiteral("SELECT RemainingMin, CalMin FROM Sp_MinuteRule "
                             "WHERE PriceRuleCode = :c ORDER BY RemainingMin")}) {
            db::Sql q(sql);
            q.bind(c).exec();
            while (q.next()) {
            }
        }
        db::Sql h(QStringLiteral("SELECT HolidaysDate FROM Sp_Holidays WHERE HolidaysDate >= :a "
                                 "AND HolidaysDate <= :b AND COALESCE(isStop, 'n') <> 'y'"));
        h.bind({{"a", db::toDbDate(begin.date())}, {"b", db::toDbDate(end.date())}}).exec();
        while (h.next()) {
        }
    });
    report("priceTimedLine of a 3-hour line", priced);
    report("bare SELECTs of its rule rows", selects);
    std::printf("%-58s %9.2fx\n", "  ratio", priced / selects);

    // Twelve two-hour slots, with the last running from "22:00" to "00:00". Each slot has seven
    // prices of 30 and a last price of 60.
    std::vector<stock::ChargeSlot> slotRows;
    for (int h = 0; h < 24; h += 2)
        slotRows.push_back({QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')),
                            QStringLiteral("%1:00").arg((h + 2) % 24, 2, 10, QLatin1Char('0')),
                            {30, 30, 30, 30, 30, 30, 30, 60}});
    const double day = msPer(repetitions, [&](int) {
        // The 24-hour line runs from noon on 7 March to noon on 8 March, with 8 March the one date
        // in its date list. The rule's fields and its slots are passed in directly rather than
        // read by code.
        sum += stock::chargeFor({"1", 0, "1", 0, 0}, slotRows, {}, {}, {QDate(2026, 3, 8)},
                                QDateTime({2026, 3, 7}, {12, 0}), QDateTime({2026, 3, 8}, {12, 0}))
                   .amount;
    });
    report("chargeFor of a 24-hour line over 12 slots", day);
    // Printing the sum keeps every computed amount in use.
    std::printf("(checksum %.2f)\n", sum);
    // The exit code comes from the benchmark checks rather than always being 0.
    return bench::exitCode();
}
