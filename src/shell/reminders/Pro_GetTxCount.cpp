/*
 * Writes the reminder log rows of one minute and counts them. Pro_GetTxCount first checks that the
 * stamp is an exact minute. Then, inside one db::Transaction, it runs generate over the general
 * schedule table and the member schedule table. generate selects the schedules set for that time
 * of day and keeps those that isReminderDue accepts. Each one is inserted with an insert-ignore
 * keyed on type, schedule and minute, so polling the same minute again adds nothing. The count is
 * taken after both passes and before the commit.
 */
#include "shell/reminders/Pro_GetTxCount.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "shell/reminders/ReminderRules.h"

#include <vector>

namespace vadu::shell {

namespace {

// One schedule source: its table, the TypeID written on its log rows, and the SQL expression put
// in CardCode (the general table passes the literal '').
struct ScheduleTable {
    const char* table;
    const char* typeId;
    const char* cardColumn; // expression giving the card number
};

void generate(const ScheduleTable& source, const QDateTime& at, const QString& stamp) {
    // Only the schedules of this time of day that started by now can fall due.
    db::Sql candidates(
        QStringLiteral("SELECT RemindID, Item_No, %1 AS CardCode, CreateDateTime, RepeatType "
                       "FROM %2 WHERE COALESCE(isStop, 'n') <> 'y' "
                       "AND substr(CreateDateTime, 12, 5) = :minute AND CreateDateTime <= :stamp")
            .arg(QLatin1String(source.cardColumn), QLatin1String(source.table)));
    // For a stamp "yyyy-MM-dd 09:30", mid(11, 5) gives "09:30". This matches
    // substr(CreateDateTime, 12, 5) because SQL substr counts from 1.
    candidates.bind("minute", stamp.mid(11, 5)).bind("stamp", stamp).exec();

    // With TypeID, RemindID and TxDateTime as the conflict columns, a second insert of the same
    // schedule for the same minute is skipped instead of failing.
    const QString insert = db::Database::dialect().insertIgnore(
        QStringLiteral("HY_RemindLog"),
        QStringLiteral("TypeID, Item_No, CardCode, CreateDateTime, TxDateTime, RepeatType, "
                       "isChuLi, RemindID"),
        QStringLiteral(":type, :item, :card, :created, :stamp, :repeat, 'n', :id"),
        QStringLiteral("TypeID, RemindID, TxDateTime"));
    // Read the candidates to the end first: PostgreSQL drops a result set that is still being
    // read when the next statement runs.
    struct Due {
        QVariantMap values;
    };
    std::vector<Due> due;
    while (candidates.next()) {
        const QString created = candidates.value("CreateDateTime").toString();
        const QString repeat = candidates.value("RepeatType").toString();
        // The SQL matched only the time of day and the start; whether the repeat type makes the
        // schedule due on this day is decided here.
        if (!isReminderDue(parseReminderStamp(created), repeat, at))
            continue;
        due.push_back({{{"type", QString::fromLatin1(source.typeId)},
                        {"item", candidates.value("Item_No").toString()},
                        {"card", candidates.value("CardCode").toString()},
                        {"created", created},
                        {"stamp", stamp},
                        {"repeat", repeat},
                        {"id", candidates.value("RemindID").toInt()}}});
    }
    for (const Due& d : due)
        db::execute(insert, d.values);
}

} // namespace

int Pro_GetTxCount(const QString& stamp) {
    const QDateTime at = parseReminderStamp(stamp);
    // A stamp that parses but does not format back to exactly the same text is refused, so the
    // stamp always matches the stored TxDateTime text.
    if (!at.isValid() || reminderStamp(at) != stamp)
        throw db::DbError(QStringLiteral("提醒时间格式不正确: %1").arg(stamp));
    db::Transaction tx;
    generate({"HY_RemindInfo", "1", "''"}, at, stamp);
    generate({"HY_MemberRemindInfo", "2", "CardCode"}, at, stamp);
    // The count takes in every row of the minute, including rows written earlier by another poll.
    const int count =
        db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_RemindLog WHERE TxDateTime = :stamp"),
                   {{"stamp", stamp}})
            .toInt();
    tx.commit();
    return count;
}

} // namespace vadu::shell
