/*
 * Tests how order lines are written for bill B1. It covers special-price windows and which of them
 * wins, and which builder AddDispatchedItemLine reaches for each kind of item and what it writes.
 * It also covers gift lines for bound items and venue assignment when a timed item takes a venue.
 * Each test builds a fresh TestDatabase, seeds the venue fixtures and adds bill B1 before
 * ordering, then reads the written SY_OrderDetail row back. LineContext carries the bill, store,
 * machine, shift, user and clock into each call.
 */
#include "OrderingFixtures.h"
#include "framework/Clock.h"
#include "frontdesk/billlock/DeskOutcome.h"
#include "frontdesk/lines/OrderLines.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// Saturday 2026-12-12; Sunday 2026-12-13.
const QDateTime kLinesNow(QDate(2026, 12, 12), QTime(10, 0, 30));

// The clock defaults to kLinesNow, so lines land on the Saturday morning unless a test passes its
// own time.
LineContext context(const QDateTime& now = kLinesNow) {
    LineContext ctx;
    ctx.vouCode = "B1";
    ctx.storeCode = "01";
    ctx.machineName = "PC1";
    ctx.shiftCode = "01";
    ctx.userId = "u1";
    ctx.now = now;
    return ctx;
}

// Reads the first order line, or an empty record when there is none, so a missing write shows up
// as field mismatches rather than a dereference of an empty result.
QSqlRecord onlyLine() {
    const auto row = db::firstRow("SELECT * FROM SY_OrderDetail");
    return row ? *row : QSqlRecord();
}

} // namespace

class TstOrderingLines : public QObject {
    Q_OBJECT

private slots:
    // Special-price windows, compared as "HH:mm": a window past midnight holds before and after
    // midnight but not at its end; "24:00" closes a window at the end of the day; a holiday
    // (a Sunday here) takes Price8 instead of the weekday's price.
    void specialPriceWindows_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<double>("price");
        const QDate sat(2026, 12, 12), sun(2026, 12, 13);
        // clang-format off
        QTest::newRow("22-02 at 23:30") << "22:00" << "02:00" << QDateTime(sat, QTime(23, 30)) << false << 17.0;
        // After midnight the date is Sunday, so the same window gives Price1 = 11.
        QTest::newRow("22-02 at 01:00") << "22:00" << "02:00" << QDateTime(sun, QTime(1, 0)) << false << 11.0;
        // 02:00 is the window's end and counts as outside.
        QTest::newRow("22-02 at 02:00") << "22:00" << "02:00" << QDateTime(sun, QTime(2, 0)) << false << 5.0;
        QTest::newRow("22-02 at 21:59") << "22:00" << "02:00" << QDateTime(sat, QTime(21, 59)) << false << 5.0;
        QTest::newRow("18-24 at 23:59") << "18:00" << "24:00" << QDateTime(sat, QTime(23, 59)) << false << 17.0;
        QTest::newRow("18-24 at 17:59") << "18:00" << "24:00" << QDateTime(sat, QTime(17, 59)) << false << 5.0;
        QTest::newRow("09-11 at 10:00") << "09:00" << "11:00" << QDateTime(sat, QTime(10, 0)) << false << 17.0;
        QTest::newRow("09-11 at 11:00") << "09:00" << "11:00" << QDateTime(sat, QTime(11, 0)) << false << 5.0;
        // A window whose start equals its end holds no time at all.
        QTest::newRow("start equals end") << "10:00" << "10:00" << QDateTime(sat, QTime(10, 0)) << false << 5.0;
        QTest::newRow("holiday sunday") << "09:00" << "11:00" << QDateTime(sun, QTime(10, 0)) << true << 18.0;
        QTest::newRow("plain sunday") << "09:00" << "11:00" << QDateTime(sun, QTime(10, 0)) << false << 11.0;
        // clang-format on
    }
    void specialPriceWindows() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDateTime, at);
        QFETCH(bool, holiday);
        QFETCH(double, price);
        test::TestDatabase fixture;
        test::seedVenues();
        test::addBill("B1", "S001");
        // With base 10, Sunday to Saturday price at 11 to 17 and holidays at 18.
        test::addSpecialPrice("G1", start, end);
        if (holiday)
            db::execute("INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName, isStop) VALUES "
                        "(:d, '节日', 'n')",
                        {{"d", db::toDbDate(at.date())}});
        // Orders two units, so MoneyTotal is price × 2, e.g. 34 at the Saturday price of 17.
        QVERIFY(!AddItemLine(context(at), "G1", 2).isEmpty());
        const QSqlRecord line = onlyLine();
        QCOMPARE(line.value("price").toDouble(), price);
        QCOMPARE(line.value("Itemprice").toDouble(), 5.0); // the list price stays
        QCOMPARE(line.value("Discount").toDouble(), 1.0);
        QCOMPARE(line.value("MoneyTotal").toDouble(), price * 2);
    }

    // Of several windows holding the time, the one starting first gives the price.
    void firstWindowByStart() {
        test::TestDatabase fixture;
        test::seedVenues();
        test::addBill("B1", "S001");
        // Both windows hold 10:00. The 08:00 window starts first, so its Saturday price 200 + 7 =
        // 207 wins over 107.
        test::addSpecialPrice("G1", "09:30", "12:00", 100);
        test::addSpecialPrice("G1", "08:00", "12:00", 200);
        QVERIFY(!AddItemLine(context(), "G1", 1).isEmpty());
        QCOMPARE(onlyLine().value("price").toDouble(), 207.0);
    }

    // Which builder an order reaches and what it writes; refusals write nothing.
    void dispatch_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("setup"); // SQL run before the order, may be empty
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("price");
        // clang-format off
        QTest::newRow("plain") << "G1" << "" << true << "0" << 3.0 << 5.0;
        QTest::newRow("stocked with a row") << "G2" << "" << true << "0" << 3.0 << 8.0;
        QTest::newRow("timed takes one") << "T1" << "" << true << "1" << 1.0 << 0.0;
        QTest::newRow("stocked without a row") << "G3" << "" << false << "" << 0.0 << 0.0;
        // A stocked item needs a Sp_stock row matching the context's store and space; moving the
        // row elsewhere refuses the order.
        QTest::newRow("stock row of another store") << "G2" << "UPDATE Sp_stock SET storeCode = '02'" << false << "" << 0.0 << 0.0;
        QTest::newRow("stock row of another space") << "G2" << "UPDATE Sp_stock SET StoreSpaceCode = 'A1'" << false << "" << 0.0 << 0.0;
        QTest::newRow("stopped") << "G1" << "UPDATE Sp_ItemDetail SET isStop = 'y'" << false << "" << 0.0 << 0.0;
        // A NULL isStop refuses the order just as 'y' does, for plain and timed items alike.
        QTest::newRow("isStop null") << "G1" << "UPDATE Sp_ItemDetail SET isStop = NULL" << false << "" << 0.0 << 0.0;
        QTest::newRow("timed isStop null") << "T1" << "UPDATE Sp_ItemDetail SET isStop = NULL" << false << "" << 0.0 << 0.0;
        QTest::newRow("unknown") << "NONE" << "" << false << "" << 0.0 << 0.0;
        // clang-format on
    }
    void dispatch() {
        QFETCH(QString, item);
        QFETCH(QString, setup);
        QFETCH(bool, added);
        QFETCH(QString, status);
        QFETCH(double, number);
        QFETCH(double, price);
        test::TestDatabase fixture;
        test::seedVenues();
        test::addBill("B1", "S001");
        if (!setup.isEmpty())
            db::execute(setup);
        // Asks for 3 units. An empty kvouCode means refused, and the row count checks that a
        // refusal wrote nothing.
        const QString k = AddDispatchedItemLine(context(), item, 3);
        QCOMPARE(!k.isEmpty(), added);
        QCOMPARE(test::rowCount("SY_OrderDetail"), added ? 1 : 0);
        if (!added)
            return;
        const QSqlRecord line = onlyLine();
        QCOMPARE(line.value("kvouCode").toString(), k);
        QCOMPARE(line.value("Status").toString(), status);
        QCOMPARE(line.value("number").toDouble(), number);
        QCOMPARE(line.value("price").toDouble(), price);
        QCOMPARE(line.value("MoneyTotal").toDouble(), number * price);
        QCOMPARE(line.value("isGive").toString(), QString("n"));
        QVERIFY(line.value("DiscountMemo").isNull());
        QCOMPARE(line.value("CreateUser").toString(), QString("u1"));
        QCOMPARE(line.value("MC_NM").toString(), QString("PC1"));
        // Only timed lines get BegDateTime, set from the context clock; other lines leave it null.
        QCOMPARE(db::readDateTime(line.value("BegDateTime")),
                 status == "1" ? kLinesNow : QDateTime());
    }

    // Bound items: gifts of binding Number × times, stocked ones only with a stock row, timed
    // ones skipped, and what is bound to a bound item not added.
    void boundItems() {
        test::TestDatabase fixture;
        test::seedVenues();
        test::addBill("B1", "S001");
        test::bindItem("G1", "G2", 2); // stocked with a row: added
        test::bindItem("G1", "G3", 1); // stocked without a row: skipped
        test::bindItem("G1", "T1", 1); // timed: skipped
        test::bindItem("G2", "G1", 1); // nested: not followed
        // Ordering G1 three times gives G2 × 2 → 6 gift units at price 8, so MoneyTotal is 48. The
        // return value counts the lines added, here one.
        QCOMPARE(AddBoundItems(context(), "G1", 3), 1);
        const QSqlRecord line = onlyLine();
        QCOMPARE(line.value("ItemCode").toString(), QString("G2"));
        QCOMPARE(line.value("number").toDouble(), 6.0);
        QCOMPARE(line.value("isGive").toString(), QString("y"));
        // GiveNum equals number, since all 6 units are given; no reason code is set.
        QCOMPARE(line.value("GiveNum").toDouble(), 6.0);
        QCOMPARE(line.value("GiveUser").toString(), QString("u1"));
        QCOMPARE(line.value("GiveReasonCode").toString(), QString());
        QCOMPARE(line.value("MoneyTotal").toDouble(), 48.0);
    }

    // The ordering dialog's venue assignment: a free or booked venue is taken with the line of
    // an item that needs one; one in use refuses; other lines carry no venue.
    void venueAssignment_data() {
        QTest::addColumn<QString>("venueStatus");
        QTest::addColumn<bool>("taken");
        // Free (KX) and booked (YD) venues can be taken; in use (ZY) and stopped (TY) are refused.
        QTest::newRow("free") << "KX" << true;
        QTest::newRow("booked") << "YD" << true;
        QTest::newRow("in use") << "ZY" << false;
        QTest::newRow("stopped") << "TY" << false;
    }
    void venueAssignment() {
        QFETCH(QString, venueStatus);
        QFETCH(bool, taken);
        test::TestDatabase fixture;
        test::seedVenues();
        test::addBill("B1", "S001");
        // G1 is marked as needing a venue too but is not ordered here; CD01 is the timed item that
        // takes V2.
        db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode IN ('CD01', 'G1')");
        db::execute("UPDATE Bas_ChangDi SET Status = :s WHERE ChangDiCode = 'V2'",
                    {{"s", venueStatus}});
        LineContext ctx = context();
        ctx.ChangDiCode = "V2";
        ctx.takeVenue = true;
        // G2 needs no venue, so even with takeVenue set, V2 keeps its seeded status.
        QVERIFY(!AddItemLine(ctx, "G2", 1).isEmpty()); // needs no venue: none taken
        QCOMPARE(test::venueField("V2", "Status"), venueStatus);
        if (!taken) {
            // A refused take throws framework::Refused, carrying a message that names the venue,
            // instead of returning an empty code.
            try {
                AddTimedItemLine(ctx, "CD01");
                QFAIL("a venue in use was taken");
            } catch (const framework::Refused& r) {
                QCOMPARE(r.text(), QString("场地号[V2]已在使用,请查证!"));
            }
            return;
        }
        const QString k = AddTimedItemLine(ctx, "CD01");
        // Taking the venue sets it to ZY and ties it to bill B1, and exactly one line carries V2.
        QCOMPARE(test::venueField("V2", "Status"), QString("ZY"));
        QCOMPARE(test::venueField("V2", "vouCode"), QString("B1"));
        QCOMPARE(test::lineField(k, "ChangDiCode").toString(), QString("V2"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDetail WHERE ChangDiCode = 'V2'").toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TstOrderingLines)
#include "tst_ordering_lines.moc"
