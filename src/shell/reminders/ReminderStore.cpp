/*
 * Reads and updates HY_RemindLog through the db layer's named-parameter helpers. latestStamp
 * selects by TypeID. batch selects by TypeID and TxDateTime and LEFT JOINs the item and member
 * tables, so a reminder whose item or member row is missing still appears, with empty names.
 * markHandled runs one UPDATE per id inside a single db::Transaction and commits once after all of
 * them.
 */
#include "shell/reminders/ReminderStore.h"

#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::shell::reminders {

QString latestStamp(const QString& typeId) {
    // COALESCE turns the NULL of MAX over no rows into '', which is the empty result callers see.
    return db::scalar(QStringLiteral("SELECT COALESCE(MAX(TxDateTime), '') FROM HY_RemindLog "
                                     "WHERE TypeID = :type"),
                      {{"type", typeId}})
        .toString();
}

const QString& batchQuery() {
    // The text is built once, and the returned reference stays valid for the program's life. NULLS
    // FIRST puts rows without an OrderID ahead of the rest.
    static const QString query = QStringLiteral(
        "SELECT a.OrderID, a.TypeID, a.CardCode, a.Item_No, a.CreateDateTime, a.TxDateTime, "
        "a.RepeatType, a.isChuLi, b.Item_Name, b.Memo, c.MemberName "
        "FROM HY_RemindLog a LEFT JOIN HY_RemindItem b ON a.Item_No = b.Item_No "
        "LEFT JOIN HY_Member c ON a.CardCode = c.CardCode "
        "WHERE a.TypeID = :type AND a.TxDateTime = :stamp ORDER BY a.OrderID NULLS FIRST");
    return query;
}

std::vector<ReminderRow> batch(const QString& typeId, const QString& stamp) {
    db::Sql q(batchQuery());
    q.bind("type", typeId).bind("stamp", stamp).exec();
    std::vector<ReminderRow> rows;
    while (q.next()) {
        ReminderRow r;
        // A NULL OrderID reads as 0 through QVariant::toInt.
        r.orderId = q.value("OrderID").toInt();
        r.typeId = q.value("TypeID").toString();
        r.cardCode = q.value("CardCode").toString();
        r.memberName = q.value("MemberName").toString();
        r.itemNo = q.value("Item_No").toString();
        r.itemName = q.value("Item_Name").toString();
        r.createDateTime = q.value("CreateDateTime").toString();
        r.txDateTime = q.value("TxDateTime").toString();
        r.repeatType = q.value("RepeatType").toString();
        r.isChuLi = q.value("isChuLi").toString();
        r.memo = q.value("Memo").toString();
        rows.push_back(r);
    }
    return rows;
}

int markHandled(const QString& typeId, const std::vector<int>& orderIds) {
    // An empty list returns before any transaction is opened.
    if (orderIds.empty())
        return 0;
    db::Transaction tx;
    int changed = 0;
    for (int id : orderIds) {
        // COALESCE counts a NULL isChuLi as not handled. Rows already 'y' match nothing, so an id
        // given twice is counted only once.
        changed += db::execute(QStringLiteral("UPDATE HY_RemindLog SET isChuLi = 'y' "
                                              "WHERE TypeID = :type AND OrderID = :id "
                                              "AND COALESCE(isChuLi, 'n') <> 'y'"),
                               {{"type", typeId}, {"id", id}});
    }
    // Commit is reached only after every UPDATE has run.
    tx.commit();
    return changed;
}

} // namespace vadu::shell::reminders
