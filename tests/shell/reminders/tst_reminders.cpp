/*
 * Runs reminder generation, polling and the list widget against a test database. Helper functions
 * insert items, schedules and member schedules directly into the HY_ tables and count log rows per
 * minute stamp. Pro_GetTxCount writes a minute's due reminders into HY_RemindLog. reminders::batch
 * and latestStamp read those rows back per kind, and markHandled changes their handled state.
 * ReminderPoller is driven with explicit times to show that it polls each minute once and waits
 * while a transaction is open. ReminderList is loaded with a large batch to check its row-count
 * footer and handleAll.
 */
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "shell/reminders/Pro_GetTxCount.h"
#include "shell/reminders/ReminderList.h"
#include "shell/reminders/ReminderPoller.h"
#include "shell/reminders/ReminderStore.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QtTest>

using namespace vadu;
using namespace vadu::shell;

namespace {

// The memo is the name plus a fixed suffix; generatesTheMinutesRemindersOnce reads it back from
// the generated row.
void addItem(const QString& no, const QString& name) {
    db::execute("INSERT INTO HY_RemindItem (Item_No, Item_Name, Memo, isStop) "
                "VALUES (:no, :name, :memo, 'n')",
                {{"no", no}, {"name", name}, {"memo", name + "说明"}});
}

// Schedules are active ('n' in isStop) unless 'y' is passed, which adds a stopped schedule that
// generation must skip.
void addSchedule(const QString& item, const QString& at, const QString& repeat,
                 const QString& stop = "n") {
    db::execute("INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, isStop) "
                "VALUES (:item, :at, :repeat, :stop)",
                {{"item", item}, {"at", at}, {"repeat", repeat}, {"stop", stop}});
}

void addMemberSchedule(const QString& card, const QString& item, const QString& at,
                       const QString& repeat) {
    db::execute("INSERT INTO HY_MemberRemindInfo (CardCode, Item_No, CreateDateTime, RepeatType, "
                "isStop) VALUES (:card, :item, :at, :repeat, 'n')",
                {{"card", card}, {"item", item}, {"at", at}, {"repeat", repeat}});
}

// Counts by exact stamp text, so the stamp must be in the same minute format that Pro_GetTxCount
// was called with.
int logRows(const QString& stamp) {
    return db::scalar("SELECT COUNT(*) FROM HY_RemindLog WHERE TxDateTime = :s", {{"s", stamp}})
        .toInt();
}

// Poller ticks take a full time with seconds; text in any other format gives an invalid QDateTime.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
}

} // namespace

class TestReminders : public QObject {
    Q_OBJECT
private slots:
    void generatesTheMinutesRemindersOnce() {
        test::TestDatabase db;
        addItem("1", "会员生日");
        addItem("2", "设备检修");
        // Of the four everyone schedules, only this one is due at 2026-03-03 09:30. Its stopped
        // copy is skipped, the 09:31 one belongs to another minute, and the once-only one starts
        // on 5 March.
        addSchedule("2", "2026-03-01 09:30", "每天");
        addSchedule("2", "2026-03-01 09:30", "每天", "y"); // stopped
        addSchedule("1", "2026-03-01 09:31", "每天");      // another minute
        addSchedule("1", "2026-03-05 09:30", "永不");      // not yet started
        test::seedMember({.CardCode = "C0001", .MemberName = "王会员"});
        // C0001's weekly start is 21 days before 3 March, so it is due. C0002's start is 20 days
        // before, which is an off day. Together with the everyone row this gives the count of 2.
        addMemberSchedule("C0001", "1", "2026-02-10 09:30", "每周");
        addMemberSchedule("C0002", "1", "2026-02-11 09:30", "每周"); // off day

        // Two workstations poll the same minute: the rows are written once and both are told
        // the same number.
        QCOMPARE(Pro_GetTxCount("2026-03-03 09:30"), 2);
        // The second call finds the minute already generated, and logRows shows 2 rows, not 4.
        QCOMPARE(Pro_GetTxCount("2026-03-03 09:30"), 2);
        QCOMPARE(logRows("2026-03-03 09:30"), 2);

        // The everyone kind returns only schedule rows, with the item's name and memo joined in
        // and isChuLi starting as 'n'.
        auto everyone = reminders::batch(reminders::kEveryone, "2026-03-03 09:30");
        QCOMPARE(int(everyone.size()), 1);
        QCOMPARE(everyone[0].itemName, QString("设备检修"));
        QCOMPARE(everyone[0].memo, QString("设备检修说明"));
        QCOMPARE(everyone[0].isChuLi, QString("n"));
        QCOMPARE(everyone[0].createDateTime, QString("2026-03-01 09:30"));
        QCOMPARE(everyone[0].repeatType, QString("每天"));
        // The member kind returns only member rows, carrying the card and the name seeded for
        // C0001.
        auto member = reminders::batch(reminders::kMember, "2026-03-03 09:30");
        QCOMPARE(int(member.size()), 1);
        QCOMPARE(member[0].cardCode, QString("C0001"));
        QCOMPARE(member[0].memberName, QString("王会员"));
        QCOMPARE(member[0].itemName, QString("会员生日"));

        // A minute in which nothing falls due.
        QCOMPARE(Pro_GetTxCount("2026-03-03 09:32"), 0);
        // A stamp with an unpadded hour throws DbError instead of quietly matching nothing.
        QVERIFY_THROWS_EXCEPTION(db::DbError, Pro_GetTxCount("2026-03-03 9:30"));
    }

    // Two daily schedules at 09:30 and 09:31 give one log row per minute. The two pollers stand
    // for two workstations sharing one database.
    void twoPollersGenerateOncePerMinute() {
        test::TestDatabase db;
        addSchedule("1", "2026-03-01 09:30", "每天");
        addSchedule("1", "2026-03-01 09:31", "每天");
        ReminderPoller first, second;
        // The minute of start is not polled.
        QCOMPARE(first.tick(at("2026-03-03 09:29:42")), std::nullopt);
        QCOMPARE(second.tick(at("2026-03-03 09:29:50")), std::nullopt);
        // Each polls the new minute once, whichever second its tick comes at.
        QCOMPARE(first.tick(at("2026-03-03 09:30:00")), std::optional<int>(1));
        // The same poller's second tick within 09:30 returns nullopt, because it has already
        // polled that minute.
        QCOMPARE(first.tick(at("2026-03-03 09:30:01")), std::nullopt);
        QCOMPARE(second.tick(at("2026-03-03 09:30:01")), std::optional<int>(1));
        QCOMPARE(logRows("2026-03-03 09:30"), 1);

        // While a transaction is open the poll waits for the next tick.
        {
            db::Transaction tx;
            QCOMPARE(first.tick(at("2026-03-03 09:31:00")), std::nullopt);
        }
        QCOMPARE(logRows("2026-03-03 09:31"), 0);
        // The deferred minute is not lost: a tick one second later, still in 09:31, polls it and
        // records it as lastStamp.
        QCOMPARE(first.tick(at("2026-03-03 09:31:01")), std::optional<int>(1));
        QCOMPARE(first.lastStamp(), QString("2026-03-03 09:31"));
        QCOMPARE(logRows("2026-03-03 09:31"), 1);
    }

    void listsShowTheLatestBatchAndMarkHandled() {
        test::TestDatabase db;
        // With an empty log there is no latest stamp and no batch to read.
        QCOMPARE(reminders::latestStamp(reminders::kEveryone), QString());
        QVERIFY(reminders::batch(reminders::kEveryone, "").empty());

        addSchedule("1", "2026-03-01 09:30", "每天");
        addSchedule("2", "2026-03-01 09:30", "每天");
        addSchedule("1", "2026-03-01 09:40", "每天");
        Pro_GetTxCount("2026-03-03 09:30");
        Pro_GetTxCount("2026-03-03 09:40");
        // latestStamp gives the newest generated minute of each kind; no member schedules exist,
        // so the member kind has none.
        QCOMPARE(reminders::latestStamp(reminders::kEveryone), QString("2026-03-03 09:40"));
        QCOMPARE(reminders::latestStamp(reminders::kMember), QString());

        // Two schedules fall at 09:30; the 09:40 one forms the later batch of one row.
        auto rows = reminders::batch(reminders::kEveryone, "2026-03-03 09:30");
        QCOMPARE(int(rows.size()), 2);
        // One handled, then all: only the other row changes; every row ends handled.
        QCOMPARE(reminders::markHandled(reminders::kEveryone, {rows[0].orderId}), 1);
        // markHandled counts only rows whose state changes, so the already handled id is not
        // counted again and the result is 1.
        QCOMPARE(reminders::markHandled(reminders::kEveryone, {rows[0].orderId, rows[1].orderId}),
                 1);
        for (const auto& r : reminders::batch(reminders::kEveryone, "2026-03-03 09:30"))
            QVERIFY(r.handled());
        // The kind is part of the key: a member list cannot mark an everyone row.
        auto later = reminders::batch(reminders::kEveryone, "2026-03-03 09:40");
        // The wrong kind matches no row, returns 0 and leaves the row open.
        QCOMPARE(reminders::markHandled(reminders::kMember, {later[0].orderId}), 0);
        QVERIFY(!reminders::batch(reminders::kEveryone, "2026-03-03 09:40")[0].handled());
    }

    // A batch larger than the first screenful: the list counts up as the rows arrive and
    // "全部处理" marks every one of them.
    void largeBatchIsCountedAndHandledWhole() {
        test::TestDatabase db;
        addItem("9", "批量");
        // A recursive CTE inserts 1500 identical active daily schedules for item 9, all due at the
        // same minute.
        db::execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "1500) INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, "
                    "isStop) SELECT '9', '2026-03-01 09:30', '每天', 'n' FROM n");
        Pro_GetTxCount("2026-03-03 09:30");
        // The expected footer is built from the counted log rows rather than from the constant.
        const int batch = logRows("2026-03-03 09:30");
        QVERIFY(batch >= 1500);
        ReminderList list(reminders::kEveryone, "提醒");
        list.load("2026-03-03 09:30");
        // QTRY_COMPARE keeps running events until the text matches, since the count grows while
        // rows arrive. The last QLabel child must end up showing the same text as footerText.
        QTRY_COMPARE(list.footerText(), QStringLiteral("行数：%1").arg(batch));
        QTRY_COMPARE(list.findChildren<QLabel*>().last()->text(),
                     QStringLiteral("行数：%1").arg(batch));
        // handleAll runs right after a reload, with no wait for the rows to arrive, and every row
        // of the batch must still end handled.
        list.load("2026-03-03 09:30"); // rows arriving again
        list.handleAll();
        for (const auto& r : reminders::batch(reminders::kEveryone, "2026-03-03 09:30"))
            QVERIFY(r.handled());
    }
};

QTEST_MAIN(TestReminders)
#include "tst_reminders.moc"
