/*
 * Posts one spending movement of a member card. AddCardioRecord locks the member row and reads its
 * balance, uses and points as before-values. It then appends the ledger row through
 * AppendCardLedgerRow and stamps LastXFDateTime, all in one transaction, without changing any
 * balance.
 */
#include "framework/services/CardPosting.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/services/CardLedger.h"

namespace vadu {

CardioRow AddCardioRecord(const CardioPosting& p) {
    db::Transaction tx;
    CardioRow row;
    // forUpdate() locks the member row, so no other posting can read the same before-values until
    // this transaction ends.
    const auto member = db::firstRow(
        QStringLiteral("SELECT CardYuE, CardTime, CardJiFen FROM HY_Member WHERE CardCode = :c") +
            db::Database::dialect().forUpdate(),
        {{"c", p.CardCode}});
    if (!member)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在,不能记账!").arg(p.CardCode));
    // Null values count as 0.
    row.lCardYuE = member->value(QStringLiteral("CardYuE")).toDouble();
    row.lCardTime = member->value(QStringLiteral("CardTime")).toDouble();
    row.lCardJiFen = member->value(QStringLiteral("CardJiFen")).toDouble();
    CardLedgerEntry entry;
    entry.BillType = p.BillType;
    entry.lvouCode = p.lvouCode;
    entry.CardCode = p.CardCode;
    entry.MemberType = p.MemberType;
    entry.CardTypeCode = p.CardTypeCode;
    entry.money = LedgerChange{row.lCardYuE, p.AddMoney};
    entry.time = LedgerChange{row.lCardTime, p.AddTime};
    entry.points = LedgerChange{row.lCardJiFen, p.AddJiFen};
    entry.BanCiCode = p.BanCiCode;
    entry.Memo = p.Memo;
    row.vouCode = AppendCardLedgerRow(entry);
    // after() is unrounded here, unlike the stored CardYuE, which AppendCardLedgerRow rounds to
    // cents.
    row.CardYuE = entry.money->after();
    row.CardTime = entry.time->after();
    row.CardJiFen = entry.points->after();

    const int n = db::execute(
        QStringLiteral("UPDATE HY_Member SET LastXFDateTime = :now WHERE CardCode = :c"),
        {{"now", db::toDbDateTime(Clock::now())}, {"c", p.CardCode}});
    // Throwing here, before commit, rolls back the ledger row appended above together with the
    // transaction.
    if (n != 1)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在,不能记账!").arg(p.CardCode));
    tx.commit();
    return row;
}

} // namespace vadu
