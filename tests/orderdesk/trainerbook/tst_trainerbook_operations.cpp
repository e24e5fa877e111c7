/*
 * Tests the trainer-booking operations against a test database. Each case opens a fresh
 * TestDatabase and seeds the trainers, and many pin the clock with FixedClock so that now is 09:00
 * on the booking day. BookTrainers is driven through its refusals and collision rules, and
 * CancelTrainerBooking through a cancel and a repeat. The reads for the information panel, the
 * board and the filtered list are checked against rows written directly with addTrainerBooking.
 * Refusals are compared as exact text, and row counts show that a refused confirmation wrote
 * nothing.
 */
#include "BookingDay.h"
#include "TrainerBookingFixture.h"
#include "framework/Clock.h"
#include "orderdesk/trainerbook/TrainerBoard.h"
#include "orderdesk/trainerbook/TrainerBooking.h"
#include "orderdesk/trainerbook/TrainerBookingFilter.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;

// Registers the filter with the meta-type system so QTest can carry it in a data column.
Q_DECLARE_METATYPE(vadu::orderdesk::TrainerBookingFilter)

namespace {

using vadu::test::trainer_day::at;
using vadu::test::trainer_day::kDay;

// The booking numbers the list shows for a filter, in its order.
QStringList listedBookings(const TrainerBookingFilter& f) {
    // trainerBookingListSql fills binds with the values for its placeholders. Each value is bound
    // by name before the query runs. Rows come back in the list's own order as trimmed
    // "number/staff" pairs.
    QVariantMap binds;
    db::Sql q(trainerBookingListSql(f, binds));
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(QStringLiteral("vouCode")).toString().trimmed() + "/" +
                   q.value(QStringLiteral("pnl")).toString().trimmed();
    return out;
}

} // namespace

class TstTrainerBookOperations : public QObject {
    Q_OBJECT

private slots:
    // An active booking of HR0001 10:00-11:00 against new spans of one trainer.
    void overlap_data() {
        QTest::addColumn<QString>("pnl");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("refusal");
        // The refusal names the existing booking's span, not the one asked for, so every colliding
        // row expects the same text. Spans that only touch, ending at 10:00 or starting at 11:00,
        // pass.
        const QString hit = QStringLiteral(
            "私教[王教练]在时段[2026-12-12 10:00]->[2026-12-12 11:00]内已被预订,请查证!");
        QTest::newRow("10:30-11:30 same trainer") << "HR0001" << at(10, 30) << at(11, 30) << hit;
        QTest::newRow("09:30-10:30 same trainer") << "HR0001" << at(9, 30) << at(10, 30) << hit;
        QTest::newRow("09:00-12:00 around it") << "HR0001" << at(9, 0) << at(12, 0) << hit;
        QTest::newRow("11:00-12:00 touching after") << "HR0001" << at(11, 0) << at(12, 0) << "";
        QTest::newRow("09:00-10:00 touching before") << "HR0001" << at(9, 0) << at(10, 0) << "";
        QTest::newRow("10:30 another trainer") << "HR0002" << at(10, 30) << at(11, 30) << "";
    }
    void overlap() {
        QFETCH(QString, pnl);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        // With now at 09:00, the 10:00 booking lies in the future and passes the arrival check.
        FixedClock clock(at(9, 0));
        test::seedTrainers();
        const frontdesk::DeskOutcome first =
            BookTrainers(test::trainerBooking({"HR0001"}, at(10, 0), at(11, 0)));
        QVERIFY2(first.ok(), qPrintable(first.message()));
        QVERIFY(first.vouCode.startsWith("SD"));
        const frontdesk::DeskOutcome out = BookTrainers(test::trainerBooking({pnl}, begin, end));
        QCOMPARE(out.refusalText(), refusal);
        QVERIFY(out.error.isEmpty());
        // An accepted booking adds a second row. A refusal leaves only the first row and reports
        // no error.
        QCOMPARE(test::trainerBookingRows(), refusal.isEmpty() ? 2 : 1);
    }

    // Bookings that block (active '0' and '3') and those that do not (cancelled '2', and the
    // venue-only '1').
    void blockingStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("booked") << "0" << true;
        QTest::newRow("3") << "3" << true;
        QTest::newRow("cancelled") << "2" << false;
        QTest::newRow("1") << "1" << false;
    }
    void blockingStatus() {
        QFETCH(QString, status);
        QFETCH(bool, blocks);
        test::TestDatabase fixture;
        FixedClock clock(at(9, 0));
        test::seedTrainers();
        // The row is written directly with each status, and the new booking overlaps it from 10:00
        // to 10:30.
        test::addTrainerBooking("SD0", "HR0001", at(10, 0), at(11, 0), status);
        const auto out = BookTrainers(test::trainerBooking({"HR0001"}, at(10, 0), at(10, 30)));
        QCOMPARE(out.ok(), !blocks);
    }

    // Two trainers in one confirmation share the number; a collision of the second writes
    // nothing and names it.
    void severalTrainers() {
        test::TestDatabase fixture;
        FixedClock clock(at(9, 0));
        test::seedTrainers();
        auto out = BookTrainers(test::trainerBooking({"HR0001", "HR0002"}, at(10, 0), at(11, 0)));
        QVERIFY(out.ok());
        QCOMPARE(test::trainerBookingRows(), 2);
        // Both rows of one confirmation carry one number, the one returned in the outcome.
        QCOMPARE(db::scalar("SELECT COUNT(DISTINCT vouCode) FROM SY_PrivateTeachOrder").toInt(), 1);
        const auto row = db::firstRow("SELECT * FROM SY_PrivateTeachOrder WHERE pnl = 'HR0002'");
        QCOMPARE(row->value("vouCode").toString(), out.vouCode);
        QCOMPARE(row->value("Status").toString(), QString("0"));
        QCOMPARE(row->value("OrderClient").toString(), QString("客人"));
        QCOMPARE(row->value("CreateUser").toString(), QString("admin"));
        // The workstation name from the input lands in MC_NM, and the cancelling user starts
        // empty.
        QCOMPARE(row->value("MC_NM").toString(), QString("PC1"));
        QCOMPARE(row->value("QxUser").toString(), QString());
        QCOMPARE(db::readDateTime(row->value("BegDateTime")), at(10, 0));

        // With HR0001's row cancelled, only HR0002 still collides. The refusal names that trainer
        // and its span. The row count stays 2, so the free HR0001 got no row either.
        db::execute("UPDATE SY_PrivateTeachOrder SET Status = '2' WHERE pnl = 'HR0001'");
        out = BookTrainers(test::trainerBooking({"HR0001", "HR0002"}, at(10, 30), at(12, 0)));
        QCOMPARE(
            out.refusalText(),
            QString("私教[李教练]在时段[2026-12-12 10:00]->[2026-12-12 11:00]内已被预订,请查证!"));
        QCOMPARE(test::trainerBookingRows(), 2);
    }

    // Staff who are no trainers, unknown numbers and bad spans are refused; nothing written.
    void refusals_data() {
        QTest::addColumn<QStringList>("trainers");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("none") << QStringList{} << at(10, 0) << at(11, 0) << "请先增加私教!";
        QTest::newRow("not a trainer") << QStringList{"HR0001", "HR0009"} << at(10, 0) << at(11, 0) << "私教工号[HR0009]不存在,请查证!";
        QTest::newRow("unknown") << QStringList{"HR7777"} << at(10, 0) << at(11, 0) << "私教工号[HR7777]不存在,请查证!";
        QTest::newRow("arrival past") << QStringList{"HR0001"} << at(8, 59) << at(10, 0) << "预抵时间不能小于当前时间!";
        QTest::newRow("departure not after arrival") << QStringList{"HR0001"} << at(10, 0) << at(10, 0) << "预离时间必须大于预抵时间!";
        QTest::newRow("no departure") << QStringList{"HR0001"} << at(10, 0) << QDateTime() << "预离时间格式有误!";
        // clang-format on
    }
    void refusals() {
        QFETCH(QStringList, trainers);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        // Now is 09:00:30, so an arrival at 08:59 is in the past and 10:00 is not. An end equal to
        // the begin and a null end each get their own message.
        FixedClock clock(at(9, 0, 0).addSecs(30));
        test::seedTrainers();
        QCOMPARE(BookTrainers(test::trainerBooking(trainers, begin, end)).refusalText(), refusal);
        QCOMPARE(test::trainerBookingRows(), 0);
    }

    void typedCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("trainer") << " HR0001 " << "" << "王教练";
        QTest::newRow("empty") << "  " << "请输入私教工号!" << "";
        QTest::newRow("not a trainer") << "HR0009" << "私教工号[HR0009]不存在,请查证!" << "";
        QTest::newRow("quote") << "HR'1" << "私教工号[HR'1]不存在,请查证!" << "";
        // clang-format on
    }
    void typedCodes() {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        QFETCH(QString, name);
        test::TestDatabase fixture;
        test::seedTrainers();
        QString found;
        QCOMPARE(bookableTrainerRefusal(code, &found), refusal);
        QCOMPARE(found, name);
    }

    void cancelling() {
        test::TestDatabase fixture;
        FixedClock clock(at(9, 0));
        test::seedTrainers();
        const auto out =
            BookTrainers(test::trainerBooking({"HR0001", "HR0002"}, at(10, 0), at(11, 0)));
        QVERIFY(out.ok());
        // Cancelling one trainer's row of a two-trainer booking marks only that row: Status '2',
        // the cancelling user, and the clock's time as QxDate. A second cancel of that row is
        // refused.
        QVERIFY(CancelTrainerBooking(out.vouCode, "HR0001", "u1").ok());
        const auto row = db::firstRow("SELECT * FROM SY_PrivateTeachOrder WHERE pnl = 'HR0001'");
        QCOMPARE(row->value("Status").toString(), QString("2"));
        QCOMPARE(row->value("QxUser").toString(), QString("u1"));
        QCOMPARE(db::readDateTime(row->value("QxDate")), at(9, 0));
        QCOMPARE(CancelTrainerBooking(out.vouCode, "HR0001", "u2").refusalText(),
                 QString("预订单号[%1]已取消!").arg(out.vouCode));
        QCOMPARE(test::trainerBookingRows("Status = '0' AND pnl = 'HR0002'"), 1);
        // The span is free again for HR0001 only.
        QVERIFY(BookTrainers(test::trainerBooking({"HR0001"}, at(10, 0), at(11, 0))).ok());
        QVERIFY(!BookTrainers(test::trainerBooking({"HR0002"}, at(10, 0), at(11, 0))).ok());
    }

    // The information panel: the first uncancelled booking covering today.
    void coveringToday() {
        test::TestDatabase fixture;
        test::seedTrainers();
        // SD2 runs from the evening before to 10:00 and begins before SD1, and it is the one
        // returned. HR0002 has only a cancelled booking and one on the next day, so nothing covers
        // the day for it.
        test::addTrainerBooking("SD1", "HR0001", at(15, 0), at(16, 0), "0", "晚客");
        test::addTrainerBooking("SD2", "HR0001", at(20, 0, -1), at(10, 0), "0", "隔夜");
        test::addTrainerBooking("SD3", "HR0002", at(10, 0), at(11, 0), "2", "取消的");
        test::addTrainerBooking("SD4", "HR0002", at(10, 0, 1), at(11, 0, 1), "0", "明天");
        const auto info = trainerBookingCoveringDay("HR0001", kDay);
        QVERIFY(info);
        QCOMPARE(info->OrderClient, QString("隔夜"));
        // ChangDiName carries the trainer's name.
        QCOMPARE(info->ChangDiName, QString("王教练"));
        QVERIFY(!trainerBookingCoveringDay("HR0002", kDay));
    }

    // The board's reads: trainers only, bookings overlapping the day (the night one too).
    void boardLoad() {
        test::TestDatabase fixture;
        test::seedTrainers();
        test::addTrainerBooking("SD1", "HR0001", at(9, 0), at(10, 0));
        test::addTrainerBooking("SD2", "HR0001", at(22, 0), at(1, 0, 1), "3");
        test::addTrainerBooking("SD3", "HR0009", at(9, 0), at(10, 0));
        test::addTrainerBooking("SD4", "HR0002", at(9, 0), at(10, 0), "2");
        test::addTrainerBooking("SD5", "HR0002", at(9, 0, 1), at(10, 0, 1));
        // LoadBookings returns only staff who are trainers, but bookings of any staff number,
        // including HR0009's SD3. The cancelled SD4 and the next-day SD5 are left out, and status
        // '3' is kept. Here the order follows begin time: both 09:00 bookings come before the
        // 22:00 one.
        const TrainerBoardData data = LoadBookings(kDay);
        QCOMPARE(int(data.trainers.size()), 2);
        QCOMPARE(data.trainers[0].pnl, QString("HR0001"));
        QCOMPARE(data.trainers[1].pname, QString("李教练"));
        QStringList numbers;
        for (const auto& b : data.bookings)
            numbers << b.vouCode;
        QCOMPARE(numbers, (QStringList{"SD1", "SD3", "SD2"}));
        GridSettings s;
        s.cellsStart = "08:00";
        s.cellsEnd = "24:00";
        const BookingBoard board = BuildBookingBoard(s, data, QTime(9, 0));
        // Two header rows plus two trainers. SD3 is dropped when the board is built.
        QCOMPARE(board.rowCount, 4); // HR0009 has no row
        QCOMPARE(board.at(2, 8).label, QString("张三"));
        // 22:00 to 01:00 next day: from 22:00 to the board's end.
        const int c22 = 2 + 14 * 6;
        QCOMPARE(board.at(2, c22).code, QString("SD2,RE"));
        QCOMPARE(board.at(2, board.columnCount - 1).code, QString("SD2,RE"));
    }

    // The list's filters, each alone, over a small set of bookings.
    void listFilters_data() {
        QTest::addColumn<TrainerBookingFilter>("filter");
        QTest::addColumn<QStringList>("numbers");
        // An empty filter lists every booking. In every case here the list runs from the highest
        // number down.
        TrainerBookingFilter f;
        // clang-format off
        QTest::newRow("all") << f << QStringList{"SD5/HR0002", "SD4/HR0001", "SD3/HR0002", "SD2/HR0001", "SD1/HR0001"};
        // clang-format on
        f = {};
        // Covering the day takes any booking overlapping it, including the cancelled SD3 and the
        // overnight SD4.
        f.coveringDay = kDay;
        // clang-format off
        QTest::newRow("covering the day") << f << QStringList{"SD4/HR0001", "SD3/HR0002", "SD2/HR0001"};
        // clang-format on
        f = {};
        // SD4's booking date is the day before, so only SD2 and SD3 were booked on the day.
        f.vouFrom = kDay;
        f.vouTo = kDay;
        QTest::newRow("booked on the day") << f << QStringList{"SD3/HR0002", "SD2/HR0001"};
        f = {};
        f.cancelFrom = kDay;
        QTest::newRow("cancelled from the day") << f << QStringList{"SD3/HR0002"};
        f = {};
        // Member type 1 is set on rows written with a card. SD5 is changed to 2, so only SD2
        // remains.
        f.memberType = 1;
        QTest::newRow("stored-value cards") << f << QStringList{"SD2/HR0001"};
        f = {};
        // The card code is trimmed before matching.
        f.cardCode = " M1 ";
        QTest::newRow("card") << f << QStringList{"SD2/HR0001"};
        f = {};
        // Member names match as a prefix with '%' taken literally. "会员M" finds both card holders,
        // "会员M%" only the M%2 one, and a bare "M" finds none.
        f.memberName = "会员M";
        QTest::newRow("member name prefix") << f << QStringList{"SD5/HR0002", "SD2/HR0001"};
        f = {};
        f.memberName = "会员M%";
        QTest::newRow("percent is a character") << f << QStringList{"SD5/HR0002"};
        f = {};
        f.memberName = "M";
        QTest::newRow("prefix only") << f << QStringList{};
        f = {};
        // The department is matched through the trainer's staff record, so HR0002's bookings
        // match.
        f.secCode = "02";
        QTest::newRow("department") << f << QStringList{"SD5/HR0002", "SD3/HR0002"};
        f = {};
        f.pnl = "HR0001";
        QTest::newRow("trainer") << f << QStringList{"SD4/HR0001", "SD2/HR0001", "SD1/HR0001"};
        f = {};
        f.createUser = "u2";
        QTest::newRow("registering user") << f << QStringList{"SD4/HR0001"};
        f = {};
        // Card type '01' is written with every card, so both card bookings match.
        f.cardTypeCode = "01";
        QTest::newRow("card type") << f << QStringList{"SD5/HR0002", "SD2/HR0001"};
    }
    void listFilters() {
        QFETCH(TrainerBookingFilter, filter);
        QFETCH(QStringList, numbers);
        test::TestDatabase fixture;
        test::seedTrainers();
        // HR0002 moves to department 02, and both department rows are replaced so the joins have
        // known names.
        db::execute("UPDATE HR_Personnel SET secCode = '02' WHERE pnl = 'HR0002'");
        db::execute("DELETE FROM HR_sec WHERE secCode IN ('01', '02')");
        db::execute(
            "INSERT INTO HR_sec (secCode, secName) VALUES ('01', '前台'), ('02', '教练部')");
        test::addCard({"M1", 100});
        test::addCard({"M%2", 100, "2"});
        // The set spans several days. SD1 is two days before. SD2 is on the day with card M1. SD3
        // is on the day and cancelled by u1 at 08:00. SD4 runs from the evening before into the
        // next day and is registered by u2. SD5 is three days on, with card M%2 and member type
        // '2'.
        test::addTrainerBooking("SD1", "HR0001", at(9, 0, -2), at(10, 0, -2));
        test::addTrainerBooking("SD2", "HR0001", at(9, 0), at(10, 0), "0", "张三", "M1");
        test::addTrainerBooking("SD3", "HR0002", at(9, 0), at(10, 0), "2");
        db::execute("UPDATE SY_PrivateTeachOrder SET QxUser = 'u1', QxDate = :d WHERE vouCode = "
                    "'SD3'",
                    {{"d", db::toDbDateTime(at(8, 0))}});
        test::addTrainerBooking("SD4", "HR0001", at(20, 0, -1), at(1, 0, 1));
        db::execute("UPDATE SY_PrivateTeachOrder SET CreateUser = 'u2' WHERE vouCode = 'SD4'");
        test::addTrainerBooking("SD5", "HR0002", at(9, 0, 3), at(10, 0, 3), "0", "李四", "M%2");
        db::execute("UPDATE SY_PrivateTeachOrder SET MemberType = '2' WHERE vouCode = 'SD5'");
        QCOMPARE(listedBookings(filter), numbers);
    }

    // The list's joined names.
    void listColumns() {
        test::TestDatabase fixture;
        test::seedTrainers();
        db::execute("DELETE FROM HR_sec WHERE secCode = '01'");
        db::execute("INSERT INTO HR_sec (secCode, secName) VALUES ('01', '教练部')");
        test::addCard({"M1", 100});
        test::addTrainerBooking("SD1", "HR0001", at(9, 0), at(10, 0), "0", "张三", "M1");
        QVariantMap binds;
        // An empty filter adds no binds, so the SQL runs as built, and its first row is SD1, the
        // only booking.
        const auto row = db::firstRow(trainerBookingListSql({}, binds));
        // Member type 1 reads as 储值卡. The member name, card type name, trainer name and department
        // name come through joins.
        QCOMPARE(row->value("MemberTypeName").toString(), QString("储值卡"));
        QCOMPARE(row->value("MemberName").toString(), QString("会员M1"));
        QCOMPARE(row->value("CardTypeName").toString(), QString("金卡"));
        QCOMPARE(row->value("Pname").toString(), QString("王教练"));
        QCOMPARE(row->value("secName").toString(), QString("教练部"));
        // The shift name is read from Sys_BanCi, not written as a literal, and must be non-empty
        // for the join check to mean anything.
        const QString shift =
            db::scalar("SELECT BanCiName FROM Sys_BanCi WHERE BanCiCode = '01'").toString();
        QVERIFY(!shift.isEmpty());
        QCOMPARE(row->value("BanCiName").toString(), shift);
    }
};

// Unlike the board test, this creates an application object before running the cases.
QTEST_MAIN(TstTrainerBookOperations)
#include "tst_trainerbook_operations.moc"
