/*
 * Keeps HY_CardioDaySum in step with the card ledger. addToCardLedgerDaySums collects each
 * appended row into a map keyed by day, bill_no, card type and member kind. writePending, run
 * through the PendingPerTransaction holder, then upserts the collected counts and cent-rounded
 * amounts. rebuildCardLedgerDaySums instead clears the table and regroups the whole ledger.
 */
#include "framework/services/CardLedgerDaySums.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/numbers/Money.h"
#include "framework/services/PendingPerTransaction.h"

#include <map>
#include <tuple>

namespace vadu {

namespace {

using Key = std::tuple<QDate, QString, QString, QString>;

// The pending additions for one key: how many rows, and their AddMoney in cents.
struct Sum {
    int rows = 0;
    double money = 0;
};

void writePending();

// A function-local static, so the holder is built on first use together with its writer.
PendingPerTransaction<std::map<Key, Sum>>& pending() {
    static PendingPerTransaction<std::map<Key, Sum>> p(writePending);
    return p;
}

void writePending() {
    static const QString upsert =
        QStringLiteral("INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, MemberType, "
                       "RowCount, AddMoney) VALUES (:d, :b, :t, :k, :n, :m) ON CONFLICT (vouDate, "
                       "bill_no, CardTypeCode, MemberType) DO UPDATE SET RowCount = "
                       "HY_CardioDaySum.RowCount + excluded.RowCount, AddMoney = ") +
        db::centsAdded(QStringLiteral("HY_CardioDaySum.AddMoney"),
                       QStringLiteral("excluded.AddMoney"));
    // std::map yields its keys in sorted order, so every transaction upserts the shared sum rows
    // in the same order.
    for (const auto& [key, sum] : pending().take())
        db::execute(upsert, {{QStringLiteral("d"), db::toDbDate(std::get<0>(key))},
                             {QStringLiteral("b"), std::get<1>(key)},
                             {QStringLiteral("t"), std::get<2>(key)},
                             {QStringLiteral("k"), std::get<3>(key)},
                             {QStringLiteral("n"), sum.rows},
                             {QStringLiteral("m"), sum.money}});
}

} // namespace

void addToCardLedgerDaySums(const QDate& day, const QString& billNo, const QString& cardTypeCode,
                            const QString& memberType, double addMoney) {
    pending().add([&](std::map<Key, Sum>& sums) {
        Sum& sum = sums[Key{day, billNo, cardTypeCode, memberType}];
        ++sum.rows;
        // Rounded on every addition, e.g. 0.1 + 0.2 is kept as 0.3 rather than
        // 0.30000000000000004.
        sum.money = framework::roundCents(sum.money + addMoney);
    });
}

void rebuildCardLedgerDaySums() {
    // The table is emptied first, so the regrouped insert cannot meet rows that already exist.
    db::execute(QStringLiteral("DELETE FROM HY_CardioDaySum"));
    db::execute(
        QStringLiteral(
            "INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, MemberType, RowCount, "
            "AddMoney) SELECT vouDate, bill_no, CardTypeCode, MemberType, COUNT(*), %1 FROM "
            "HY_Cardio GROUP BY vouDate, bill_no, CardTypeCode, MemberType")
            .arg(db::centsOf(QStringLiteral("COALESCE(SUM(AddMoney), 0)"))));
}

} // namespace vadu
