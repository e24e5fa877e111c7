/*
 * Table-driven checks of the reminder due rule and of the poller's clock spacing. Each due_data
 * row gives a start stamp, a repeat text and a polled minute. due parses both stamps with
 * parseReminderStamp and expects isReminderDue to give the row's answer. The clock test pins the
 * intervals that clockIntervalMs returns.
 */
#include "shell/reminders/ReminderPoller.h"
#include "shell/reminders/ReminderRules.h"

#include <QtTest>

using namespace vadu::shell;

class TestReminderRules : public QObject {
    Q_OBJECT
private slots:
    void due_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("due");
        // clang-format off
        QTest::newRow("once at its minute") << "2026-03-01 09:30" << "永不" << "2026-03-01 09:30" << true;
        QTest::newRow("once, a day later") << "2026-03-01 09:30" << "永不" << "2026-03-02 09:30" << false;
        QTest::newRow("unknown repeat is once") << "2026-03-01 09:30" << "每季" << "2026-03-01 09:30" << true;
        QTest::newRow("unknown repeat later") << "2026-03-01 09:30" << "" << "2026-04-01 09:30" << false;
        QTest::newRow("daily") << "2026-03-01 09:30" << "每天" << "2026-03-17 09:30" << true;
        QTest::newRow("daily, other minute") << "2026-03-01 09:30" << "每天" << "2026-03-17 09:31" << false;
        // A daily repeat is due only at the start's hour and minute, on or after the start day, so
        // 28 February is not due.
        QTest::newRow("daily, before start") << "2026-03-01 09:30" << "每天" << "2026-02-28 09:30" << false;
        QTest::newRow("weekly") << "2026-03-01 09:30" << "每周" << "2026-03-15 09:30" << true;
        // Weekly counts whole days from the start. 15 March is 14 days after 1 March and is due;
        // 16 March is 15 days after and is not.
        QTest::newRow("weekly, off day") << "2026-03-01 09:30" << "每周" << "2026-03-16 09:30" << false;
        // Fortnightly needs an even number of weeks. 29 March is 28 days (four weeks) after 1
        // March and is due; 8 March is one week after and is not.
        QTest::newRow("fortnightly") << "2026-03-01 09:30" << "每两周" << "2026-03-29 09:30" << true;
        QTest::newRow("fortnightly, odd week") << "2026-03-01 09:30" << "每两周" << "2026-03-08 09:30" << false;
        QTest::newRow("monthly") << "2026-01-15 08:00" << "每月" << "2026-04-15 08:00" << true;
        // A start on the 31st falls on the last day of a shorter month, so 31 January repeats on
        // 30 April and not a day earlier.
        QTest::newRow("monthly 31st in April") << "2026-01-31 08:00" << "每月" << "2026-04-30 08:00" << true;
        QTest::newRow("monthly 31st, not the 29th") << "2026-01-31 08:00" << "每月" << "2026-04-29 08:00" << false;
        QTest::newRow("yearly") << "2024-06-01 10:00" << "每年" << "2026-06-01 10:00" << true;
        // A 29 February start falls on 28 February in the common year 2027; in the leap year 2028
        // the 28th is not its day.
        QTest::newRow("yearly 29 Feb in 2027") << "2024-02-29 10:00" << "每年" << "2027-02-28 10:00" << true;
        QTest::newRow("yearly 29 Feb in 2028") << "2024-02-29 10:00" << "每年" << "2028-02-28 10:00" << false;
        // A start without zero padding does not parse, so nothing can be due for it.
        QTest::newRow("bad start text") << "2026-3-1 9:30" << "每天" << "2026-03-01 09:30" << false;
        // clang-format on
    }
    // Both stamps go through parseReminderStamp, so the bad-start row checks the parser's failure
    // as well as the rule.
    void due() {
        QFETCH(QString, start);
        QFETCH(QString, repeat);
        QFETCH(QString, at);
        QFETCH(bool, due);
        QCOMPARE(isReminderDue(parseReminderStamp(start), repeat, parseReminderStamp(at)), due);
    }

    void clockTicksEverySecondUntilTheMinute() {
        // Started at 10:15:42: one-second ticks until 10:16:00, then at each whole minute.
        QCOMPARE(clockIntervalMs(QTime(10, 15, 42), false), 1000);
        // With the second argument true, the wait is the time to the next whole minute plus 50 ms:
        // 60000 - 10 + 50 = 60040 here, and 60000 - 900 + 50 = 59150 for the late tick below.
        QCOMPARE(clockIntervalMs(QTime(10, 16, 0, 10), true), 60040);
        // A late tick is pulled back to the next whole minute instead of drifting.
        QCOMPARE(clockIntervalMs(QTime(10, 17, 0, 900), true), 59150);
    }
};

QTEST_MAIN(TestReminderRules)
#include "tst_reminder_rules.moc"
