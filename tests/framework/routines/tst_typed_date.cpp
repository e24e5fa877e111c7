/*
 * Table tests fix how typed dates, partial dates and date-times are read and how refusals are
 * worded. Each reader returns a std::optional, and a row expecting an invalid QDate or QDateTime
 * stands for a refusal: the slot compares has_value with isValid and then compares the value
 * itself. QTEST_MAIN gives the tests a full application.
 */
#include "framework/routines/TypedDate.h"

#include <QtTest>

using namespace vadu::framework;

// The one reading of typed dates and date-times, as a table of texts: the forms taken and
// what each other text is refused as.
class TstTypedDate : public QObject {
    Q_OBJECT

private slots:
    // Accepted: year-month-day with dashes, where month and day may have one or two digits, or
    // exactly eight digits. Blanks around the text are trimmed. Everything else is refused,
    // including six, seven or nine digits, impossible days, year 0, a three-digit day, a two-digit
    // year, slashes or dots, trailing text, an inner blank, full-width digits and an appended
    // time.
    void dates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("read"); // invalid: refused
        // clang-format off
        QTest::newRow("dashes") << "2023-02-08" << QDate(2023, 2, 8);
        QTest::newRow("one-digit month and day") << "2023-2-8" << QDate(2023, 2, 8);
        QTest::newRow("one-digit day only") << "2023-02-8" << QDate(2023, 2, 8);
        QTest::newRow("eight digits") << "20230208" << QDate(2023, 2, 8);
        QTest::newRow("eight digits, last of February") << "20260228" << QDate(2026, 2, 28);
        QTest::newRow("29 February of a leap year") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("blanks around") << " 2023-02-08 " << QDate(2023, 2, 8);
        QTest::newRow("no day") << "2023-02" << QDate();
        QTest::newRow("no day, dash typed") << "2023-02-" << QDate();
        QTest::newRow("year only") << "2023" << QDate();
        QTest::newRow("year and dash") << "2023-" << QDate();
        QTest::newRow("six digits") << "202302" << QDate();
        QTest::newRow("seven digits") << "2023028" << QDate();
        QTest::newRow("nine digits") << "202302081" << QDate();
        QTest::newRow("29 February of a common year") << "2023-02-29" << QDate();
        QTest::newRow("30 February, eight digits") << "20260230" << QDate();
        QTest::newRow("30 February, short parts") << "2026-2-30" << QDate();
        QTest::newRow("month 13") << "2026-13-01" << QDate();
        QTest::newRow("month 0") << "2026-00-10" << QDate();
        QTest::newRow("day 0") << "2026-01-00" << QDate();
        QTest::newRow("year 0") << "0000-01-01" << QDate();
        QTest::newRow("three-digit day") << "2023-02-008" << QDate();
        QTest::newRow("two-digit year") << "23-02-08" << QDate();
        QTest::newRow("slashes") << "2023/02/08" << QDate();
        QTest::newRow("dots") << "2023.02.08" << QDate();
        QTest::newRow("letter after") << "2023-02-08x" << QDate();
        QTest::newRow("letter inside") << "2o23-02-08" << QDate();
        QTest::newRow("blank inside") << "2023-02- 8" << QDate();
        QTest::newRow("full-width digits") << "２０２３-02-08" << QDate();
        QTest::newRow("a time after it") << "2023-02-08 10:00" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // clang-format on
    }
    void dates() {
        QFETCH(QString, typed);
        QFETCH(QDate, read);
        // The one-argument form reads a whole date with no format.
        const std::optional<QDate> date = readTypedDate(typed);
        QCOMPARE(date.has_value(), read.isValid());
        if (date)
            QCOMPARE(*date, read);
    }

    // A box that shows some parts of a date reads them by the same forms; a month and day
    // (a birthday bound) is read against a leap year, whatever year the box holds.
    void partialDates_data() {
        // In a "yyyy-MM" box a month reads as the first of that month, and six digits are accepted
        // here although a full date box refuses them. A whole date, or a date with a time, is
        // refused in either box.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("read"); // invalid: refused
        // clang-format off
        QTest::newRow("month") << "yyyy-MM" << "2023-02" << QDate(2023, 2, 1);
        QTest::newRow("month, one digit") << "yyyy-MM" << "2023-2" << QDate(2023, 2, 1);
        QTest::newRow("month, six digits") << "yyyy-MM" << "202302" << QDate(2023, 2, 1);
        QTest::newRow("month 13") << "yyyy-MM" << "2023-13" << QDate();
        QTest::newRow("a whole date in a month box") << "yyyy-MM" << "2023-02-28" << QDate();
        QTest::newRow("a date and time in a month box") << "yyyy-MM" << "2023-02-28 25:00" << QDate();
        QTest::newRow("birthday") << "MM-dd" << "03-09" << QDate(2024, 3, 9);
        QTest::newRow("birthday, 29 February") << "MM-dd" << "02-29" << QDate(2024, 2, 29);
        QTest::newRow("birthday, 29 February, four digits") << "MM-dd" << "0229" << QDate(2024, 2, 29);
        QTest::newRow("birthday, 29 February, short parts") << "MM-dd" << "2-29" << QDate(2024, 2, 29);
        QTest::newRow("birthday, 30 February") << "MM-dd" << "02-30" << QDate();
        QTest::newRow("birthday, a whole date") << "MM-dd" << "2023-02-28 25:00" << QDate();
        // clang-format on
    }
    void partialDates() {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QDate, read);
        // The 2026 passed here is the year the box holds. The month rows keep the typed year, and
        // the "MM-dd" rows expect 2024 whatever this value is.
        const std::optional<QDate> date = readTypedDate(typed, format, 2026);
        QCOMPARE(date.has_value(), read.isValid());
        if (date)
            QCOMPARE(*date, read);
    }

    // The date part takes any accepted date form, followed by exactly one blank and a two-digit
    // hour with minutes and optional seconds. A 'T', two blanks, a one-digit hour, hours alone, or
    // twelve bare digits are refused.
    void dateTimes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("read"); // invalid: refused
        // The base moment; the seconds row is the same moment plus 30 seconds.
        const QDateTime at(QDate(2023, 2, 8), QTime(9, 5));
        // clang-format off
        QTest::newRow("dashes, minutes") << "2023-02-08 09:05" << at;
        QTest::newRow("dashes, seconds") << "2023-02-08 09:05:30" << at.addSecs(30);
        QTest::newRow("short parts") << "2023-2-8 09:05" << at;
        QTest::newRow("eight digits") << "20230208 09:05" << at;
        QTest::newRow("last minute of the day") << "2023-02-08 23:59:59" << QDateTime(QDate(2023, 2, 8), QTime(23, 59, 59));
        QTest::newRow("no time") << "2023-02-08" << QDateTime();
        QTest::newRow("no day") << "2023-02 09:05" << QDateTime();
        QTest::newRow("impossible day") << "2023-02-29 09:05" << QDateTime();
        QTest::newRow("hour 24") << "2023-02-08 24:00" << QDateTime();
        QTest::newRow("minute 60") << "2023-02-08 10:60" << QDateTime();
        QTest::newRow("one-digit hour") << "2023-02-08 9:05" << QDateTime();
        QTest::newRow("hours only") << "2023-02-08 09" << QDateTime();
        QTest::newRow("T between") << "2023-02-08T09:05" << QDateTime();
        QTest::newRow("two blanks between") << "2023-02-08  09:05" << QDateTime();
        QTest::newRow("twelve digits") << "202302080905" << QDateTime();
        QTest::newRow("letter after") << "2023-02-08 09:05x" << QDateTime();
        // clang-format on
    }
    void dateTimes() {
        QFETCH(QString, typed);
        QFETCH(QDateTime, read);
        const std::optional<QDateTime> moment = readTypedDateTime(typed);
        QCOMPARE(moment.has_value(), read.isValid());
        if (moment)
            QCOMPARE(*moment, read);
    }

    // Each refusal puts the typed text in brackets before a fixed message; the date and date-time
    // messages differ only in the noun. A text of blanks counts as empty, and a single digit after
    // a blank does not.
    void refusalsNameTheText() {
        QCOMPARE(refusedDateText(QStringLiteral("20260230")),
                 QStringLiteral("[20260230]不是有效的日期,请重新输入!"));
        QCOMPARE(refusedMomentText(QStringLiteral("2024-13-01 10:00")),
                 QStringLiteral("[2024-13-01 10:00]不是有效的时间,请重新输入!"));
        QVERIFY(typedDateIsEmpty(QStringLiteral("  ")));
        QVERIFY(!typedDateIsEmpty(QStringLiteral(" 2")));
    }
};

QTEST_MAIN(TstTypedDate)
#include "tst_typed_date.moc"
