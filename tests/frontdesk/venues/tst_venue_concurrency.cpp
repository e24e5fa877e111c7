/*
 * Runs the test binary three ways: with no mode it executes the Qt test class, and with --open or
 * --book it acts as one child workstation that opens a venue bill or books venues against the
 * shared test database, prints its outcome and exits. Each test seeds the database, starts two
 * children at once through answers(), and compares the sorted pair of printed outcomes with the
 * rows left behind. Exactly one of two clashing requests must win, and the loser must write
 * nothing.
 */
#include "VenueFixtures.h"
#include "db/Database.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueOpening.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// Reduces an outcome to one comparable string: "ok", the refusal text, or "error: " plus the
// error, so a parent can tell a clean refusal from a failure.
QString answerOf(const DeskOutcome& out) {
    return out.ok() ? QStringLiteral("ok")
                    : (out.refused() ? out.refusalText() : "error: " + out.error);
}

// Child: another workstation opening a venue (venue, wristband) or booking venue V1 for a
// span starting at the given hour, 90 minutes long, on a day far ahead.
int runChild(const QString& mode, const QStringList& args) {
    // A child that cannot reach the shared database exits with 2, which answers() reports as a
    // failure together with the child's stderr.
    if (!test::openChildDatabase(args))
        return 2;
    QString answer;
    if (mode == "--open") {
        VenueOpeningInput in;
        // args is the command line after the program name and mode; positions 4 and 5 hold the
        // venue and wristband here, and the venue list and start hour for --book.
        in.ChangDiCode = args.value(4);
        in.wristband = args.value(5);
        in.begin = QDateTime(QDate(2030, 1, 1), QTime(10, 0));
        in.end = in.begin.addSecs(3600);
        answer = answerOf(openVenueBill(in));
    } else if (mode == "--book") {
        BookingInput in;
        in.venues = args.value(4).split(',');
        in.OrderClient = "客人";
        // The hour comes from the argument, so "10" books 10:00-11:30 and "11" books 11:00-12:30,
        // which overlap for half an hour.
        in.begin = QDateTime(QDate(2030, 1, 1), QTime(args.value(5).toInt(), 0));
        in.end = in.begin.addSecs(5400);
        answer = answerOf(bookVenues(in));
    }
    // Printed without a newline; the parent reads all of stdout and compares it exactly.
    std::printf("%s", answer.toUtf8().constData());
    db::Database::close();
    return 0;
}

QStringList answers(const test::TestDatabase& fixture, const QString& mode,
                    const QStringList& first, const QStringList& second) {
    // Both children are started before either is waited on, so their requests race each other
    // against the database.
    auto a = test::startChild(test::childArguments(mode, fixture, first));
    auto b = test::startChild(test::childArguments(mode, fixture, second));
    QStringList out;
    for (QProcess* p : {a.get(), b.get()}) {
        // Waits up to 120 seconds per child; a timeout or a nonzero exit becomes "failed: " plus
        // stderr.
        const bool finished = p->waitForFinished(120000);
        out << (finished && p->exitCode() == 0
                    ? QString::fromUtf8(p->readAllStandardOutput())
                    : "failed: " + QString::fromUtf8(p->readAllStandardError()));
    }
    // Sorting removes the dependence on which child won; "ok" sorts before the Chinese refusal
    // texts, whose code units are larger.
    out.sort();
    return out;
}

} // namespace

class TstVenueConcurrency : public QObject {
    Q_OBJECT

private slots:
    // One venue opened by two workstations at once: one bill; the other leaves nothing.
    void oneVenueOpenedTwice() {
        test::TestDatabase fixture;
        test::seedVenues();
        // Both children open V1 with different wristbands, so only the venue clashes.
        const QStringList got = answers(fixture, "--open", {"V1", "S001"}, {"V1", "S002"});
        QCOMPARE(got,
                 (QStringList{QStringLiteral("ok"), QStringLiteral("场地号[V1]已在使用,请查证!")}));
        QCOMPARE(test::rowCount("SY_OpenOrder"), 1);
        QCOMPARE(test::rowCount("SY_OrderDetail"), 1);
        // Only one wristband may stay taken: the losing child's wristband must not remain 'ZY'.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Bas_ShouPai WHERE Status = 'ZY'").toInt(), 1);
        QCOMPARE(test::venueField("V1", "vouCode"),
                 db::scalar("SELECT vouCode FROM SY_OpenOrder").toString());
    }

    // One wristband given to two openings of different venues: one takes it.
    void oneWristbandTwice() {
        test::TestDatabase fixture;
        test::seedVenues();
        // The same wristband S001 goes to V1 and V2, so only the wristband clashes.
        const QStringList got = answers(fixture, "--open", {"V1", "S001"}, {"V2", "S001"});
        QCOMPARE(got, (QStringList{QStringLiteral("ok"),
                                   QStringLiteral("手牌号[S001]已在使用,请查证!")}));
        QCOMPARE(test::rowCount("SY_OpenOrder"), 1);
        QCOMPARE(test::rowCount("SY_OrderDetail"), 1);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Bas_ChangDi WHERE Status = 'ZY'").toInt(), 1);
    }

    // Overlapping spans of one venue booked at once (the second also books V2): one booking.
    void overlappingBookings() {
        test::TestDatabase fixture;
        test::seedVenues();
        // Whichever child wins, V1 ends with exactly one booking row. If the V1-only child wins,
        // the other is refused whole and its V2 row is never written (1 row); if the V2,V1 child
        // wins, both its rows stay (2 rows).
        const QStringList got = answers(fixture, "--book", {"V1", "10"}, {"V2,V1", "11"});
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.count(QStringLiteral("ok")), 1);
        QVERIFY2(got.join('|').contains("内已被预订,请查证!"), qPrintable(got.join('|')));
        QCOMPARE(
            db::scalar("SELECT COUNT(*) FROM SY_ChangDiOrder WHERE ChangDiCode = 'V1'").toInt(), 1);
        const int rows = test::rowCount("SY_ChangDiOrder");
        QVERIFY(rows == 1 || rows == 2);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    // A mode argument turns this process into a child; args.mid(2) drops the program name and the
    // mode.
    if (mode == "--open" || mode == "--book")
        return runChild(mode, args.mid(2));
    TstVenueConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_venue_concurrency.moc"
