/*
 * Tests openVenueBooking, which for one venue and a given moment picks the booking whose guest has
 * come, sets its status to 1 and returns its voucher code, or returns an empty string when no
 * booking qualifies. Bookings are inserted through the booking helper from compact space-separated
 * rows. Statuses are read straight from SY_ChangDiOrder to prove that only the chosen row changed.
 * A fixed clock keeps the time-window cases stable.
 */
#include "PickerFixture.h"

#include "db/Sql.h"
#include "framework/pickers/VenueChoiceQuery.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::framework;
using namespace pickers_fixture;

namespace {

// The clock reads 10:30:20, so a booking ending at 10:30 has already ended and one starting at
// 11:00 is still ahead.
const QDateTime kNow(QDate(2026, 5, 2), QTime(10, 30, 20));

QDateTime at(const QString& text) {
    // Parses to whole minutes, so kNow's 20 seconds fall after any booking that ends at 10:30.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// "vouCode venue status yyyy-MM-dd HH:mm yyyy-MM-dd HH:mm" per booking.
void addBookings(const QStringList& rows) {
    for (const QString& row : rows) {
        const QStringList p = row.split(QLatin1Char(' '));
        // Fields 3 and 4, then 5 and 6, are a date and a time each, joined again with a space for
        // at.
        booking(p[0], p[1], p[2], at(p[3] + ' ' + p[4]), at(p[5] + ' ' + p[6]));
    }
}

QString statusOf(const QString& vouCode) {
    // Reads by voucher alone, so it suits the rows where each voucher names one venue.
    return db::scalar(QStringLiteral("select Status from SY_ChangDiOrder where vouCode=:v"),
                      {{"v", vouCode}})
        .toString();
}

} // namespace

class TestVenueBookingOpening : public QObject {
    Q_OBJECT

private slots:
    void choosesTheBookingWhoseGuestHasCome_data() {
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QString>("opened");

        // clang-format off
        QTest::newRow("running booking") << QStringList{"CD1 B1 0 2026-05-02 10:00 2026-05-02 11:00"} << "CD1";
        // A guest who arrives before the start still opens a booking later the same day.
        QTest::newRow("guest early for a later slot today") << QStringList{"CD1 B1 0 2026-05-02 11:00 2026-05-02 12:00"} << "CD1";
        // Status 0 and status 3 are both treated as booked; 1 and 2 are not, as the rows below
        // show.
        QTest::newRow("status 3 counts as booked") << QStringList{"CD1 B1 3 2026-05-02 10:00 2026-05-02 11:00"} << "CD1";
        QTest::newRow("ended booking is never opened") << QStringList{"CD1 B1 0 2026-05-02 08:00 2026-05-02 09:00"} << "";
        // It ends at 10:30 while the clock reads 10:30:20, so it counts as ended.
        QTest::newRow("booking ending this minute has ended") << QStringList{"CD1 B1 0 2026-05-02 09:30 2026-05-02 10:30"} << "";
        QTest::newRow("ended one skipped for the running one")
            << QStringList{"CD1 B1 0 2026-05-02 08:00 2026-05-02 09:00",
                           "CD2 B1 0 2026-05-02 10:00 2026-05-02 11:00"}
            << "CD2";
        // CD2 is listed first but starts at 14:00, so the 10:00 booking is the one opened.
        QTest::newRow("the earliest of today's open bookings")
            << QStringList{"CD2 B1 0 2026-05-02 14:00 2026-05-02 15:00",
                           "CD1 B1 0 2026-05-02 10:00 2026-05-02 11:00"}
            << "CD1";
        // A booking that runs across midnight still counts, since its end is after now.
        QTest::newRow("begun yesterday, still running") << QStringList{"CD1 B1 0 2026-05-01 20:00 2026-05-02 12:00"} << "CD1";
        QTest::newRow("tomorrow's booking is not today's guest") << QStringList{"CD1 B1 0 2026-05-03 10:00 2026-05-03 11:00"} << "";
        // Rows with status 2 or 1 are never chosen, even inside their time slot.
        QTest::newRow("cancelled and taken-up bookings are left alone")
            << QStringList{"CD1 B1 2 2026-05-02 10:00 2026-05-02 11:00",
                           "CD2 B1 1 2026-05-02 10:00 2026-05-02 11:00"}
            << "";
        QTest::newRow("another venue's booking is left alone") << QStringList{"CD1 B2 0 2026-05-02 10:00 2026-05-02 11:00"} << "";
        // With no bookings nothing is opened and the check loop below runs zero times.
        QTest::newRow("no booking at all") << QStringList{} << "";
        // clang-format on
    }
    void choosesTheBookingWhoseGuestHasCome() {
        QFETCH(QStringList, bookings);
        QFETCH(QString, opened);
        test::TestDatabase db;
        addBookings(bookings);
        QStringList before;
        for (const QString& row : bookings)
            before << statusOf(row.section(' ', 0, 0));

        // Every case asks about venue B1, so the B2 row tests that the venue filter holds.
        QCOMPARE(openVenueBooking(QStringLiteral("B1"), kNow), opened);

        // Only the opened booking changed, to "1".
        for (int i = 0; i < bookings.size(); ++i) {
            const QString vou = bookings[i].section(' ', 0, 0);
            // When opened is empty no voucher matches, so every status must equal the recorded
            // one.
            QCOMPARE(statusOf(vou), vou == opened ? QStringLiteral("1") : before[i]);
        }
    }

    // A booking of several venues shares its number: only the chosen venue's row is opened.
    void opensOnlyThisVenuesRowOfAGroupBooking() {
        test::TestDatabase db;
        // Both rows share voucher CD1 but name different venues.
        addBookings({"CD1 B1 0 2026-05-02 10:00 2026-05-02 11:00",
                     "CD1 B2 0 2026-05-02 10:00 2026-05-02 11:00"});
        QCOMPARE(openVenueBooking(QStringLiteral("B2"), kNow), QStringLiteral("CD1"));
        // B1's row of the same voucher must stay 0.
        QCOMPARE(db::scalar(QStringLiteral("select Status from SY_ChangDiOrder "
                                           "where vouCode='CD1' and ChangDiCode='B1'"))
                     .toString(),
                 QStringLiteral("0"));
        // B2's row is now 1, a status that is not opened, which is why a second call returns an
        // empty string.
        QCOMPARE(db::scalar(QStringLiteral("select Status from SY_ChangDiOrder "
                                           "where vouCode='CD1' and ChangDiCode='B2'"))
                     .toString(),
                 QStringLiteral("1"));
        // Opened once: the next guest finds no booking left.
        QCOMPARE(openVenueBooking(QStringLiteral("B2"), kNow), QString());
    }

    void questionText() {
        // The question names the venue code in brackets.
        QCOMPARE(bookedVenueQuestion(QStringLiteral("B1")),
                 QStringLiteral("场地[B1]已预订,是->预订开场,否->正常开场?"));
        // YD counts as a booked venue status and KX does not.
        QVERIFY(isBookedVenueStatus(QStringLiteral("YD")));
        QVERIFY(!isBookedVenueStatus(QStringLiteral("KX")));
    }
};

QTEST_GUILESS_MAIN(TestVenueBookingOpening)
#include "tst_venue_booking_opening.moc"
