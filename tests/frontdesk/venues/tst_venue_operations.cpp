/*
 * Exercises venue opening, booking, cancelling, grid loading, venue change, board reads and the
 * orphan reset against a fresh test database per test. Each test creates a TestDatabase, usually
 * pins the clock with FixedClock, and seeds venues and related rows through the fixtures. It then
 * calls one front-desk operation and reads the written rows back with db::scalar, db::firstRow and
 * the test helpers. Refusals are checked by their exact text and by asserting that no bill, line,
 * locker rental or status change was written.
 */
#include "VenueFixtures.h"
#include "framework/Clock.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/OrphanReset.h"
#include "frontdesk/boards/ResourceChange.h"
#include "frontdesk/lines/OrderLines.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueGrid.h"
#include "frontdesk/venues/VenueOpening.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// Half a minute past the opening's 10:00 begin, so times stamped from the clock can be told apart
// from times taken from the input.
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 0, 30));

// A one-hour opening, 10:00-11:00 on kNow's day.
VenueOpeningInput opening(const QString& venue = "V1") {
    VenueOpeningInput in;
    in.ChangDiCode = venue;
    in.begin = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    in.end = in.begin.addSecs(3600);
    in.machineName = "PC1";
    in.shiftCode = "01";
    in.userId = "u1";
    in.storeCode = "01";
    return in;
}

QDateTime at(int h, int m) {
    return QDateTime(QDate(2026, 12, 12), QTime(h, m));
}

BookingInput bookingInput(const QStringList& venues, const QDateTime& b, const QDateTime& e) {
    BookingInput in;
    in.venues = venues;
    in.OrderClient = "李四";
    in.Phone = "13800000000";
    in.begin = b;
    in.end = e;
    in.userId = "u1";
    return in;
}

// Nothing of a refused opening stays behind.
void verifyNothingOpened() {
    // Checks every venue and wristband, not only those a test named, for a status other than KX.
    QCOMPARE(test::rowCount("SY_OpenOrder"), 0);
    QCOMPARE(test::rowCount("SY_OrderDetail"), 0);
    QCOMPARE(test::rowCount("SY_ChuWu"), 0);
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM Bas_ChangDi WHERE Status <> 'KX'").toInt(), 0);
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM Bas_ShouPai WHERE Status <> 'KX'").toInt(), 0);
}

} // namespace

class TstVenueOperations : public QObject {
    Q_OBJECT

private slots:
    // A bare opening: the bill, the running billing line and the venue taken, nothing else.
    void openWithoutExtras() {
        test::TestDatabase fixture;
        // While clock lives, the time stamps written by the operation read kNow, as the line's
        // BegDateTime below shows.
        FixedClock clock(kNow);
        test::seedVenues();
        const DeskOutcome out = openVenueBill(opening());
        QVERIFY2(out.ok(), qPrintable(out.message()));
        const QString bill = out.vouCode;
        QCOMPARE(test::billField(bill, "vouType"), QString("CD"));
        QCOMPARE(test::billField(bill, "ChangDiCode"), QString("V1"));
        // No wristband was given, so the bill's wristband code is empty.
        QCOMPARE(test::billField(bill, "ShouPaiCode"), QString());
        // The bill's end comes from the input's end, 11:00.
        QCOMPARE(db::readDateTime(db::scalar("SELECT EndDateTime FROM SY_OpenOrder")), at(11, 0));
        const auto line = db::firstRow("SELECT * FROM SY_OrderDetail");
        QVERIFY(line);
        QCOMPARE(line->value("vouCode").toString(), bill);
        QCOMPARE(line->value("ItemCode").toString(), QString("CD01"));
        // The venue's running billing line has Status "1" and price 0; the bound item lines in
        // boundItems get "0".
        QCOMPARE(line->value("Status").toString(), QString("1"));
        QCOMPARE(line->value("price").toDouble(), 0.0);
        QCOMPARE(line->value("ChangDiCode").toString(), QString("V1"));
        // The line's begin is the clock's 10:00:30, not the input's 10:00.
        QCOMPARE(db::readDateTime(line->value("BegDateTime")), kNow);
        QCOMPARE(test::rowCount("SY_OrderDetail"), 1);
        QCOMPARE(test::rowCount("SY_ChuWu"), 0);
        // The venue is marked ZY and points back at the bill.
        QCOMPARE(test::venueField("V1", "Status"), QString("ZY"));
        QCOMPARE(test::venueField("V1", "vouCode"), bill);
    }

    // Wristband typed by its chip number; a locker marked 'ZY' is accepted and rented free.
    void openWithWristbandAndLocker() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        test::addCard("M1", 50);
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'ZY' WHERE ChuWuGuiCode = 'G001'");
        VenueOpeningInput in = opening();
        // C1 is a chip number; the bill records the wristband's code S001.
        in.wristband = "C1";
        in.locker = "G001";
        in.CardCode = "M1";
        in.MemberType = "1";
        in.CardTypeCode = "01";
        const DeskOutcome out = openVenueBill(in);
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(test::billField(out.vouCode, "ShouPaiCode"), QString("S001"));
        QCOMPARE(test::billField(out.vouCode, "ChuWuGuiCode"), QString("G001"));
        QCOMPARE(test::wristbandStatus("S001"), QString("ZY"));
        // The locker ends LZ even though it was set to 'ZY' first, and the rental costs nothing,
        // leaving the card balance of 50 untouched.
        QCOMPARE(test::lockerStatus("G001"), QString("LZ"));
        const auto rental = db::firstRow("SELECT * FROM SY_ChuWu");
        QVERIFY(rental);
        QCOMPARE(rental->value("opvouCode").toString(), out.vouCode);
        QCOMPARE(rental->value("HireType").toString(), QString("LZ"));
        QCOMPARE(rental->value("HireTotal").toDouble(), 0.0);
        QCOMPARE(test::cardField("M1", "CardYuE"), 50.0);
    }

    // A locker rented to a bill without a member card.
    void lockerWithoutCard() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        VenueOpeningInput in = opening();
        in.locker = "G002";
        const DeskOutcome out = openVenueBill(in);
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(test::lockerStatus("G002"), QString("LZ"));
        QCOMPARE(db::scalar("SELECT opvouCode FROM SY_ChuWu").toString(), out.vouCode);
    }

    // Refusals leave nothing written.
    void refusals_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("wristband");
        QTest::addColumn<QString>("locker");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("stopped item") << "UPDATE Sp_ItemDetail SET isStop = 'y' WHERE ItemCode = 'CD01'" << "" << "" << "绑定下单失败!";
        QTest::newRow("unknown item") << "UPDATE Bas_ChangDi SET ItemCode = 'XX'" << "" << "" << "绑定下单失败!";
        QTest::newRow("venue in use")
            << "UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = 'KDX' WHERE ChangDiCode = 'V1'"
            << ""
            << ""
            << "场地号[V1]已在使用,请查证!";
        // A stopped venue is refused with the same in-use text as one already occupied.
        QTest::newRow("venue stopped") << "UPDATE Bas_ChangDi SET isStop = 'y'" << "" << "" << "场地号[V1]已在使用,请查证!";
        QTest::newRow("unknown wristband") << "" << "S999" << "" << "手牌号[S999]不存在,请查证!";
        QTest::newRow("stopped wristband")
            << "UPDATE Bas_ShouPai SET isStop = 'y' WHERE ShouPaiCode = 'S002'"
            << "S002"
            << ""
            << "手牌号[S002]已停用,请查证!";
        // S002 is typed by its chip C2, and the refusal names C2 as typed.
        QTest::newRow("wristband in use")
            << "UPDATE Bas_ShouPai SET Status = 'XP' WHERE ShouPaiCode = 'S002'"
            << "C2"
            << ""
            << "手牌号[C2]已在使用,请查证!";
        QTest::newRow("rented locker")
            << "UPDATE Bas_ChuWuGui SET Status = 'CZ' WHERE ChuWuGuiCode = 'G002'"
            << ""
            << "G002"
            << "储物柜[G002]已占用,请查证!";
        QTest::newRow("stopped locker")
            << "UPDATE Bas_ChuWuGui SET Status = 'TY' WHERE ChuWuGuiCode = 'G002'"
            << ""
            << "G002"
            << "储物柜[G002]已停用,请查证!";
        QTest::newRow("unknown locker") << "" << "" << "G999" << "储物柜[G999]不存在,请查证!";
        // clang-format on
    }
    void refusals() {
        QFETCH(QString, setup);
        QFETCH(QString, wristband);
        QFETCH(QString, locker);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        // setup may change V1 alone or every venue.
        if (!setup.isEmpty())
            db::execute(setup);
        // Recorded after setup, so the final check shows the refusal left V1 exactly as setup made
        // it, whatever that status is.
        const QString venueStatus = test::venueField("V1", "Status");
        db::execute("UPDATE Bas_ChangDi SET Status = 'KX' WHERE ChangDiCode <> 'V1'");
        VenueOpeningInput in = opening();
        in.wristband = wristband;
        in.locker = locker;
        const VenueOpeningOutcome out = openVenueBill(in);
        QCOMPARE(out.refusalText(), refusal);
        // The dialog closes after a failed binding, and only then.
        QCOMPARE(out.bindingFailed, refusal == bindingFailedText());
        QCOMPARE(test::rowCount("SY_OpenOrder"), 0);
        QCOMPARE(test::rowCount("SY_OrderDetail"), 0);
        QCOMPARE(test::rowCount("SY_ChuWu"), 0);
        QCOMPARE(test::venueField("V1", "Status"), venueStatus);
    }

    void badTimes() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        VenueOpeningInput in = opening();
        // An end equal to the begin is refused; an invalid end and an invalid begin each have
        // their own format refusal.
        in.end = in.begin;
        QCOMPARE(openVenueBill(in).refusalText(), leaveBeforeOpeningText());
        in.end = QDateTime();
        QCOMPARE(openVenueBill(in).refusalText(), QString("预离时间格式有误!"));
        in = opening();
        in.begin = QDateTime();
        QCOMPARE(openVenueBill(in).refusalText(), QString("开场时间格式有误!"));
        verifyNothingOpened();
    }

    // A venue without a billing item opens a bill with no line.
    void venueWithoutItem() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        // Unlike the unknown item XX in refusals, a NULL item is no failure: the bill opens, the
        // venue is taken and no line is written.
        db::execute("UPDATE Bas_ChangDi SET ItemCode = NULL");
        const DeskOutcome out = openVenueBill(opening());
        QVERIFY(out.ok());
        QCOMPARE(test::rowCount("SY_OrderDetail"), 0);
        QCOMPARE(test::venueField("V1", "Status"), QString("ZY"));
    }

    // Bound items go on the venue bill with the venue: timed ones and stocked ones without a
    // stock row are skipped; a special price in force replaces the charged price only.
    void boundItems() {
        test::TestDatabase fixture;
        FixedClock clock(kNow); // a Saturday
        test::seedVenues();
        // G1 is bound with quantity 2; G3 and T1 are bound too but get no line below.
        test::bindToVenueItem("G1", 2);
        test::bindToVenueItem("G2", 1);
        test::bindToVenueItem("G3", 1);
        test::bindToVenueItem("T1", 1);
        // The special price window 09:00-11:00 covers kNow; the row's eight prices all differ, so
        // the one taken can be seen in the line.
        db::execute("UPDATE Sp_ItemDetail SET isSpecialPrice = 'y' WHERE ItemCode = 'G1'");
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, Price1, Price2, "
                    "Price3, Price4, Price5, Price6, Price7, Price8, isStop) VALUES ('G1', "
                    "'09:00', '11:00', 1, 2, 3, 4, 5, 6, 7, 8, 'n')");
        const DeskOutcome out = openVenueBill(opening());
        QVERIFY2(out.ok(), qPrintable(out.message()));
        {
            db::Sql q("SELECT ItemCode FROM SY_OrderDetail ORDER BY ItemCode");
            q.exec();
            QStringList items;
            while (q.next())
                items << q.value(0).toString();
            // The venue line plus G1 and G2; nothing for G3 or T1.
            QCOMPARE(items.join(","), QString("CD01,G1,G2"));
        }
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDetail WHERE ChangDiCode = 'V1'").toInt(),
                 3);
        const auto g1 = db::firstRow("SELECT * FROM SY_OrderDetail WHERE ItemCode = 'G1'");
        QVERIFY(g1);
        QCOMPARE(g1->value("number").toDouble(), 2.0);
        // Itemprice keeps 5 while price takes 7 from the special price row, and the bound line's
        // Status is "0".
        QCOMPARE(g1->value("Itemprice").toDouble(), 5.0);
        QCOMPARE(g1->value("price").toDouble(), 7.0);
        QCOMPARE(g1->value("Status").toString(), QString("0"));
        const auto g2 = db::firstRow("SELECT * FROM SY_OrderDetail WHERE ItemCode = 'G2'");
        QVERIFY(g2);
        QCOMPARE(g2->value("price").toDouble(), 8.0);
    }

    // The builders alone: the ordering dialog's venue assignment takes the venue.
    void lineBuilders() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        test::addBill("KD9", "");
        LineContext ctx;
        ctx.vouCode = "KD9";
        ctx.storeCode = "01";
        ctx.now = kNow;
        // An empty result means no line was written: G3 in store 01, G2 in store 02 and an unknown
        // item all give one.
        QVERIFY(AddStockItemLine(ctx, "G3", 1).isEmpty());
        ctx.storeCode = "02";
        QVERIFY(AddStockItemLine(ctx, "G2", 1).isEmpty());
        QVERIFY(AddItemLine(ctx, "NONE", 1).isEmpty());
        db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'G1'");
        ctx.ChangDiCode = "V2";
        ctx.takeVenue = true;
        // A venue item with takeVenue set writes the line and takes V2 for bill KD9; the number
        // read back is 3.
        QVERIFY(!AddItemLine(ctx, "G1", 3).isEmpty());
        QCOMPARE(test::venueField("V2", "Status"), QString("ZY"));
        QCOMPARE(test::venueField("V2", "vouCode"), QString("KD9"));
        QCOMPARE(db::scalar("SELECT number FROM SY_OrderDetail").toDouble(), 3.0);
    }

    void memberLookup_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("checkCard");
        QTest::addColumn<QString>("refusal");
        const QDate day(2026, 12, 12);
        // clang-format off
        QTest::newRow("expired") << "1" << day.addDays(-1) << true << "会员卡号[XM1]已过有效期[2026-12-11]!";
        QTest::newRow("ends today") << "1" << day << true << "";
        QTest::newRow("frozen") << "2" << day << true << "会员卡号[XM1]已禁用,暂不能使用!";
        QTest::newRow("lost") << "3" << day << true << "会员卡号[XM1]已挂失,暂不能使用!";
        // With checkCard false, neither status nor end date is checked, so a frozen card expired
        // five days ago is accepted.
        QTest::newRow("frozen for a booking") << "2" << day.addDays(-5) << false << "";
        // A missing end date fails the expiry check, and the refusal prints empty brackets.
        QTest::newRow("no end date") << "1" << QDate() << true << "会员卡号[XM1]已过有效期[]!";
        QTest::newRow("no end date for a booking") << "1" << QDate() << false << "";
        // clang-format on
    }
    void memberLookup() {
        QFETCH(QString, status);
        QFETCH(QDate, end);
        QFETCH(bool, checkCard);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        test::seedVenues();
        test::addCard("M1", 10, "n", 0, status);
        db::execute("UPDATE HY_Member SET CardEndDate = :d", {{"d", db::toDbDate(end)}});
        const auto got = lookupVenueMember("XM1", QDate(2026, 12, 12), checkCard);
        QCOMPARE(got.refusalText(), refusal);
        if (refusal.isEmpty())
            QCOMPARE(got.member->CardCode, QString("M1")); // chip number replaced by the card
        // An unknown number is refused the same way whether or not the card is checked.
        QCOMPARE(lookupVenueMember("nobody", QDate(2026, 12, 12), checkCard).refusalText(),
                 QString("无效的会员卡号,请重新输入!"));
    }

    // An active booking 10:00-11:00 of V1 against new spans.
    void overlap_data() {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("existingStatus");
        QTest::addColumn<bool>("collides");
        // Spans are half-open: touching the existing booking at 10:00 or 11:00 does not collide,
        // while any real overlap does.
        QTest::newRow("10:30-11:30") << at(10, 30) << at(11, 30) << "0" << true;
        QTest::newRow("09:30-10:30") << at(9, 30) << at(10, 30) << "0" << true;
        QTest::newRow("09:00-12:00") << at(9, 0) << at(12, 0) << "0" << true;
        QTest::newRow("10:10-10:20 inside") << at(10, 10) << at(10, 20) << "0" << true;
        QTest::newRow("11:00-12:00") << at(11, 0) << at(12, 0) << "0" << false;
        QTest::newRow("09:00-10:00") << at(9, 0) << at(10, 0) << "0" << false;
        // Statuses 0 and 3 hold the span; 1 and 2 do not.
        QTest::newRow("status 3 blocks") << at(10, 30) << at(11, 30) << "3" << true;
        QTest::newRow("taken up") << at(10, 30) << at(11, 30) << "1" << false;
        QTest::newRow("cancelled") << at(10, 30) << at(11, 30) << "2" << false;
    }
    void overlap() {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, existingStatus);
        QFETCH(bool, collides);
        test::TestDatabase fixture;
        // At 08:00 every span tested here lies in the future, so the arrival-time check in
        // bookingTimes never interferes.
        FixedClock clock(at(8, 0));
        test::seedVenues();
        test::addBooking("CD0", "V1", at(10, 0), at(11, 0), existingStatus);
        const DeskOutcome out = bookVenues(bookingInput({"V1"}, begin, end));
        if (collides) {
            // The refusal quotes the existing booking's span, not the requested one, and no row is
            // added.
            QCOMPARE(
                out.refusalText(),
                QString("场地[V1]在时段[2026-12-12 10:00]->[2026-12-12 11:00]内已被预订,请查证!"));
            QCOMPARE(test::rowCount("SY_ChangDiOrder"), 1);
        } else {
            QVERIFY2(out.ok(), qPrintable(out.message()));
            QCOMPARE(test::rowCount("SY_ChangDiOrder"), 2);
        }
    }

    // An end stored with seconds still collides within its last minute only as cut.
    void overlapCutToMinute() {
        test::TestDatabase fixture;
        FixedClock clock(at(8, 0));
        test::seedVenues();
        // The stored end 11:00:45 is compared as 11:00, so a booking from 11:00 only touches it.
        test::addBooking("CD0", "V1", at(10, 0), at(11, 0).addSecs(45));
        QVERIFY(bookVenues(bookingInput({"V1"}, at(11, 0), at(12, 0))).ok());
    }

    void threeVenues() {
        test::TestDatabase fixture;
        FixedClock clock(at(8, 0));
        test::seedVenues();
        test::addBooking("CD0", "V2", at(10, 0), at(11, 0));
        // V2 collides, so the whole request is refused and V1 and V3 are not written either: the
        // table keeps only CD0.
        DeskOutcome out = bookVenues(bookingInput({"V1", "V2", "V3"}, at(10, 30), at(12, 0)));
        QVERIFY(out.refusalText().startsWith("场地[V2]在时段["));
        QCOMPARE(test::rowCount("SY_ChangDiOrder"), 1);
        // The order of the venue list does not matter; all three rows share the one returned
        // vouCode.
        out = bookVenues(bookingInput({"V1", "V3", "V2"}, at(11, 0), at(12, 0)));
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_ChangDiOrder WHERE vouCode = :v",
                            {{"v", out.vouCode}})
                     .toInt(),
                 3);
        const auto row = db::firstRow("SELECT * FROM SY_ChangDiOrder WHERE ChangDiCode = 'V3' AND "
                                      "vouCode = :v",
                                      {{"v", out.vouCode}});
        QCOMPARE(row->value("Status").toString(), QString("0"));
        QCOMPARE(row->value("OrderClient").toString(), QString("李四"));
        QCOMPARE(db::readDateTime(row->value("BegDateTime")), at(11, 0));
    }

    void bookingTimes() {
        test::TestDatabase fixture;
        FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0, 40)));
        test::seedVenues();
        // The clock reads 09:00:40: an 08:59 arrival is refused, while 09:00, the current minute,
        // is accepted at the end.
        QCOMPARE(bookVenues(bookingInput({"V1"}, at(8, 59), at(10, 0))).refusalText(),
                 QString("预抵时间不能小于当前时间!"));
        QCOMPARE(bookVenues(bookingInput({"V1"}, at(10, 0), at(10, 0))).refusalText(),
                 departureBeforeArrivalText());
        // An empty venue list is refused even with valid times.
        QCOMPARE(bookVenues(bookingInput({}, at(10, 0), at(11, 0))).refusalText(),
                 QString("请先增加场地!"));
        QCOMPARE(test::rowCount("SY_ChangDiOrder"), 0);
        QVERIFY(bookVenues(bookingInput({"V1"}, at(9, 0), at(10, 0))).ok()); // the current minute
    }

    // A stopped venue may be booked from its tile, but not typed by code.
    void stoppedVenue() {
        test::TestDatabase fixture;
        FixedClock clock(at(8, 0));
        test::seedVenues();
        db::execute("UPDATE Bas_ChangDi SET isStop = 'y' WHERE ChangDiCode = 'V3'");
        // bookableVenueRefusal checks a typed code: stopped, unknown and blank codes each get
        // their own text, and a usable code gets an empty string.
        QCOMPARE(bookableVenueRefusal("V3"), QString("场地编码[V3]已停用,请查证!"));
        QCOMPARE(bookableVenueRefusal("V9"), QString("场地编码[V9]不存在,请查证!"));
        QCOMPARE(bookableVenueRefusal(" "), QString("请输入场地编码!"));
        QCOMPARE(bookableVenueRefusal("V1"), QString());
        // bookVenues itself books a stopped venue but still refuses an unknown one.
        QVERIFY(bookVenues(bookingInput({"V3"}, at(9, 0), at(10, 0))).ok());
        QCOMPARE(bookVenues(bookingInput({"V9"}, at(9, 0), at(10, 0))).refusalText(),
                 QString("场地编码[V9]不存在,请查证!"));
    }

    void cancelling() {
        test::TestDatabase fixture;
        FixedClock clock(at(8, 0));
        test::seedVenues();
        test::addBooking("CD1", "V1", at(10, 0), at(11, 0), "1");
        // A status 1 booking can be cancelled: it becomes 2, recording the cancelling user and the
        // clock time.
        QVERIFY(cancelBooking("CD1", "V1", "u2").ok());
        const auto row = db::firstRow("SELECT Status, QxUser, QxDate FROM SY_ChangDiOrder");
        QCOMPARE(row->value("Status").toString(), QString("2"));
        QCOMPARE(row->value("QxUser").toString(), QString("u2"));
        QCOMPARE(db::readDateTime(row->value("QxDate")), at(8, 0));
        // A second cancel is refused and leaves the first canceller recorded.
        QCOMPARE(cancelBooking("CD1", "V1", "u3").refusalText(), QString("预订单号[CD1]已取消!"));
        QCOMPARE(db::scalar("SELECT QxUser FROM SY_ChangDiOrder").toString(), QString("u2"));
        // The span is free again.
        QVERIFY(bookVenues(bookingInput({"V1"}, at(10, 0), at(11, 0))).ok());
    }

    // The grid's day: active bookings overlapping it, venues not stopped, the first line of
    // an occupied venue's bill on that venue.
    void gridLoad() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues(4);
        db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName) VALUES ('B', "
                    "'网球场')");
        db::execute("UPDATE Bas_ChangDi SET ChangDiTypeCode = 'B' WHERE ChangDiCode = 'V4'");
        db::execute("UPDATE Bas_ChangDi SET isStop = 'y' WHERE ChangDiCode = 'V3'");
        test::addBooking("CD1", "V1", at(9, 0), at(10, 0));
        // CD2 runs from yesterday 22:00 into today and is loaded; CD6 ends exactly at today's
        // midnight and is not.
        test::addBooking("CD2", "V1", at(22, 0).addDays(-1), at(8, 0));
        // CD3 has status 3 and starts today, so it is loaded; CD4 is cancelled (2) and CD5 lies
        // tomorrow, so neither is.
        test::addBooking("CD3", "V2", at(23, 0), at(1, 0).addDays(1), "3");
        test::addBooking("CD4", "V2", at(9, 0), at(10, 0), "2");
        test::addBooking("CD5", "V2", at(9, 0).addDays(1), at(10, 0).addDays(1));
        test::addBooking("CD6", "V2", at(8, 0).addDays(-1), at(0, 0));
        // Opening V2 gives it a bill whose still-running venue line is the one occupancy entry.
        QVERIFY(openVenueBill(opening("V2")).ok());
        const VenueGridData all = LoadVenueGrid("ALL", kNow.date());
        QStringList venues, bookings;
        for (const auto& v : all.venues)
            venues << v.ChangDiCode + ":" + v.ChangDiTypeName;
        for (const auto& b : all.bookings)
            bookings << b.vouCode;
        // V3 is stopped and left out, while V4 shows its own type.
        QCOMPARE(venues.join(','), QString("V1:羽毛球场,V2:羽毛球场,V4:网球场"));
        // The loaded order CD2, CD1, CD3 matches their begin times.
        QCOMPARE(bookings.join(','), QString("CD2,CD1,CD3"));
        QCOMPARE(all.occupancy.size(), size_t(1));
        QCOMPARE(all.occupancy.front().ChangDiCode, QString("V2"));
        QCOMPARE(all.occupancy.front().begin, kNow);
        QVERIFY(!all.occupancy.front().end.isValid());
        // A type code instead of ALL keeps only the venues of that type.
        QCOMPARE(LoadVenueGrid("B", kNow.date()).venues.size(), size_t(1));
    }

    // "更换场地": the bill, its open lines on the venue and both venues move together.
    void venueChange() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        test::bindToVenueItem("G1", 1);
        const QString bill = openVenueBill(opening("V1")).vouCode;
        QVERIFY(!bill.isEmpty());
        db::execute(
            "UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = 'KDX' WHERE ChangDiCode = 'V3'");
        // V3 is held by another bill, so the change and the pre-check both give the not-free text,
        // and V1 keeps the bill.
        QCOMPARE(changeVenue(bill, "V1", "V3").refusalText(),
                 QString("场地号[V3]不在空闲状态,请查证!"));
        QCOMPARE(checkChange(ChangeKind::Venue, "V1", "V3")->text,
                 QString("场地号[V3]不在空闲状态,请查证!"));
        QCOMPARE(test::venueField("V1", "vouCode"), bill);
        QVERIFY(changeVenue(bill, "V1", "V2").ok());
        QCOMPARE(test::billField(bill, "ChangDiCode"), QString("V2"));
        QCOMPARE(test::billField(bill, "Memo"), QString("原场地[V1]"));
        // Both lines of the bill on V1, the venue line and the bound G1, move to V2.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDetail WHERE ChangDiCode = 'V2'").toInt(),
                 2);
        QCOMPARE(test::venueField("V1", "Status"), QString("KX"));
        // The old venue is freed and its bill number cleared; the new one takes the bill.
        QCOMPARE(test::venueField("V1", "vouCode"), QString());
        QCOMPARE(test::venueField("V2", "Status"), QString("ZY"));
        QCOMPARE(test::venueField("V2", "vouCode"), bill);
        QCOMPARE(changeFailedText(ChangeKind::Venue), QString("更换场地失败!"));
    }

    // The venue board's reads: a bill opened without a wristband holds its venue.
    void boardReads() {
        test::TestDatabase fixture;
        FixedClock clock(kNow);
        test::seedVenues();
        test::addCard("M1", 10);
        VenueOpeningInput in = opening("V2");
        in.CardCode = "M1";
        const QString bill = openVenueBill(in).vouCode;
        const auto rows = readBoardResources(BoardKind::Venue);
        // The three seeded venues give one row each; V2 at index 1 carries the bill and its type
        // name.
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[1].vouCode, bill);
        QCOMPARE(rows[1].typeName, QString("羽毛球场"));
        const BoardPicture p =
            buildBoard(BoardKind::Venue, 1200, rows, readBoardHolders(BoardKind::Venue));
        // The tile shows the bill's 10:00 begin and, with no wristband, the member card.
        QCOMPARE(p.tiles[1].text, QString("10:00\n\r会员M1"));
        QCOMPARE(p.tiles[1].tileVouCode, bill);
        bool exists = false;
        // currentStatus also reports through the pointer whether the venue exists.
        QCOMPARE(currentStatus(BoardKind::Venue, "V2", &exists), QString("ZY"));
        QVERIFY(exists);
    }

    // The refresh repair frees venues whose bill is no longer open; they keep the number.
    void reset() {
        test::TestDatabase fixture;
        test::seedVenues(4);
        test::addBill("KD1", "");
        db::execute("INSERT INTO SY_OpenOrder (vouCode, vouType, isCheckOut) VALUES ('KD2', 'CD', "
                    "'y')");
        db::execute(
            "UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = 'KD1' WHERE ChangDiCode = 'V1'");
        db::execute(
            "UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = 'KD2' WHERE ChangDiCode = 'V2'");
        // V3 is YD with no bill, so the reset frees it.
        db::execute("UPDATE Bas_ChangDi SET Status = 'YD', vouCode = '' WHERE ChangDiCode = 'V3'");
        db::execute("UPDATE Bas_ChangDi SET Status = 'TY' WHERE ChangDiCode = 'V4'");
        QVERIFY(resetOrphanVenues());
        QCOMPARE(test::venueField("V1", "Status"), QString("ZY"));
        // V2's bill KD2 is checked out, so V2 is freed but keeps KD2 as its number. V1 on the open
        // KD1 stays ZY, and the TY venue V4 is left alone.
        QCOMPARE(test::venueField("V2", "Status"), QString("KX"));
        QCOMPARE(test::venueField("V2", "vouCode"), QString("KD2"));
        QCOMPARE(test::venueField("V3", "Status"), QString("KX"));
        QCOMPARE(test::venueField("V4", "Status"), QString("TY"));
    }
};

QTEST_GUILESS_MAIN(TstVenueOperations)
#include "tst_venue_operations.moc"
