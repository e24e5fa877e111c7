/*
 * Data-driven checks of two front-desk time helpers: parseVenueTime, which accepts a date with an
 * hour-and-minute time, and leaveTimeForHours, which adds a decimal number of hours to a begin
 * time or gives no result. Each *_data slot builds a table of named rows, and its partner slot
 * fetches one row per run, so a new case is one more newRow line.
 */
#include "frontdesk/venues/VenueTimes.h"

#include <QtTest>

using namespace vadu::frontdesk;

class TstVenueTimes : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the accepted forms: blanks around the text, optional seconds, a one-digit month
    // or day, and eight digits without dashes. A missing time, a one-digit hour, a day that does
    // not exist such as 30 February, hour 24, other separators and a letter among the digits are
    // all refused.
    void parsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "2014-10-31 19:40" << true;
        QTest::newRow("blanks around") << " 2014-10-31 19:40 " << true;
        QTest::newRow("seconds") << "2014-10-31 19:40:00" << true;
        QTest::newRow("short month and day") << "2014-1-5 19:40" << true;
        QTest::newRow("eight digits") << "20141031 19:40" << true;
        QTest::newRow("slashes") << "2014/10/31 19:40" << false;
        QTest::newRow("dots") << "2014.10.31 19:40" << false;
        QTest::newRow("twelve digits") << "201410311940" << false;
        QTest::newRow("stray digit") << "12014-10-31 19:40" << false;
        QTest::newRow("no time") << "2014-10-31" << false;
        QTest::newRow("one-digit hour") << "2014-10-31 9:40" << false;
        QTest::newRow("no such day") << "2014-02-30 10:00" << false;
        QTest::newRow("hour 24") << "2014-10-31 24:00" << false;
        QTest::newRow("letters") << "2014-1O-31 10:00" << false;
        QTest::newRow("empty") << "" << false;
    }
    void parsing() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(parseVenueTime(text).isValid(), valid);
    }

    void leaveTime_data() {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("leave"); // "-" for no change
        // clang-format off
        QTest::newRow("2.5 hours") << "2014-10-31 19:40" << "2.5" << "2014-10-31 22:10";
        // Worked: 0.25 hours is 15 minutes, so 19:40 becomes 19:55; one hour from 23:30 crosses
        // into the next date.
        QTest::newRow("quarter") << "2014-10-31 19:40" << "0.25" << "2014-10-31 19:55";
        QTest::newRow("past midnight") << "2014-10-31 23:30" << "1" << "2014-11-01 00:30";
        // Zero, negative, unparsable and exponent hours give an empty optional.
        QTest::newRow("zero") << "2014-10-31 19:40" << "0" << "-";
        QTest::newRow("negative") << "2014-10-31 19:40" << "-1" << "-";
        QTest::newRow("not a number") << "2014-10-31 19:40" << "abc" << "-";
        QTest::newRow("exponent") << "2014-10-31 19:40" << "1e1" << "-";
        // A full-width digit one is read as 1, so 19:40 becomes 20:40.
        QTest::newRow("full-width") << "2014-10-31 19:40" << QStringLiteral("\uFF11") << "2014-10-31 20:40";
        // Here leave is the empty text and not "-", so the slot expects a value: value_or("?")
        // must equal "". An unparsable begin therefore yields an empty string, not an empty
        // optional.
        QTest::newRow("bad begin") << "2014-10-31" << "1" << "";
        // clang-format on
    }
    void leaveTime() {
        QFETCH(QString, begin);
        QFETCH(QString, hours);
        QFETCH(QString, leave);
        const auto got = leaveTimeForHours(begin, hours);
        if (leave == "-")
            QVERIFY(!got);
        else
            QCOMPARE(got.value_or("?"), leave);
    }
};

QTEST_APPLESS_MAIN(TstVenueTimes)
#include "tst_venue_times.moc"
