/*
 * Builds the reminder list's SQL and binds from a ReminderLogFilter, and deletes single reminders.
 * TxDateTime is compared as "yyyy-MM-dd HH:mm" text, so dates and times are bound as formatted
 * strings and times are cut out with substr. Each optional condition is added with its bind only
 * when it is set. The TypeID condition and the order always come last.
 */
#include "admin/reminders/ReminderLogQuery.h"

#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::admin {

BoundQuery reminderLogQuery(const ReminderLogFilter& filter, const QString& typeId) {
    BoundQuery q;
    q.sql = QStringLiteral("SELECT a.*, b.Item_Name, b.Memo, c.MemberName FROM HY_RemindLog a "
                           "LEFT JOIN HY_RemindItem b ON a.Item_No = b.Item_No "
                           "LEFT JOIN HY_Member c ON a.CardCode = c.CardCode WHERE 1=1");
    const QString day = QStringLiteral("yyyy-MM-dd");
    const QString minute = QStringLiteral("HH:mm");
    if (filter.dateFrom) {
        // Whole days of the "yyyy-MM-dd HH:mm" text compare as its prefix range.
        q.sql += QStringLiteral(" AND a.TxDateTime >= :dateFrom");
        // Example: a from-day D binds "D", and a row at "D 00:00" is greater than it as text, so
        // the whole of D counts.
        q.binds.insert(QStringLiteral("dateFrom"), filter.dateFrom->toString(day));
    }
    if (filter.dateTo) {
        // The first 10 characters are the date, so every time of the to-day counts.
        q.sql += QStringLiteral(" AND substr(a.TxDateTime, 1, 10) <= :dateTo");
        q.binds.insert(QStringLiteral("dateTo"), filter.dateTo->toString(day));
    }
    if (filter.timeFrom) {
        // Characters 12 to 16 are HH:mm, and the time range applies to each day separately: 08:00
        // to 09:30 keeps those minutes of every day.
        q.sql += QStringLiteral(" AND substr(a.TxDateTime, 12, 5) >= :timeFrom");
        q.binds.insert(QStringLiteral("timeFrom"), filter.timeFrom->toString(minute));
    }
    if (filter.timeTo) {
        q.sql += QStringLiteral(" AND substr(a.TxDateTime, 12, 5) <= :timeTo");
        q.binds.insert(QStringLiteral("timeTo"), filter.timeTo->toString(minute));
    }
    if (!filter.cardCode.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND a.CardCode = :cardCode");
        // The card code is trimmed, but itemNo and repeatType are bound as given.
        q.binds.insert(QStringLiteral("cardCode"), filter.cardCode.trimmed());
    }
    if (!filter.itemNo.isEmpty()) {
        q.sql += QStringLiteral(" AND a.Item_No = :itemNo");
        q.binds.insert(QStringLiteral("itemNo"), filter.itemNo);
    }
    // handled values other than 1 and 2, including 0, add no condition.
    if (filter.handled == 1)
        q.sql += QStringLiteral(" AND a.isChuLi = 'y'");
    else if (filter.handled == 2)
        q.sql += QStringLiteral(" AND a.isChuLi = 'n'");
    if (!filter.repeatType.isEmpty()) {
        q.sql += QStringLiteral(" AND a.RepeatType = :repeatType");
        q.binds.insert(QStringLiteral("repeatType"), filter.repeatType);
    }
    q.sql += QStringLiteral(
        " AND a.TypeID = :typeId ORDER BY a.TxDateTime DESC, a.OrderID DESC NULLS LAST");
    q.binds.insert(QStringLiteral("typeId"), typeId);
    return q;
}

void deleteReminder(const QString& typeId, int orderId) {
    // commit runs only after execute returns, so a throwing delete never reaches it.
    db::Transaction tx;
    db::execute(QStringLiteral("DELETE FROM HY_RemindLog WHERE TypeID = :t AND OrderID = :o"),
                {{QStringLiteral("t"), typeId}, {QStringLiteral("o"), orderId}});
    tx.commit();
}

} // namespace vadu::admin
