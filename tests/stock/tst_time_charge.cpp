/*
 * Tests for the stock charging rules: the time charge, remainder rounding, special-price windows
 * and columns, and rounding money to cents. Each data table feeds one rule in `chargeFor` a fixed
 * set of slots, bands or remainder rows and checks both the charged minutes and the amount. The
 * fixtures below are chosen so that each expected amount can be worked out by hand. In the dates
 * used, 2026-12-12 is a Saturday.
 */
#include "StockTimes.h"
#include "stock/rules/Cents.h"
#include "stock/rules/SpecialPriceRule.h"
#include "stock/rules/TimeCharge.h"

#include <QtTest>

using namespace vadu::stock;

namespace {

// Gives every price column, including the holiday column, the same hourly price.
DayPrices every(double price) {
    DayPrices p{};
    p.fill(price);
    return p;
}

// Prices by column: Sunday 1 ... Saturday 7, holiday 8.
DayPrices columns(double sunday, double weekday, double saturday, double holiday) {
    return {sunday, weekday, weekday, weekday, weekday, weekday, saturday, holiday};
}

// Day slots charge 60 per hour from 08:00 to 18:00 and 90 per hour from 18:00 to 22:00. Every
// other minute is free.
const std::vector<ChargeSlot> kDaySlots{{"08:00", "18:00", every(60)},
                                        {"18:00", "22:00", every(90)}};
// Over midnight: Saturday 120, Sunday 240, holiday 600 per hour.
const std::vector<ChargeSlot> kNightSlots{{"22:00", "02:00", columns(240, 60, 120, 600)}};
// The first hour costs 50, or 100 on a holiday. Hours 2 to 99 cost 30, or 60 on a holiday. An hour
// outside both bands is free, and a partial hour is charged pro rata.
const std::vector<ChargeBand> kBands{{1, 1, columns(50, 50, 50, 100)},
                                     {2, 99, columns(30, 30, 30, 60)}};
// Only hour 2 has a price, so hours 1 and 3 are free. The "an hour no band holds is free" row
// relies on this.
const std::vector<ChargeBand> kGappedBands{{2, 2, every(40)}};
// A left-over part of an hour up to 15 minutes is charged as 30 minutes. Anything from 16 up to 59
// minutes is charged as 60.
const std::vector<RemainderRow> kRemainders{{15, 30}, {59, 60}};

using vadu::test::stock_times::at;

} // namespace

// Needed so that QTest can hold ChargeRule values in a data column.
Q_DECLARE_METATYPE(ChargeRule)

class TstTimeCharge : public QObject {
    Q_OBJECT

private slots:
    void charges_data() {
        QTest::addColumn<ChargeRule>("rule");
        QTest::addColumn<QString>("details"); // "day", "night", "bands", "gapped"
        QTest::addColumn<bool>("remainderTable");
        QTest::addColumn<QString>("holiday"); // a holiday date or empty
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("minutes");

        // Mode "1" prices by slots and "2" by bands. The 10 is a delay whose first minutes are
        // free. The third field picks actual minutes ("1") or the remainder table ("2"). The last
        // two are a minimum and a maximum, with 0 applying neither.
        const ChargeRule slots10{"1", 10, "1", 0, 0};
        const ChargeRule slots10Table{"1", 10, "2", 0, 0};
        const ChargeRule bands{"2", 0, "1", 0, 0};
        const ChargeRule bandsTable{"2", 0, "2", 0, 0};
        // 2026-12-12 is a Saturday.
        // clang-format off
        QTest::newRow("slots across 18:00")
            << slots10 << "day" << false << "" << at("2026-12-12 17:30") << at("2026-12-12 19:10")
            << 125.0 << 90;
        // The 90 charged minutes are one hour plus a 30-minute remainder, which the table rounds
        // up to 60, giving 120. The amount is then 20 min at 60 (17:40-18:00) plus 100 min at 90,
        // which is 170.
        QTest::newRow("slots with remainder table")
            << slots10Table << "day" << true << "" << at("2026-12-12 17:30")
            << at("2026-12-12 19:10") << 170.0 << 120;
        // Here 170 is below the minimum of 200, so the minimum is charged instead.
        QTest::newRow("minimum raises")
            << ChargeRule{"1", 10, "2", 200, 0} << "day" << true << "" << at("2026-12-12 17:30")
            << at("2026-12-12 19:10") << 200.0 << 120;
        // With a maximum of 150, the 170 is capped; the minimum of 100 does not apply.
        QTest::newRow("maximum caps")
            << ChargeRule{"1", 10, "2", 100, 150} << "day" << true << "" << at("2026-12-12 17:30")
            << at("2026-12-12 19:10") << 150.0 << 120;
        // Worked example: hour 1 costs 50 and hour 2 costs 30. The last 30 minutes fall in band
        // 2..99, so they cost 30 × 0.5 = 15. The total is 95.
        QTest::newRow("bands 2 h 30") << bands << "bands" << false << "" << at("2026-12-12 10:00") << at("2026-12-12 12:30") << 95.0 << 150;
        // A stay of exactly the 10-minute delay charges nothing and counts no minutes.
        QTest::newRow("delay not reached")
            << slots10 << "day" << false << "" << at("2026-12-12 17:30") << at("2026-12-12 17:40")
            << 0.0 << 0;
        // Even with a minimum of 200, a stay inside the delay stays at zero.
        QTest::newRow("delay not reached, no minimum")
            << ChargeRule{"1", 10, "1", 200, 0} << "day" << false << "" << at("2026-12-12 17:30")
            << at("2026-12-12 17:40") << 0.0 << 0;
        // Eleven minutes minus the 10-minute delay leaves one minute, charged at 60 per hour,
        // which is 1.0.
        QTest::newRow("delay just passed")
            << slots10 << "day" << false << "" << at("2026-12-12 17:30") << at("2026-12-12 17:41")
            << 1.0 << 1;
        QTest::newRow("end before begin")
            << slots10 << "day" << false << "" << at("2026-12-12 19:00") << at("2026-12-12 17:00")
            << 0.0 << 0;
        // 21:30-22:00 at 90 per hour costs 45. The 90 minutes after 22:00 match no slot and are
        // free, but all 120 minutes are still counted.
        QTest::newRow("no slot holds the night")
            << ChargeRule{"1", 0, "1", 0, 0} << "day" << false << "" << at("2026-12-12 21:30")
            << at("2026-12-12 23:30") << 45.0 << 120;
        // Each minute takes the column of its own date. So 23:00-24:00 uses Saturday's 120 and
        // 00:00-01:00 uses Sunday's 240, giving 360.
        QTest::newRow("slot over midnight, Saturday into Sunday")
            << ChargeRule{"1", 0, "1", 0, 0} << "night" << false << "" << at("2026-12-12 23:00")
            << at("2026-12-13 01:00") << 360.0 << 120;
        // Sunday being a holiday switches only the minutes after midnight to 600, so the total is
        // 120 + 600 = 720.
        QTest::newRow("holiday column from midnight")
            << ChargeRule{"1", 0, "1", 0, 0} << "night" << false << "2026-12-13"
            << at("2026-12-12 23:00") << at("2026-12-13 01:00") << 720.0 << 120;
        // Bands use the start date's column for the whole stay. With Saturday as a holiday, hour 1
        // costs 100 and the last 30 minutes cost half of 60, giving 130.
        QTest::newRow("bands on a holiday take the start's day")
            << bands << "bands" << false << "2026-12-12" << at("2026-12-12 23:30")
            << at("2026-12-13 01:00") << 130.0 << 90;
        // The 10-minute remainder is charged as 30 by the table, so 90 minutes are charged. The
        // amount is 50 plus half of 30, which is 65.
        QTest::newRow("bands remainder by table")
            << bandsTable << "bands" << true << "" << at("2026-12-12 10:00")
            << at("2026-12-12 11:10") << 65.0 << 90;
        // The table mode is on but no rows are given, so 20 minutes stay 20. 50 × 20/60 rounds to
        // 16.67.
        QTest::newRow("bands remainder without rows stays actual")
            << ChargeRule{"2", 0, "2", 0, 0} << "bands" << false << "" << at("2026-12-12 10:00")
            << at("2026-12-12 10:20") << 16.67 << 20;
        // A zero remainder is charged as 0 minutes, not 30, so the amount is just 50 + 30.
        QTest::newRow("whole hours have no remainder")
            << bandsTable << "bands" << true << "" << at("2026-12-12 10:00")
            << at("2026-12-12 12:00") << 80.0 << 120;
        QTest::newRow("an hour no band holds is free")
            << ChargeRule{"2", 0, "1", 0, 0} << "gapped" << false << "" << at("2026-12-12 10:00")
            << at("2026-12-12 13:00") << 40.0 << 180;
        // The stay lasts 59 seconds, which floors to zero minutes even though the clock minute
        // changes.
        QTest::newRow("seconds do not make a minute")
            << ChargeRule{"1", 0, "1", 0, 0} << "day" << false << ""
            << at("2026-12-12 09:00").addSecs(30) << at("2026-12-12 09:01").addSecs(29) << 0.0 << 0;
        // clang-format on
    }
    void charges() {
        QFETCH(ChargeRule, rule);
        QFETCH(QString, details);
        QFETCH(bool, remainderTable);
        QFETCH(QString, holiday);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(double, amount);
        QFETCH(int, minutes);
        // The `details` column chooses which fixture tables this row gets. Any table it does not
        // name is passed empty.
        const std::vector<ChargeSlot> slotRows = details == "day"     ? kDaySlots
                                                 : details == "night" ? kNightSlots
                                                                      : std::vector<ChargeSlot>{};
        const std::vector<ChargeBand> bands = details == "bands"    ? kBands
                                              : details == "gapped" ? kGappedBands
                                                                    : std::vector<ChargeBand>{};
        // An empty `holiday` column means the set stays empty, so no date is treated as a holiday.
        QSet<QDate> holidays;
        if (!holiday.isEmpty())
            holidays.insert(QDate::fromString(holiday, Qt::ISODate));
        const Charge c = chargeFor(rule, slotRows, bands,
                                   remainderTable ? kRemainders : std::vector<RemainderRow>{},
                                   holidays, begin, end);
        QCOMPARE(c.minutes, minutes);
        QCOMPARE(c.amount, amount);
    }

    // Ten hours at 60 plus four hours at 90 make 960. All 1440 minutes are counted, including the
    // free ones.
    void chargeOfADayLine() {
        // A 24-hour line walks every minute; the day slots leave 22:00-08:00 free.
        const Charge c = chargeFor({"1", 0, "1", 0, 0}, kDaySlots, {}, {}, {},
                                   at("2026-12-12 00:00"), at("2026-12-13 00:00"));
        QCOMPARE(c.minutes, 24 * 60);
        QCOMPARE(c.amount, 10 * 60.0 + 4 * 90.0);
    }

    // Mode "1" returns the remainder unchanged. Mode "2" rounds up to the first row whose limit is
    // at or above the remainder (16 goes to the 59 row, so 60). A remainder of 0 stays 0.
    void remainders_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("charged");
        QTest::newRow("actual") << "1" << 20 << 20;
        QTest::newRow("none left over") << "2" << 0 << 0;
        QTest::newRow("at a row") << "2" << 15 << 30;
        QTest::newRow("between rows") << "2" << 16 << 60;
        QTest::newRow("below the first row") << "2" << 1 << 30;
    }
    void remainders() {
        QFETCH(QString, mode);
        QFETCH(int, r);
        QFETCH(int, charged);
        QCOMPARE(chargedRemainder(mode, kRemainders, r), charged);
        // With no rows, either mode returns the remainder as it is.
        QCOMPARE(chargedRemainder(mode, {}, r), r);
    }

    // The window includes its start but not its end. A window whose end is earlier than its start
    // wraps past midnight, and equal times hold no moment at all.
    void specialPriceWindows_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("holds");
        // clang-format off
        QTest::newRow("inside") << "08:00" << "12:00" << "09:30" << true;
        QTest::newRow("at the start") << "08:00" << "12:00" << "08:00" << true;
        QTest::newRow("at the end") << "08:00" << "12:00" << "12:00" << false;
        QTest::newRow("over midnight, evening") << "22:00" << "02:00" << "23:30" << true;
        QTest::newRow("over midnight, morning") << "22:00" << "02:00" << "01:00" << true;
        QTest::newRow("over midnight, day") << "22:00" << "02:00" << "12:00" << false;
        QTest::newRow("equal times never") << "10:00" << "10:00" << "10:00" << false;
        // clang-format on
    }
    void specialPriceWindows() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, now);
        QFETCH(bool, holds);
        QCOMPARE(windowHolds(start, end, now), holds);
    }

    // Prices are read from the row whose window holds the time, in the column of that moment's own
    // calendar date, or column 8 on a holiday. So Saturday 23:30 reads 17 from the night row,
    // Sunday 01:00 reads 11 and Monday noon reads 2.
    void specialPriceColumns_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<double>("price");
        QTest::newRow("Saturday 23:30") << at("2026-12-12 23:30") << false << 17.0;
        QTest::newRow("Sunday 01:00, next day's column") << at("2026-12-13 01:00") << false << 11.0;
        QTest::newRow("holiday") << at("2026-12-13 01:00") << true << 18.0;
        QTest::newRow("Monday noon, the day row") << at("2026-12-14 12:00") << false << 2.0;
    }
    void specialPriceColumns() {
        QFETCH(QDateTime, when);
        QFETCH(bool, holiday);
        QFETCH(double, price);
        const std::vector<SpecialPriceRow> rows{
            {"08:00", "20:00", {1, 2, 3, 4, 5, 6, 7, 8}},
            {"22:00", "02:00", {11, 12, 13, 14, 15, 16, 17, 18}}};
        QCOMPARE(specialPriceAt(rows, when, holiday).value_or(-1), price);
        // At 21:00 neither window holds, so no price is returned.
        QVERIFY(!specialPriceAt(rows, at("2026-12-12 21:00"), false));
    }

    // Halves round away from zero, and a value stored just below a half cent (1.005) still rounds
    // up to the next cent. A value truly below the half, 1.004999, rounds down to 1.0.
    void roundsMoneyToCents_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("cents");
        QTest::newRow("float noise") << 179.99999999999997 << 180.0;
        QTest::newRow("half up") << 2.675 << 2.68;
        QTest::newRow("third") << 50.0 / 3 << 16.67;
        QTest::newRow("negative half") << -0.125 << -0.13;
        QTest::newRow("a half cent stored below it") << 1.005 << 1.01;
        QTest::newRow("negative half cent stored below it") << -1.005 << -1.01;
        QTest::newRow("negative float noise") << -179.99999999999997 << -180.0;
        QTest::newRow("just below a half cent") << 1.004999 << 1.0;
    }
    void roundsMoneyToCents() {
        QFETCH(double, value);
        QFETCH(double, cents);
        QCOMPARE(roundCents(value), cents);
    }
};

QTEST_MAIN(TstTimeCharge)
#include "tst_time_charge.moc"
