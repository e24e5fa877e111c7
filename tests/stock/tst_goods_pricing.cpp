/*
 * Tests the pricing functions on their own, without any page: holiday lookup, timed-line charging
 * and special prices. Each test opens a fresh database and writes holidays, price rules, time
 * slots, hour bands and minute-rounding rows directly with SQL. It then calls isHoliday,
 * holidaysBetween, priceTimedLine or specialPriceFor and compares the result. The expected values
 * treat Price1 to Price7 as Sunday to Saturday and Price8 as the holiday column.
 */
#include "StockTimes.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "stock/GoodsPricing.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::stock;

namespace {

using vadu::test::stock_times::at;

// stop is written as given, including an empty string, to test how the flag is read.
void addHoliday(const QDate& day, const char* stop) {
    db::execute("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) "
                "VALUES (:d, '假日', :s)",
                {{"d", db::toDbDate(day)}, {"s", QString::fromLatin1(stop)}});
}

// The weekday price fills Price1 to Price7 through the one :p binding, and the holiday price fills
// Price8.
void addSlot(const char* rule, const char* start, const char* end, double weekday, double holiday) {
    db::execute("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, EndTime, Price1, "
                "Price2, Price3, Price4, Price5, Price6, Price7, Price8) "
                "VALUES (:r, :a, :b, :p, :p, :p, :p, :p, :p, :p, :h)",
                {{"r", rule}, {"a", start}, {"b", end}, {"p", weekday}, {"h", holiday}});
}

// The rule of the decision's vectors: slots 08:00-18:00 at 60 and 18:00-22:00 at 90, delay 10.
void addDayRule(const char* code, const char* minuteMode, double lower) {
    // The rule is built in mode 1 with a 10-minute delay, a minimum of lower and HighMoney 0, and
    // a minute mode taken from the caller.
    db::execute("INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, PriceRuleMode, "
                "DelayMinute, CalMinuteMode, LowerMoney, HighMoney) "
                "VALUES (:c, '台球', '1', 10, :m, :l, 0)",
                {{"c", code}, {"m", minuteMode}, {"l", lower}});
    addSlot(code, "08:00", "18:00", 60, 120);
    addSlot(code, "18:00", "22:00", 90, 180);
    // These two rows set minute rounding: with the rule in minute mode 2, a 30-minute leftover is
    // billed as 60, as the remainder-table case shows.
    db::execute(
        "INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) VALUES (:c, 15, 30)",
        {{"c", code}});
    db::execute(
        "INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) VALUES (:c, 59, 60)",
        {{"c", code}});
}

} // namespace

class TstGoodsPricing : public QObject {
    Q_OBJECT

private slots:
    void holidays() {
        test::TestDatabase fixture;
        addHoliday(QDate(2026, 10, 1), "n");
        addHoliday(QDate(2026, 10, 2), "y");
        addHoliday(QDate(2026, 10, 3), "");
        QVERIFY(isHoliday(QDate(2026, 10, 1)));
        QVERIFY(!isHoliday(QDate(2026, 10, 2))); // stopped
        // An empty flag counts as not stopped.
        QVERIFY(isHoliday(QDate(2026, 10, 3)));  // an empty flag counts as not stopped
        QVERIFY(!isHoliday(QDate(2026, 10, 4)));
        // Moving a holiday moves the day.
        db::execute(
            "UPDATE Sp_Holidays SET HolidaysDate = :n WHERE HolidaysDate = :o",
            {{"n", db::toDbDate(QDate(2026, 10, 5))}, {"o", db::toDbDate(QDate(2026, 10, 1))}});
        QVERIFY(!isHoliday(QDate(2026, 10, 1)));
        QVERIFY(isHoliday(QDate(2026, 10, 5)));
        // The range is inclusive and returns only days that are not stopped: here the empty-flag
        // day and the moved day at the range's end.
        QCOMPARE(holidaysBetween(QDate(2026, 10, 1), QDate(2026, 10, 5)),
                 QSet<QDate>({QDate(2026, 10, 3), QDate(2026, 10, 5)}));
    }

    void timedLines_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("minutes");
        // clang-format off
        QTest::newRow("actual minutes") << "01" << at("2026-12-12 17:30") << at("2026-12-12 19:10") << 125.0 << 90;
        // In minute mode 2, 90 minutes is one hour plus a 30-minute leftover rounded to 60, giving
        // 120 minutes; 20 minutes at 60 plus 100 at 90 is 170.
        QTest::newRow("remainder table") << "02" << at("2026-12-12 17:30") << at("2026-12-12 19:10") << 170.0 << 120;
        // The same charge as rule 02, 170, is raised to the rule's minimum of 200.
        QTest::newRow("minimum") << "03" << at("2026-12-12 17:30") << at("2026-12-12 19:10") << 200.0 << 120;
        // On a holiday the Price8 column applies: 20 minutes at 120 plus 70 at 180 is 250.
        QTest::newRow("holiday column") << "01" << at("2026-10-01 17:30") << at("2026-10-01 19:10") << 250.0 << 90;
        // A stopped holiday is charged like an ordinary day, 125.
        QTest::newRow("stopped holiday") << "01" << at("2026-10-02 17:30") << at("2026-10-02 19:10") << 125.0 << 90;
        // Hour bands: 150 minutes is the first hour at 50 plus 1.5 hours at 30, which is 95.
        QTest::newRow("bands") << "04" << at("2026-12-12 10:00") << at("2026-12-12 12:30") << 95.0 << 150;
        // 44 minutes round up to 60, so the walk runs 15 minutes into Sunday, a holiday.
        QTest::newRow("walk past midnight into a holiday") << "05" << at("2026-10-03 23:15") << at("2026-10-03 23:59") << 105.0 << 60;
        // A rule code that does not exist yields zero amount and zero minutes, not an error.
        QTest::newRow("unknown rule") << "99" << at("2026-12-12 10:00") << at("2026-12-12 12:30") << 0.0 << 0;
        // clang-format on
    }
    void timedLines() {
        QFETCH(QString, rule);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(double, amount);
        QFETCH(int, minutes);
        test::TestDatabase fixture;
        addDayRule("01", "1", 0);
        addDayRule("02", "2", 0);
        addDayRule("03", "2", 200);
        db::execute("INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, PriceRuleMode, "
                    "DelayMinute, CalMinuteMode) VALUES ('04', '包厢', '2', 0, '1')");
        // The bands price hour 1 at 50 and hours 2 to 99 at 30.
        db::execute("INSERT INTO Sp_PriceRuleOfHour (PriceRuleCode, StartHour, EndHour, Price1, "
                    "Price2, Price3, Price4, Price5, Price6, Price7, Price8) "
                    "VALUES ('04', 1, 1, 50, 50, 50, 50, 50, 50, 50, 50)");
        db::execute("INSERT INTO Sp_PriceRuleOfHour (PriceRuleCode, StartHour, EndHour, Price1, "
                    "Price2, Price3, Price4, Price5, Price6, Price7, Price8) "
                    "VALUES ('04', 2, 99, 30, 30, 30, 30, 30, 30, 30, 30)");
        // Over midnight at 100 on Saturday, 90 on Sunday, 120 on a holiday; no delay.
        db::execute("INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, PriceRuleMode, "
                    "DelayMinute, CalMinuteMode) VALUES ('05', '夜场', '1', 0, '2')");
        db::execute("INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, EndTime, "
                    "Price1, Price2, Price3, Price4, Price5, Price6, Price7, Price8) "
                    "VALUES ('05', '20:00', '02:00', 90, 100, 100, 100, 100, 100, 100, 120)");
        db::execute("INSERT INTO Sp_MinuteRule (PriceRuleCode, RemainingMin, CalMin) "
                    "VALUES ('05', 59, 60)");
        addHoliday(QDate(2026, 10, 1), "n");
        addHoliday(QDate(2026, 10, 2), "y");
        addHoliday(QDate(2026, 10, 4), "n");
        // The Charge carries both the amount and the billed minutes, and both are compared.
        const Charge c = priceTimedLine(rule, begin, end);
        QCOMPARE(c.amount, amount);
        QCOMPARE(c.minutes, minutes);
    }

    void specialPrices_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<double>("price"); // -1: no special price
        // Saturday uses the seventh day column, so the price is 7.
        QTest::newRow("Saturday 23:30") << at("2026-12-12 23:30") << 7.0;
        // A Sunday 01:00 inside a window that opened on Saturday at 22:00 takes Sunday's column,
        // 1, the day of the moment rather than the day the window opened.
        QTest::newRow("Sunday 01:00") << at("2026-12-13 01:00") << 1.0;
        QTest::newRow("holiday 01:00") << at("2026-10-01 01:00") << 8.0;
        // No window covers the time, so there is no special price, written here as -1.
        QTest::newRow("outside every window") << at("2026-12-12 12:00") << -1.0;
        QTest::newRow("a stopped row does not apply") << at("2026-12-12 15:00") << -1.0;
        // Monday's price is left empty, Tuesday's is 0.00: the list price, and a free item.
        QTest::newRow("an empty day is no special price") << at("2026-12-14 09:00") << -1.0;
        QTest::newRow("0.00 is a price") << at("2026-12-15 09:00") << 0.0;
    }
    void specialPrices() {
        QFETCH(QDateTime, when);
        QFETCH(double, price);
        test::TestDatabase fixture;
        addHoliday(QDate(2026, 10, 1), "n");
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, Price1, Price2, "
                    "Price3, Price4, Price5, Price6, Price7, Price8, isStop) "
                    "VALUES ('A1', '22:00', '02:00', 1, 2, 3, 4, 5, 6, 7, 8, 'n')");
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, Price1, Price2, "
                    "Price3, Price4, Price5, Price6, Price7, Price8, isStop) "
                    "VALUES ('A1', '14:00', '16:00', 1, 2, 3, 4, 5, 6, 7, 8, 'y')");
        // This row leaves Monday's Price2 NULL and sets Tuesday's Price3 to 0, separating no price
        // from a free item.
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, Price1, Price2, "
                    "Price3, Price4, Price5, Price6, Price7, Price8, isStop) "
                    "VALUES ('A1', '08:00', '10:00', 1, NULL, 0, 4, 5, 6, 7, 8, 'n')");
        // value_or(-1) maps "no special price" to -1. An item with no rows at all gets none at any
        // time.
        QCOMPARE(specialPriceFor("A1", when).value_or(-1), price);
        QVERIFY(!specialPriceFor("B2", when));
    }
};

QTEST_MAIN(TstGoodsPricing)
#include "tst_goods_pricing.moc"
