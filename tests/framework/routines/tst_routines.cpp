/*
 * Table-driven Qt tests fix the behaviour of shared helper routines: reading and writing "HH:mm"
 * times as minutes, the HH:mm validity check, calendar names for a date, decoding resident
 * identity-card numbers, position codes, rights strings and the business date. Each `_data` slot
 * declares named columns and adds rows, and the slot of the same name fetches one row at a time
 * with QFETCH and compares the routine's result. The slots share no state. QTEST_APPLESS_MAIN runs
 * them without creating an application object, so these routines must work without one.
 */
#include "framework/routines/CalendarNames.h"
#include "framework/routines/ResidentId.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/routines/TimeText.h"
#include "framework/services/BusinessDate.h"

#include <QtTest>
#include <stdexcept>

using namespace vadu;

class TstRoutines : public QObject {
    Q_OBJECT

private slots:
    // The rows show that the characters are read at fixed places and not checked as a whole.
    // "07x05" gives 7 × 60 + 5 = 425 although its middle is not a colon. A four-character text
    // gives 0 and still counts as converted, and so does an empty one.
    void timeStrToMinutes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("08:30") << "08:30" << 510 << true;
        QTest::newRow("23:59") << "23:59" << 1439 << true;
        QTest::newRow("four characters") << "8:30" << 0 << true;
        QTest::newRow("empty") << "" << 0 << true;
        QTest::newRow("middle not looked at") << "07x05" << 425 << true;
        // Letters neither throw nor count: 0, and the caller learns it was no time.
        QTest::newRow("letters in the hours") << "ab:30" << 0 << false;
        QTest::newRow("letters in the minutes") << "08:cd" << 0 << false;
    }
    void timeStrToMinutes() {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QFETCH(bool, ok);
        // The flag starts opposite to the expected value, so the next comparison proves the
        // routine writes it and does not just leave it unchanged.
        bool converted = !ok;
        QCOMPARE(TimeStrToMinutes(text, &converted), minutes);
        QCOMPARE(converted, ok);
        // The call without a flag must give the same minutes as the call with one.
        QCOMPARE(TimeStrToMinutes(text), minutes);
    }

    // Hours are not wrapped at a day: 1440 gives "24:00", and 6005 = 100 × 60 + 5 gives "100:05".
    // Minutes are always two digits, and hours take at least two.
    void minutesToTimeStr_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << 0 << "00:00";
        QTest::newRow("545") << 545 << "09:05";
        QTest::newRow("1439") << 1439 << "23:59";
        QTest::newRow("end of day") << 1440 << "24:00";
        QTest::newRow("three-digit hours") << 6005 << "100:05";
    }
    void minutesToTimeStr() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(MinutesToTimeStr(minutes), text);
        // The round trip back through TimeStrToMinutes is required only for values inside one day,
        // below 1440.
        if (minutes < 1440)
            QCOMPARE(MinutesToTimeStr(TimeStrToMinutes(text)), text);
    }

    // A trailing blank is accepted but a leading one is not: "08:30 " passes while "08:300", also
    // six characters, fails. Only the right end is trimmed. The hour must be 00–23, the minute
    // 00–59, and the separator a single colon.
    void isBadHHmmTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bad");
        QTest::newRow("23:59") << "23:59" << false;
        QTest::newRow("00:00") << "00:00" << false;
        QTest::newRow("trailing blank") << "08:30 " << false;
        QTest::newRow("24:00") << "24:00" << true;
        QTest::newRow("12:60") << "12:60" << true;
        QTest::newRow("1230") << "1230" << true;
        QTest::newRow("12-30") << "12-30" << true;
        QTest::newRow("1::30") << "1::30" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("leading blank") << " 8:30" << true;
        QTest::newRow("six characters") << "08:300" << true;
        QTest::newRow("letters") << "ab:cd" << true;
    }
    void isBadHHmmTime() {
        QFETCH(QString, text);
        QFETCH(bool, bad);
        QCOMPARE(IsBadHHmmTime(text), bad);
    }

    // The animal follows the calendar year alone: 15 Jan 2023, before the lunar new year, already
    // gives the 2023 animal, and so does 19 Jan 2024. The sign rows sit on both sides of the
    // boundaries: 19/20 Jan, 20/21 Mar, 21/22 Jun and 21/22 Dec.
    void calendarNames_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("animal");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("weekday");
        // clang-format off
        QTest::newRow("2020-03-21") << QDate(2020, 3, 21) << "鼠" << "白羊座" << "星期六";
        QTest::newRow("before lunar new year") << QDate(2023, 1, 15) << "兔" << "摩羯座" << "星期日";
        QTest::newRow("2024-01-19") << QDate(2024, 1, 19) << "龙" << "摩羯座" << "星期五";
        QTest::newRow("2024-01-20") << QDate(2024, 1, 20) << "龙" << "水瓶座" << "星期六";
        QTest::newRow("06-21") << QDate(2026, 6, 21) << "马" << "双子座" << "星期日";
        QTest::newRow("06-22") << QDate(2026, 6, 22) << "马" << "巨蟹座" << "星期一";
        QTest::newRow("03-20") << QDate(2026, 3, 20) << "马" << "双鱼座" << "星期五";
        QTest::newRow("12-21") << QDate(2026, 12, 21) << "马" << "射手座" << "星期一";
        QTest::newRow("12-22") << QDate(2026, 12, 22) << "马" << "摩羯座" << "星期二";
        QTest::newRow("leap day") << QDate(2028, 2, 29) << "猴" << "双鱼座" << "星期二";
        // clang-format on
    }
    void calendarNames() {
        QFETCH(QDate, date);
        QFETCH(QString, animal);
        QFETCH(QString, sign);
        QFETCH(QString, weekday);
        QCOMPARE(GetShengXiao(date), animal);
        QCOMPARE(GetXingZuo(date), sign);
        QCOMPARE(GetWeekName(date), weekday);
    }

    // The one decoder of resident identity-card numbers (member and staff records). The
    // check digit is not verified: several rows below carry a wrong one on purpose.
    void residentIds_data() {
        // The rows fix what each column encodes. The sex comes from the seventeenth character: odd
        // ("…0012", "…0035") gives "1" and even ("…002X", "…0041") gives "2". The zodiac counts
        // from the rat as 1, so 1984 gives 1, 1988 and 2000 give 5, 1990 gives 7 and 1993 gives
        // 10. The star sign counts from Aries as 1, so Capricorn is 10, Aquarius 11 and Pisces 12.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("birthday"); // empty: not decoded
        QTest::addColumn<QString>("sex");
        QTest::addColumn<int>("zodiac");
        QTest::addColumn<int>("starSign");
        // 1993 is a year of the rooster (鸡 = 10); 15 Jan is Capricorn (摩羯座 = 10).
        // clang-format off
        QTest::newRow("male, rooster, Capricorn") << "110101199301150012" << "1993-01-15" << "1" << 10 << 10;
        QTest::newRow("X check digit, female, Aquarius") << "11010119900120002X" << "1990-01-20" << "2" << 7 << 11;
        QTest::newRow("lower-case x check digit") << "11010119900120002x" << "1990-01-20" << "2" << 7 << 11;
        QTest::newRow("correct check digit 8") << "110105199012250028" << "1990-12-25" << "2" << 7 << 10;
        QTest::newRow("wrong check digit still decodes") << "110105199303100035" << "1993-03-10" << "1" << 10 << 12;
        QTest::newRow("19 Jan still Capricorn") << "440301200001190031" << "2000-01-19" << "1" << 5 << 10;
        QTest::newRow("Capricorn early January") << "11010520000105002X" << "2000-01-05" << "2" << 5 << 10;
        QTest::newRow("21 Mar Aries") << "440301198403210041" << "1984-03-21" << "2" << 1 << 1;
        QTest::newRow("dragon, Aries") << "110105198804010011" << "1988-04-01" << "1" << 5 << 1;
        QTest::newRow("29 Feb of a leap year") << "110105200002290011" << "2000-02-29" << "1" << 5 << 12;
        QTest::newRow("blanks around are trimmed") << "  110105198804010011 " << "1988-04-01" << "1" << 5 << 1;
        // Every refused row below fails on one thing only: an impossible date, a non-digit where
        // digits belong (full-width digits included), a last character other than a digit or X/x,
        // a length other than 18 after trimming, or a blank inside.
        QTest::newRow("29 Feb of a common year") << "110105199902290011" << "" << "" << 0 << 0;
        QTest::newRow("30 Feb") << "110101199302300012" << "" << "" << 0 << 0;
        QTest::newRow("month 13") << "110101199313150012" << "" << "" << 0 << 0;
        QTest::newRow("day 00") << "110101199301000012" << "" << "" << 0 << 0;
        QTest::newRow("letters in the date") << "1101011993AB150012" << "" << "" << 0 << 0;
        QTest::newRow("sign in the year") << "110101+99301150012" << "" << "" << 0 << 0;
        QTest::newRow("letter in the place code") << "11A101199301150012" << "" << "" << 0 << 0;
        QTest::newRow("letter as sex digit") << "1101011993011500A2" << "" << "" << 0 << 0;
        QTest::newRow("last neither digit nor X") << "11010119930115001Y" << "" << "" << 0 << 0;
        QTest::newRow("full-width digits") << "１１０１０１１９９３０１１５００１２" << "" << "" << 0 << 0;
        QTest::newRow("15-character old form") << "110101930115001" << "" << "" << 0 << 0;
        QTest::newRow("17 characters") << "11010119930115001" << "" << "" << 0 << 0;
        QTest::newRow("19 characters") << "1101011993011500120" << "" << "" << 0 << 0;
        QTest::newRow("blank inside") << "110101 99301150012" << "" << "" << 0 << 0;
        QTest::newRow("empty") << "" << "" << "" << 0 << 0;
        QTest::newRow("only blanks") << "                  " << "" << "" << 0 << 0;
        // clang-format on
    }
    void residentIds() {
        QFETCH(QString, number);
        QFETCH(QString, birthday);
        QFETCH(QString, sex);
        QFETCH(int, zodiac);
        QFETCH(int, starSign);
        const auto id = framework::decodeResidentId(number);
        // An empty birthday column marks a refusal, so having a value must match having an
        // expected birthday. The field checks run only when decoding succeeded.
        QCOMPARE(id.has_value(), !birthday.isEmpty());
        if (!id)
            return;
        QCOMPARE(id->birthday.toString("yyyy-MM-dd"), birthday);
        QCOMPARE(id->sex, sex);
        QCOMPARE(id->zodiac, zodiac);
        QCOMPARE(id->starSign, starSign);
    }

    // The number is zero-padded to the given width, is left alone when it already fills the width
    // (12 at width 2), and 0 gives an empty string.
    void positionCodes() {
        QCOMPARE(framework::positionCode(3, 1), QStringLiteral("3"));
        QCOMPARE(framework::positionCode(3, 2), QStringLiteral("03"));
        QCOMPARE(framework::positionCode(12, 2), QStringLiteral("12"));
        QCOMPARE(framework::positionCode(0, 2), QString());
    }

    // Positions count from 1 into the string: in ten '1's, positions 1 and 10 are granted.
    // Position 11 is past the end and refuses, the 'x' at position 2 refuses, and an empty string
    // refuses.
    void rightsPositions() {
        const QString noRow = QStringLiteral("1111111111");
        QVERIFY(RightGranted(noRow, 1));
        QVERIFY(RightGranted(noRow, 10));
        QVERIFY(!RightGranted(noRow, 11)); // missing positions refuse
        QVERIFY(!RightGranted(QStringLiteral("1x"), 2));
        QVERIFY(!RightGranted(QString(), 1));
    }

    // A moment before the start time belongs to the previous day: 05:59:59 on 2 May with a 06:00
    // start gives 1 May, and 06:00:00 exactly gives 2 May. A 00:00 start never moves the date
    // back. A start with blanks around is trimmed; any other start that is not a valid
    // five-character HH:mm clears the flag and leaves the calendar date unchanged.
    void businessDate_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDate>("date");
        const QDate may2(2026, 5, 2);
        // clang-format off
        QTest::newRow("05:59:59 before 06:00") << "06:00" << QTime(5, 59, 59) << true << QDate(2026, 5, 1);
        QTest::newRow("06:00:00") << "06:00" << QTime(6, 0) << true << may2;
        QTest::newRow("00:00 is always the day") << "00:00" << QTime(0, 0) << true << may2;
        QTest::newRow("blanks around") << " 06:00 " << QTime(5, 0) << true << QDate(2026, 5, 1);
        QTest::newRow("four characters") << "6:00" << QTime(5, 0) << false << may2;
        QTest::newRow("five letters") << "abcde" << QTime(5, 0) << false << may2;
        QTest::newRow("24:00") << "24:00" << QTime(5, 0) << false << may2;
        QTest::newRow("empty") << "" << QTime(5, 0) << false << may2;
        // clang-format on
    }
    void businessDate() {
        QFETCH(QString, start);
        QFETCH(QTime, time);
        QFETCH(bool, ok);
        QFETCH(QDate, date);
        // The flag starts opposite to the expected one, so the comparison shows the routine sets
        // it either way.
        bool startOk = !ok;
        QCOMPARE(businessDateAt(QDateTime(QDate(2026, 5, 2), time), start, &startOk), date);
        QCOMPARE(startOk, ok);
    }
};

QTEST_APPLESS_MAIN(TstRoutines)
#include "tst_routines.moc"
